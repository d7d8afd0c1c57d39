#include "AdminSession.h"
#include "Commands.h"
#include "UsersSelection.h"
#include "core/base/TextFile.h"
#include "core/users/UserArchiving.h"
#include "core/users/UsersFolder.h"

namespace keo::admin {

// "Archiver" with "Conserver ou", or with "Supprimer l'utilisateur et ses données" when
// --delete is given. Prints each archived name on a line of its own; succeeds when every
// name was archived.
int runArchive(AdminSession& session)
{
    const std::optional<QStringList> names = argumentsSelection(session);
    if (!names)
        return session.finish(false);
    ProgramServices& services = session.services();

    const OperationResult result =
        ArchiveUsers(services.users, session.line().flag(QStringLiteral("--delete")),
                     textfile::joinLines(*names));
    return finishSelection(session, result, names->size());
}

} // namespace keo::admin
