#include "ProcessTrace.h"

#include "core/base/TextFile.h"
#include "core/capture/AdvertisingFilter.h"
#include "core/capture/SameActionTable.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceEvents.h"
#include "core/history/ProcessEvtForHisto.h"
#include "core/shell/AppState.h"
#include "core/users/User.h"

namespace keo {

bool ProcessTrace(AppState& app, TraceEvent& event)
{
    Procedure proc(app.errors(), "TraceEvent", "ProcessTrace");
    // A user opened for consultation while his session is open elsewhere: one session only
    // appends to his trace.
    if (app.AdminMode || (app.CurrentUser && app.CurrentUser->ConsultationSeule))
        return false;
    if (TraceEvent::Filtre_Trace(event.CodeAction, app.settings.TraceMode))
        return false;
    if (app.SameActions().Same_action(event.CodeAction, event.NumFen))
        return false;
    if (app.Pub().Current_Fen_Publicite(event.Contenu) ||
        app.Pub().New_Fen_Publicite(event.Contenu))
        return false;

    if (!Write2Trac(app, event))
        return false;

    if (event.CodeAction == TraceCode::DNav || event.CodeAction == TraceCode::PostTrace) {
        ProcessForHisto(app, event);
    } else if (event.CodeAction == TraceCode::OSess) {
        // The history knows a session opening by this content; the trace line keeps it empty.
        event.Contenu = TraceEvent::evtString(TraceCode::OSess);
        ProcessForHisto(app, event);
    }
    return true;
}

bool Write2Trac(AppState& app, TraceEvent& event)
{
    Procedure proc(app.errors(), "TraceEvent", "Write2Trac");
    if (!app.CurrentUser || !app.CurrentTrace)
        return false;

    // The line first: a malformed event is neither kept nor written, so that the trace in
    // memory stays what reading the file back gives.
    const std::optional<QString> line = event.WriteEvtToFile(app.errors());
    if (!line)
        return false;

    app.CurrentTrace->AddEvenTrac(event);
    const QString path = app.CurrentUser->FileTraceName();
    proc.step(4, [&] { textfile::appendLine(path, *line); });
    return true;
}

} // namespace keo
