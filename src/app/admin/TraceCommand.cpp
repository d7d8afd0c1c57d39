#include "AdminSession.h"
#include "Commands.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceEvents.h"
#include "core/capture/TraceRecorder.h"
#include "core/shell/UserOpening.h"

namespace keo::admin {

int runTrace(AdminSession& session)
{
    if (!session.readConfiguration())
        return session.finish(false);
    ProgramServices& services = session.services();
    // Opened as KEO opens a user, without a session and read only: a command that reads
    // changes none of his files.
    const std::optional<QString> name = session.registeredName(session.line().arguments.at(0));
    if (!name || !LoadUser(services.session, services.users, *name, true))
        return session.finish(false);
    for (const TraceEvent& event : *services.session.Recorder().trace()) {
        session.out() << event.Jour << '|' << event.Heure << '|' << event.CodeAction << '|'
                      << TraceEvent::evtString(event.CodeAction) << '|' << event.NumFen << '|'
                      << event.Contenu << '\n';
    }
    return session.finish(true);
}

} // namespace keo::admin
