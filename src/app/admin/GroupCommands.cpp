/*
 * Two group commands for the administration tool: one creates a group from a validated name and
 * members picked among the registered users, and the other deletes a group found by name. Each
 * reads the configuration first. Each ends through session.finish, whose boolean becomes the
 * command's success.
 */
#include "AdminSession.h"
#include "Commands.h"
#include "UsersSelection.h"
#include "core/base/TextFile.h"
#include "core/users/GroupActions.h"
#include "core/users/Groupes.h"
#include "core/users/UserNames.h"
#include "core/users/Users.h"
#include "core/users/UsersFolder.h"

namespace keo::admin {

int runGroupCreate(AdminSession& session)
{
    if (!session.readConfiguration())
        return session.finish(false);
    ProgramServices& services = session.services();
    Users registry(services.users);
    const QStringList registered = registry.ReadUsers();
    const QStringList& words = session.line().arguments;

    // at(0) relies on main's check of the command's minimum argument count. The name goes through
    // the same validation as a typed one, and an empty result means it was refused.
    const QString name = ReturnValideNameUser(services.users, QString(), words.at(0));
    if (name.isEmpty())
        return session.finish(false);

    // The members as the panel's list selects them.
    const std::optional<QStringList> members =
        registeredSelection(services.dialogs, registered, words.mid(1));
    if (!members)
        return session.finish(false);

    // The registered list and the chosen members are handed over as joined text lines. A missing
    // --comment becomes an empty string. Any result other than Inscrit counts as failure.
    const GroupRegistration result = RegisterGroup(
        services.users, services.users.Groups, name, textfile::joinLines(registered),
        textfile::joinLines(*members), session.line().option("--comment").value_or(QString()));
    if (result != GroupRegistration::Inscrit)
        return session.finish(false);
    session.out() << name << '\n';
    return session.finish(true);
}

int runGroupDelete(AdminSession& session)
{
    if (!session.readConfiguration())
        return session.finish(false);
    ProgramServices& services = session.services();
    const QString name = session.line().arguments.at(0);
    // A position of 0 is taken to mean no group has that name. DeleteGroup then receives the
    // position found, not the name.
    const int position = services.users.Groups.positionOf(name);
    if (position == 0) {
        services.dialogs.warning(QStringLiteral("Aucun groupe nommé « ") + name +
                                 QStringLiteral(" » dans Groupes.txt."));
        return session.finish(false);
    }
    return session.finish(DeleteGroup(services.users, services.users.Groups, position));
}

} // namespace keo::admin
