#include "AdminSession.h"
#include "Commands.h"
#include "core/capture/AdvertisingFilter.h"
#include "core/history/Analyse_URL.h"
#include "core/users/AdminOperations.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"
#include "core/users/VersionUpgrade.h"

namespace keo::admin {

// As the administration panel: the user freshly opened, his history not read, then rebuilt
// from his trace with the engine definitions and the advertising filter of the program
// folder. His trace is checked by the rebuild itself, so that a missing or damaged history
// can be rebuilt.
int runRebuildHistory(AdminSession& session)
{
    if (!session.readConfiguration())
        return session.finish(false);
    ProgramServices& services = session.services();
    services.pub.Read_Pub(services.errors, services.dialogs, services.settings.PubFolder);
    services.engines.ReadMoteurs(services.errors, services.program.file(QStringLiteral("Moteurs")));

    User* user = session.userNamed(session.line().arguments.at(0));
    if (!user || adminops::refuseOpenSession(services.users, user->Name, QString()))
        return session.finish(false);

    const UpdateResult result = MiseAJourFichierHisto(services.users, *user);
    return session.finish(result == UpdateResult::Effectuee);
}

} // namespace keo::admin
