#include "FormZip.h"

#include "core/shell/AppState.h"
#include "core/users/UserArchive.h"
#include "core/users/UserArchiving.h"
#include "core/users/UsersFolder.h"

namespace keo {

FormZip::FormZip(AppState& app, QWidget* parent)
    : ArchiveProgressWindow(archivetexts::kTitreArchivage, QStringLiteral("LabelArchivage"),
                            &archivetexts::archivageDe, archivetexts::kPreparation, parent),
      m_app(app)
{
}

ZipResult FormZip::Init(const QString& name)
{
    const ProgressionArchive p = progression();
    return ArchiverAvecProgression(m_app.usersFolder(), name, &p);
}

} // namespace keo
