#pragma once

#include "core/capture/TraceEvent.h"
#include "platform/web/WebDocument.h"

#include <QObject>

namespace keo {

class AppState;
class BrowserPage;
class HTMLDocSink;

// Holds the listener of one document and turns its mouse notifications into trace events.
class DocSinkCtl : public QObject
{
    Q_OBJECT

public:
    DocSinkCtl(AppState& app, BrowserPage* page, QObject* parent = nullptr);

    HTMLDocSink& Sink() const { return *m_sink; }

Q_SIGNALS:
    void DocTraceInfo(keo::TraceEvent& event);
    void DocWindowBeforeUnload(const keo::WebDocument& document);

private:
    void trace(int code, const QString& tag, const QString& href);

    AppState& m_app;
    HTMLDocSink* m_sink;
};

} // namespace keo
