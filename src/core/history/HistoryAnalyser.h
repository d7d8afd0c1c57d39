#pragma once

#include "core/capture/LocalCopy.h"

#include <QObject>
#include <QString>
#include <functional>

namespace keo {

class AnalyseURL;
class Clock;
class ErrorHandler;
class Histo;
class TraceEvent;

// The live analysis of the open user's history: it listens to the trace recorder and makes
// each announced event a history line, and it finds the copies the history names.
class HistoryAnalyser : public QObject
{
    Q_OBJECT

public:
    // `history` gives the open user's history, or none when no user is open.
    HistoryAnalyser(ErrorHandler& errors, AnalyseURL& moteurs, const Clock& clock,
                    std::function<Histo*()> history, QObject* parent = nullptr);

    // The analysis of one announced event; nothing happens when no user is open.
    void ProcessForHisto(const keo::TraceEvent& event);

    // The name of the copy the open user's last session holds for an address (URLLocalHisto).
    QString URLLocalHisto(const QString& address) const;
    // The same look-up, for the writing of a copy.
    CopyNameLookup copyNames() const;

private:
    ErrorHandler& m_errors;
    AnalyseURL& m_moteurs;
    const Clock& m_clock;
    std::function<Histo*()> m_history;
};

} // namespace keo
