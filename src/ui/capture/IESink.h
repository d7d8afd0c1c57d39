#pragma once

#include "core/capture/TraceEvent.h"
#include "platform/web/BrowserPage.h"

#include <QObject>
#include <QPointer>

namespace keo {

class ErrorHandler;
class Clock;
class BrowserWindow;

// Listens to one browser window and traces what it does.
class IESink : public QObject
{
    Q_OBJECT

public:
    IESink(ErrorHandler& errors, const Clock& clock, BrowserWindow* window, qint16 number,
           QObject* parent = nullptr);

    BrowserWindow* m_IExpl() const;
    qint16 Number;

    // The content of a navigation start: origin ";" frame ";" address.
    static QString NavigationContent(BrowserPage::LinkOrigin origin, const QString& targetFrame,
                                     const QString& address);

Q_SIGNALS:
    // The slot receives the page of the new window, or leaves it null to refuse it.
    void NewWindow(keo::BrowserPage*& newPage);
    void CloseWindow(bool cancel);
    void DocLoaded(const QString& key);
    void StartNavigation(const QString& key);
    void FrameLoaded(const QString& key);
    void IETraceInfo(keo::TraceEvent& event);

private:
    void trace(int code, const QString& content, bool redirect = false);

    ErrorHandler& m_errors;
    const Clock& m_clock;
    QPointer<BrowserWindow> m_window;
};

} // namespace keo
