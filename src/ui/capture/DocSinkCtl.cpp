/*
 * Wraps the HTMLDocSink of one page. Its mouse-over and mouse-down notifications become trace
 * events, timed by the clock and passed on through DocTraceInfo. The before-unload notification is
 * forwarded unchanged.
 */
#include "DocSinkCtl.h"

#include "HTMLDocSink.h"
#include "core/base/Clock.h"
#include "core/base/ErrorHandler.h"

namespace keo {

DocSinkCtl::DocSinkCtl(ErrorHandler& errors, const Clock& clock, BrowserPage* page, QObject* parent)
    : QObject(parent), m_errors(errors), m_clock(clock), m_sink(new HTMLDocSink(page, this))
{
    connect(m_sink, &HTMLDocSink::MouseOver, this, [this](const QString& tag, const QString& href) {
        trace(TraceCode::MOver, tag, href);
    });
    connect(m_sink, &HTMLDocSink::MouseDown, this, [this](const QString& tag, const QString& href) {
        trace(TraceCode::MDown, tag, href);
    });
    connect(m_sink, &HTMLDocSink::DocWindowBeforeUnload, this, &DocSinkCtl::DocWindowBeforeUnload);
}

void DocSinkCtl::trace(int code, const QString& tag, const QString& href)
{
    // The event is given window number 0. The tag is padded with one space on each side before it
    // goes into the mouse content.
    TraceEvent event = CreateEventTrace(m_errors, m_clock, code, 0,
                                        TraceEvent::mouseContent(u' ' + tag + u' ', href));
    Q_EMIT DocTraceInfo(event);
}

} // namespace keo
