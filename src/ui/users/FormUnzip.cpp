/*
 * Restores a user from a zip file while the inherited window shows the progress. Init marks the
 * window started, then runs RestoreUser with the window's progress handles.
 */
#include "FormUnzip.h"

#include "core/users/UserArchive.h"
#include "core/users/UsersFolder.h"

namespace keo {

FormUnzip::FormUnzip(UsersFolder& usersFolder, QWidget* parent)
    : ArchiveProgressWindow(archivetexts::kTitreRegeneration, QStringLiteral("LabelRegeneration"),
                            &archivetexts::extractionOf, QString(), parent),
      m_usersFolder(usersFolder)
{
}

bool FormUnzip::Init(const QString& zipPath, const QString& name, const QString&)
{
    const ArchiveProgress p = progress();
    started(name);
    // The guard calls finished() when Init leaves, so the window is marked finished whether
    // RestoreUser returns or throws.
    struct ProgressEndGuard
    {
        FormUnzip* window;
        ~ProgressEndGuard() { window->finished(); }
    } finished{this};
    return RestoreUser(m_usersFolder, zipPath, name, p.file, p.runner);
}

} // namespace keo
