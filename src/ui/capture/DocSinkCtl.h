#pragma once

#include "core/capture/TraceEvent.h"
#include "platform/web/WebDocument.h"

#include <QObject>

namespace keo {

class ErrorHandler;
class Clock;
class BrowserPage;
class HTMLDocSink;

// Holds the listener of one document and turns its mouse notifications into trace events.
class DocSinkCtl : public QObject
{
    Q_OBJECT

public:
    DocSinkCtl(ErrorHandler& errors, const Clock& clock, BrowserPage* page,
               QObject* parent = nullptr);

    HTMLDocSink& Sink() const { return *m_sink; }

Q_SIGNALS:
    void DocTraceInfo(keo::TraceEvent& event);
    void DocWindowBeforeUnload(const keo::WebDocument& document);

private:
    void trace(int code, const QString& tag, const QString& href);

    ErrorHandler& m_errors;
    const Clock& m_clock;
    HTMLDocSink* m_sink;
};

} // namespace keo
