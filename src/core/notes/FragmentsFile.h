#pragma once

#include "NotesTreeHost.h"

#include <QByteArray>
#include <QString>

namespace keo {

class Clock;
class Dialogs;
class ErrorHandler;
class NotesTree;
struct UserFolder;

// The content of a fragment created empty.
inline const QByteArray kEmptyFragmentFile =
    QByteArrayLiteral("<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; "
                      "charset=ISO-8859-1\"></HEAD><BODY></BODY></HTML>\r\n");

// The markers of fragments.txt, each alone on its line.
namespace fragmentsfile {
inline const QString kDocument = QStringLiteral("<Document>");
inline const QString kDocumentEnd = QStringLiteral("</Document>");
inline const QString kFragment = QStringLiteral("<Fragment>");
inline const QString kFragmentEnd = QStringLiteral("</Fragment>");
} // namespace fragmentsfile

// The whole of the user's fragments.txt; empty when it is missing or cannot be read.
QString LoadFragmentsFile(ErrorHandler& errors, const UserFolder& user);

// Writes fragments.txt from the tree, after a backup of the fragments changed since the last
// save and one record in histofrags.txt. A failure stops the save with the message of the
// user class; what was already written stays. Returns whether the save went through.
bool SaveFragmentsFile(ErrorHandler& errors, Dialogs& dialogs, const Clock& clock,
                       const UserFolder& user, const NotesTree& tree);

// The next fragment file of an html folder: one more than the largest number of its ".frg"
// files, written with eight digits.
NewFragmentFile GetFragmentFileName(const QString& htmlFolder);

} // namespace keo
