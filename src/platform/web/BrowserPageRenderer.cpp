#include "BrowserPage.h"
#include "ResponsivenessWatch.h"

#include <QPointer>
#include <csignal>
#include <utility>

// The renderer of the page: a page that stops answering, its stop, and the end of a renderer.

namespace keo {

void BrowserPage::watchRenderer()
{
    m_watch = new ResponsivenessWatch(this);
    connect(m_watch, &ResponsivenessWatch::stoppedAnswering, this, &BrowserPage::stoppedAnswering);
    connect(m_watch, &ResponsivenessWatch::answeringAgain, this, &BrowserPage::answeringAgain);
    connect(this, &QWebEnginePage::renderProcessTerminated, this, &BrowserPage::onRendererEnded);
}

bool BrowserPage::hung() const
{
    return m_watch && m_watch->hung();
}

void BrowserPage::stopHungPage()
{
    const qint64 pid = renderProcessPid();
    if (!hung() || pid <= 0 || m_stopping)
        return;
    m_stopping = true;
    // A script that never gives the hand back cannot be stopped from within its renderer.
    ::kill(pid_t(pid), SIGKILL);
}

void BrowserPage::whenAnswering(std::function<void()> step)
{
    if (!hung()) {
        step();
        return;
    }
    m_afterStop = std::move(step);
    stopHungPage();
}

void BrowserPage::onRendererEnded(RenderProcessTerminationStatus status)
{
    m_watch->restart();
    const bool stopped = std::exchange(m_stopping, false);
    auto step = std::exchange(m_afterStop, nullptr);
    if (status != NormalTerminationStatus)
        Q_EMIT rendererEnded(stopped);
    // Not from within the engine's notification of the end.
    if (step)
        QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

namespace {

// The watch waits while a script's box waits for the pupil.
class WatchPaused
{
public:
    explicit WatchPaused(ResponsivenessWatch* watch) : m_watch(watch) { m_watch->pause(); }
    ~WatchPaused()
    {
        if (m_watch)
            m_watch->resume();
    }
    WatchPaused(const WatchPaused&) = delete;
    WatchPaused& operator=(const WatchPaused&) = delete;

private:
    QPointer<ResponsivenessWatch> m_watch;
};

} // namespace

void BrowserPage::javaScriptAlert(const QUrl& securityOrigin, const QString& msg)
{
    const WatchPaused paused(m_watch);
    QWebEnginePage::javaScriptAlert(securityOrigin, msg);
}

bool BrowserPage::javaScriptConfirm(const QUrl& securityOrigin, const QString& msg)
{
    const WatchPaused paused(m_watch);
    return QWebEnginePage::javaScriptConfirm(securityOrigin, msg);
}

bool BrowserPage::javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                                   const QString& defaultValue, QString* result)
{
    const WatchPaused paused(m_watch);
    return QWebEnginePage::javaScriptPrompt(securityOrigin, msg, defaultValue, result);
}

} // namespace keo
