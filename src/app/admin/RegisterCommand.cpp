#include "AdminSession.h"
#include "Commands.h"
#include "core/users/UserNames.h"
#include "core/users/Users.h"
#include "core/users/UsersFolder.h"

namespace keo::admin {

int runRegister(AdminSession& session)
{
    if (!session.readConfiguration())
        return session.finish(false);
    AppState& app = session.app();
    Users registry(app.usersFolder());
    const QStringList listed = registry.ReadUsers();
    const QString name =
        NewUser(app.usersFolder(), registry, listed, session.line().arguments.at(0));
    if (name.isEmpty())
        return session.finish(false);
    session.out() << name << '\n';
    return session.finish(true);
}

} // namespace keo::admin
