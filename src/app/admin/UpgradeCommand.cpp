#include "AdminSession.h"
#include "Commands.h"
#include "core/users/User.h"
#include "core/users/VersionUpgrade.h"

namespace keo::admin {

// The trace version update of a user, without the file check that would refuse a trace of
// an earlier version.
int runUpgrade(AdminSession& session)
{
    if (!session.readConfiguration())
        return session.finish(false);
    AppState& app = session.app();
    User* user = session.designeUtilisateur(session.line().arguments.at(0));
    if (!user)
        return session.finish(false);

    ResultatMiseAJour result = ResultatMiseAJour::Echec;
    MajTraces(app, *user, &result);
    // A trace already current needs nothing: that is no failure.
    return session.finish(result == ResultatMiseAJour::Effectuee ||
                          result == ResultatMiseAJour::Inutile);
}

} // namespace keo::admin
