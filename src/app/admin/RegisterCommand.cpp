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
    ProgramServices& services = session.services();
    Users registry(services.users);
    const QStringList listed = registry.ReadUsers();
    QString typed;
    const QString name =
        NewUser(services.users, registry, listed, session.line().arguments.at(0), &typed);
    if (name.isEmpty())
        return session.finish(false);
    // Only for a name kept otherwise than given: scripts that register plain names read the
    // same output as before.
    const QString notice = nameKeptNotice(typed, name);
    if (!notice.isEmpty())
        services.dialogs.information(notice, kNameKeptTitle);
    session.out() << name << '\n';
    return session.finish(true);
}

} // namespace keo::admin
