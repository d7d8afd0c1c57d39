#pragma once

#include "ArchiveProgressWindow.h"

namespace keo {

class UsersFolder;

// "Regénération d'un utilisateur": the progress window of restoring a user from a zip file.
class FormUnzip : public ArchiveProgressWindow
{
    Q_OBJECT

public:
    explicit FormUnzip(UsersFolder& usersFolder, QWidget* parent = nullptr);

    // Extracts the archive into the user folder of that name, showing the progress. Throws
    // KeoError as the extraction does; false when it was stopped. The source folder is not
    // used.
    bool Init(const QString& zipPath, const QString& name, const QString& sourceFolder);

private:
    UsersFolder& m_usersFolder;
};

} // namespace keo
