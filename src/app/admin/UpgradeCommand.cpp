#include "AdminSession.h"
#include "Commands.h"
#include "core/base/TextFile.h"
#include "core/users/AdminOperations.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"
#include "core/users/VersionUpgrade.h"

namespace keo::admin {

// The trace version update of a user, without the file check that would refuse a trace of
// an earlier version.
int runUpgrade(AdminSession& session)
{
    if (!session.readConfiguration())
        return session.finish(false);
    ProgramServices& services = session.services();
    User* user = session.userNamed(session.line().arguments.at(0));
    if (!user || adminops::refuseOpenSession(services.users, user->Name, QString()))
        return session.finish(false);

    // Files of the previous version get the conversion that KEO runs when it opens the user.
    if (user->inPreviousVersion(user->FileTraceName()) ||
        user->inPreviousVersion(user->FileHistoName())) {
        const bool converted = Convertir_V42_Vers_V43(services.users, *user);
        if (converted)
            services.dialogs.information(
                QStringLiteral("Les fichiers des TRACES et HISTORIQUES ont été convertis en ") +
                    QStringLiteral("version 4.3 :") + kCrLf + user->FileTraceName() + kCrLf +
                    user->FileHistoName(),
                QStringLiteral("Mise à jour de fichier"));
        return session.finish(converted);
    }

    UpdateResult result = UpdateResult::Echec;
    MajTraces(services.users, *user, &result);
    // A trace already current needs nothing: that is no failure.
    return session.finish(result == UpdateResult::Effectuee || result == UpdateResult::Inutile);
}

} // namespace keo::admin
