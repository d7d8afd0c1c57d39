#pragma once

#include "ArchiveProgressWindow.h"
#include "core/users/cZip.h"

namespace keo {

class UsersFolder;

// "Archivage": the progress window of archiving a user to his zip file, from the
// administration panel and at the end of a session.
class FormZip : public ArchiveProgressWindow
{
    Q_OBJECT

public:
    explicit FormZip(UsersFolder& usersFolder, QWidget* parent = nullptr);

    // Archives the user of that name, showing the progress.
    ZipResult Init(const QString& name);

private:
    UsersFolder& m_usersFolder;
};

} // namespace keo
