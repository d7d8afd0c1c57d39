#pragma once

#include <QString>

namespace keo {

class Dialogs;

// The error number a failed opening of a file of the users folder (Users.txt, Groupes.txt)
// stands for: its folder missing, the file missing, or what the system said.
int usersFolderOpeningError(const QString& path, int savedErrno);

// The texts that tell one registry file's read failure from the other's.
struct ReadFailureTexts
{
    QString title;     // of the drive and folder warnings
    QString firstLine; // above the reason
    QString otherBox;  // the plain box of any other error, with "%1" for the number
};

// Reports a failed read; a missing file is no failure worth a message.
void reportUsersFolderReadFailure(Dialogs& dialogs, int number, const ReadFailureTexts& texts);

} // namespace keo
