#include "AdminSession.h"
#include "Commands.h"
#include "UsersSelection.h"
#include "core/base/TextFile.h"
#include "core/users/UserArchiving.h"
#include "core/users/Users.h"

namespace keo::admin {

// "Archiver" with "Conserver ou", or with "Supprimer l'utilisateur et ses données" when
// --delete is given. Prints each archived name on a line of its own; succeeds when every
// name was archived.
int runArchive(AdminSession& session)
{
    if (!session.readConfiguration())
        return session.finish(false);
    AppState& app = session.app();
    const std::optional<QStringList> names =
        selectionInscrite(app, Users(app).ReadUsers(), session.line().arguments);
    if (!names)
        return session.finish(false);

    const ResultatOperation result = ArchiverUtilisateurs(
        app, session.line().flag(QStringLiteral("--delete")), textfile::joinLines(*names));
    return finishSelection(session, result, names->size());
}

} // namespace keo::admin
