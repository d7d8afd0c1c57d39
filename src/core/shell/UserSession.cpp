/*
 * Builds the open user's trace recorder and history analyser, and connects them so that each
 * history event the recorder emits goes to the analyser. Both reach the user only through lambdas
 * over CurrentUser, so they follow a user opened or closed later without being rebuilt.
 */
#include "UserSession.h"

#include "core/capture/TraceRecorder.h"
#include "core/history/HistoryAnalyser.h"
#include "core/users/User.h"

namespace keo {

UserSession::UserSession(ErrorHandler& errors, const Clock& clock, const QString& traceMode,
                         AdvertisingFilter& pub, SameActionTable& sameActions, AnalyseURL& engines)
    : m_errors(errors), m_clock(clock)
{
    // The first function gives the trace file name, empty with no user open; the second is true in
    // administrator mode or when the user is open for consultation only.
    TraceRecorder::Target target{
        [this] { return CurrentUser ? CurrentUser->FileTraceName() : QString(); },
        // Consultation: his session is open elsewhere, which alone writes his trace.
        [this] { return AdminMode || (CurrentUser && CurrentUser->ConsultationSeule); }};
    m_recorder =
        std::make_unique<TraceRecorder>(errors, pub, sameActions, traceMode, std::move(target));
    m_analyser = std::make_unique<HistoryAnalyser>(errors, engines, clock,
                                                   [this] { return CurrentHisto(); });
    QObject::connect(m_recorder.get(), &TraceRecorder::historyEvent, m_analyser.get(),
                     &HistoryAnalyser::ProcessForHisto);
}

UserSession::~UserSession() = default;

Histo* UserSession::CurrentHisto() const
{
    return CurrentUser ? &CurrentUser->Historique() : nullptr;
}

} // namespace keo
