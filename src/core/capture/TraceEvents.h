#pragma once

#include "TraceEvent.h"

#include <QObject>
#include <QString>
#include <vector>

namespace keo {

class ErrorHandler;

// The events of the open user, kept in memory as the current trace. Ordered, 1-based,
// optionally keyed by text (keys compare without regard to case).
class TraceEvents : public QObject
{
    Q_OBJECT

public:
    explicit TraceEvents(QObject* parent = nullptr);

    // Adds a copy of the event, keyed when `key` is not empty, and raises TraceEventAdded.
    // A key already in use throws KeoError.
    void AddEvenTrac(const TraceEvent& event, const QString& key = QString());

    // An index out of 1..Count or an unknown key throws KeoError 5.
    const TraceEvent& Item(int index) const;
    const TraceEvent& Item(const QString& key) const;
    int Count() const { return static_cast<int>(m_events.size()); }
    void Remove(int index);
    void Remove(const QString& key);

    std::vector<TraceEvent>::const_iterator begin() const { return m_events.cbegin(); }
    std::vector<TraceEvent>::const_iterator end() const { return m_events.cend(); }

    // Reloads the collection from a user's trace file; no file named, or a missing one, leaves
    // it empty, and only a file read raises TraceLoaded.
    void LoadTrace(ErrorHandler& errors, const QString& traceFile);

Q_SIGNALS:
    // Declared for the trace viewer; nothing raises it.
    void TraceCleared();
    void TraceLoaded();
    void TraceEventAdded(const keo::TraceEvent& event);

private:
    void append(const TraceEvent& event, const QString& key);
    qsizetype positionOf(const QString& key) const;
    void clear();

    std::vector<TraceEvent> m_events;
    std::vector<QString> m_keys;
};

} // namespace keo
