/*
 * Archives a user into his zip file through ArchiveWithProgress, which reports to the inherited
 * window through its progress handles; the window first shows the preparation text.
 */
#include "FormZip.h"

#include "core/users/UserArchive.h"
#include "core/users/UserArchiving.h"
#include "core/users/UsersFolder.h"

namespace keo {

FormZip::FormZip(UsersFolder& usersFolder, QWidget* parent)
    : ArchiveProgressWindow(archivetexts::kTitreArchivage, QStringLiteral("LabelArchivage"),
                            &archivetexts::archivingOf, archivetexts::kPreparation, parent),
      m_usersFolder(usersFolder)
{
}

ZipResult FormZip::Init(const QString& name)
{
    const ArchiveProgress p = progress();
    // The handles live in p, which is valid only until the call returns.
    return ArchiveWithProgress(m_usersFolder, name, &p);
}

} // namespace keo
