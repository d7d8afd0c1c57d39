#pragma once

#include "TraceEvents.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace keo {

class AdvertisingFilter;
class ErrorHandler;
class SameActionTable;
class TraceEvent;

// Records the open user's navigation: runs each event through the filter chain
// (administrator or consultation mode, trace mode, repeated titles, advertising), keeps the
// events that pass in the current trace, appends them to the user's trace file and announces
// those the history analyses.
class TraceRecorder : public QObject
{
    Q_OBJECT

public:
    // What the recorder asks at each event: the open user's trace file (empty when no user
    // is open) and whether nothing may be recorded now.
    struct Target
    {
        std::function<QString()> traceFile;
        std::function<bool()> silenced;
    };

    // The filters are shared for the whole run; `traceMode` is the setting as it stands.
    TraceRecorder(ErrorHandler& errors, AdvertisingFilter& pub, SameActionTable& sameActions,
                  const QString& traceMode, Target target, QObject* parent = nullptr);
    ~TraceRecorder() override;

    // A fresh, empty trace for a user being opened; the previous one goes.
    void newTrace();
    // No current trace, as before the first user is opened.
    void dropTrace() { m_trace.reset(); }
    // The current trace; none before the first user is opened.
    TraceEvents* trace() const { return m_trace.get(); }
    // Reloads the current trace from the open user's trace file.
    void LoadTrace();

    // Runs an event through the filter chain; an event that passes is written (Write2Trac)
    // and, for session openings and navigation starts, announced to the history. True when
    // the event was kept.
    bool ProcessTrace(TraceEvent& event);

    // Keeps the event in the current trace and appends its line to the user's trace file.
    // False when there is no open user or trace, or the event had no line to write.
    bool Write2Trac(TraceEvent& event);

Q_SIGNALS:
    // A kept session opening ("OSess" as content) or navigation start, for the history.
    void historyEvent(const keo::TraceEvent& event);

private:
    ErrorHandler& m_errors;
    AdvertisingFilter& m_pub;
    SameActionTable& m_sameActions;
    const QString& m_traceMode;
    Target m_target;
    std::unique_ptr<TraceEvents> m_trace;
};

} // namespace keo
