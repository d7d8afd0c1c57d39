#include "TraceRecorder.h"

#include "core/base/ErrorHandler.h"
#include "core/base/TextFile.h"
#include "core/capture/AdvertisingFilter.h"
#include "core/capture/SameActionTable.h"
#include "core/capture/TraceEvent.h"

#include <utility>

namespace keo {

TraceRecorder::TraceRecorder(ErrorHandler& errors, AdvertisingFilter& pub,
                             SameActionTable& sameActions, const QString& traceMode, Target target,
                             QObject* parent)
    : QObject(parent), m_errors(errors), m_pub(pub), m_sameActions(sameActions),
      m_traceMode(traceMode), m_target(std::move(target))
{
}

TraceRecorder::~TraceRecorder() = default;

void TraceRecorder::newTrace()
{
    m_trace = std::make_unique<TraceEvents>();
}

void TraceRecorder::LoadTrace()
{
    if (m_trace)
        m_trace->LoadTrace(m_errors, m_target.traceFile());
}

bool TraceRecorder::ProcessTrace(TraceEvent& event)
{
    Procedure proc(m_errors, "TraceEvent", "ProcessTrace");
    // A user opened for consultation while his session is open elsewhere: one session only
    // appends to his trace.
    if (m_target.silenced())
        return false;
    if (TraceEvent::Filtre_Trace(event.CodeAction, m_traceMode))
        return false;
    if (m_sameActions.Same_action(event.CodeAction, event.NumFen))
        return false;
    if (m_pub.Current_Fen_Publicite(event.Contenu) || m_pub.New_Fen_Publicite(event.Contenu))
        return false;

    if (!Write2Trac(event))
        return false;

    if (event.CodeAction == TraceCode::DNav || event.CodeAction == TraceCode::PostTrace) {
        Q_EMIT historyEvent(event);
    } else if (event.CodeAction == TraceCode::OSess) {
        // The history knows a session opening by this content; the trace line keeps it empty.
        event.Contenu = TraceEvent::evtString(TraceCode::OSess);
        Q_EMIT historyEvent(event);
    }
    return true;
}

bool TraceRecorder::Write2Trac(TraceEvent& event)
{
    Procedure proc(m_errors, "TraceEvent", "Write2Trac");
    const QString path = m_target.traceFile();
    if (path.isEmpty() || !m_trace)
        return false;

    // The line first: a malformed event is neither kept nor written, so that the trace in
    // memory stays what reading the file back gives.
    const std::optional<QString> line = event.WriteEvtToFile(m_errors);
    if (!line)
        return false;

    m_trace->AddEvenTrac(event);
    proc.step(4, [&] { textfile::appendLine(path, *line); });
    return true;
}

} // namespace keo
