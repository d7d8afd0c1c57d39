/*
 * Keeps the current trace as a 1-based list of events, each with an optional text key. Events and
 * keys are held in two vectors of equal length, and every add and remove changes both together.
 * AddEvenTrac adds one event and signals it; LoadTrace rebuilds the whole list from a trace file
 * and signals once at the end.
 */
#include "TraceEvents.h"

#include "core/base/ErrorHandler.h"
#include "core/base/ItemReader.h"
#include "core/base/KeoError.h"
#include "core/base/TextFile.h"

namespace keo {
namespace {

// The error number thrown when a key is already taken.
constexpr int kKeyInUse = 457;

KeoError invalidArgument()
{
    return KeoError(ErrorNumber::InvalidArgument, errorDescription(ErrorNumber::InvalidArgument));
}

} // namespace

TraceEvents::TraceEvents(QObject* parent) : QObject(parent) {}

void TraceEvents::append(const TraceEvent& event, const QString& key)
{
    // Empty keys are never looked up, so any number of events may have no key.
    if (!key.isEmpty() && positionOf(key) >= 0)
        throw KeoError(kKeyInUse,
                       QStringLiteral("Cette clé est déjà associée à un élément de cette "
                                      "collection"));
    m_events.push_back(event);
    m_keys.push_back(key);
}

void TraceEvents::AddEvenTrac(const TraceEvent& event, const QString& key)
{
    append(event, key);
    // The signal passes the stored element. A listener that wants to keep it must copy it, because
    // a later append may reallocate the vector.
    Q_EMIT TraceEventAdded(m_events.back());
}

qsizetype TraceEvents::positionOf(const QString& key) const
{
    if (key.isEmpty())
        return -1;
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        // A linear search where the first match wins. Keys compare without regard to case, so "A"
        // and "a" clash.
        if (m_keys[i].compare(key, Qt::CaseInsensitive) == 0)
            return static_cast<qsizetype>(i);
    }
    return -1;
}

const TraceEvent& TraceEvents::Item(int index) const
{
    if (index < 1 || index > Count())
        throw invalidArgument();
    return m_events[static_cast<std::size_t>(index - 1)];
}

const TraceEvent& TraceEvents::Item(const QString& key) const
{
    const qsizetype pos = positionOf(key);
    if (pos < 0)
        throw invalidArgument();
    return m_events[static_cast<std::size_t>(pos)];
}

void TraceEvents::Remove(int index)
{
    if (index < 1 || index > Count())
        throw invalidArgument();
    m_events.erase(m_events.begin() + (index - 1));
    m_keys.erase(m_keys.begin() + (index - 1));
}

void TraceEvents::Remove(const QString& key)
{
    const qsizetype pos = positionOf(key);
    if (pos < 0)
        throw invalidArgument();
    // positionOf is 0-based and Remove(int) is 1-based, hence the added one.
    Remove(static_cast<int>(pos) + 1);
}

void TraceEvents::clear()
{
    m_events.clear();
    m_keys.clear();
}

void TraceEvents::LoadTrace(ErrorHandler& errors, const QString& traceFile)
{
    Procedure proc(errors, "TraceEvents", "LoadTrace");
    // The list is cleared first, so a missing file leaves the trace empty rather than unchanged.
    clear();
    if (traceFile.isEmpty())
        return;
    // A missing or unreadable trace file is an empty trace, without a word.
    const std::optional<QString> text = textfile::tryRead(traceFile);
    if (!text)
        return;

    // The two header lines are the version and the owner, checked when the user was opened.
    ItemReader reader(text->mid(textfile::afterLines(*text, 2)));
    while (!reader.atEnd()) {
        TraceEvent event;
        if (event.ReadEvtFromFile(reader))
            append(event, QString());
    }
    Q_EMIT TraceLoaded();
}

} // namespace keo
