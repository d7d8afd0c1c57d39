/*
 * Binds the trace analysis and the copy-name look-up to whichever history is open at the time of
 * each call. m_history is asked anew every time, so a user opened or closed later is seen without
 * rebuilding the analyser.
 */
#include "HistoryAnalyser.h"

#include "ProcessEvtForHisto.h"
#include "URLLocalHisto.h"
#include "core/base/ErrorHandler.h"

#include <utility>

namespace keo {

HistoryAnalyser::HistoryAnalyser(ErrorHandler& errors, AnalyseURL& moteurs, const Clock& clock,
                                 std::function<Histo*()> history, QObject* parent)
    : QObject(parent), m_errors(errors), m_moteurs(moteurs), m_clock(clock),
      m_history(std::move(history))
{
}

void HistoryAnalyser::ProcessForHisto(const TraceEvent& event)
{
    Procedure proc(m_errors, "Analyse_URL", "ProcessForHisto");
    if (Histo* histo = m_history())
        ProcessEvtForHisto(m_errors, m_moteurs, m_clock, event, *histo, false);
}

QString HistoryAnalyser::URLLocalHisto(const QString& address) const
{
    return keo::URLLocalHisto(m_errors, m_moteurs, m_history(), address);
}

CopyNameLookup HistoryAnalyser::copyNames() const
{
    // The lambda captures this, so it must not outlive the analyser.
    return [this](const QString& address) { return URLLocalHisto(address); };
}

} // namespace keo
