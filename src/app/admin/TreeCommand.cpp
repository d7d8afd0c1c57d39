#include "AdminSession.h"
#include "Commands.h"
#include "core/history/Histo.h"
#include "core/history/SessionsTreeText.h"
#include "core/shell/UserOpening.h"

namespace keo::admin {

// The sessions tree as the history viewer shows it when it opens on the user's files.
int runTree(AdminSession& session)
{
    if (!session.readConfiguration())
        return session.finish(false);
    ProgramServices& services = session.services();
    // Opened as KEO opens a user, without a session and read only: a command that reads
    // changes none of his files.
    const std::optional<QString> name = session.registeredName(session.line().arguments.at(0));
    if (!name || !LoadUser(services.session, services.users, *name, true))
        return session.finish(false);
    Histo& histo = *services.session.CurrentHisto();
    histo.AnalyseHistoComplet();
    const bool modeProf = session.line().flag(QStringLiteral("--admin"));
    for (const QString& line : sessionstreetext::TreeText(histo, modeProf))
        session.out() << line << '\n';
    return session.finish(true);
}

} // namespace keo::admin
