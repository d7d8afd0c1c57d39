#include "BrowserPage.h"
#include "PageResources.h"
#include "PartialSnapshot.h"

#include <QWebEngineDownloadRequest>
#include <utility>

// The saves of the page for its local copies, and the pupil's steps that wait for them.

namespace keo {

void BrowserPage::saveSnapshot(std::function<void(std::shared_ptr<const PageSnapshot>)> done)
{
    if (m_lastSnapshot && m_lastGeneration == m_generation) {
        done(m_lastSnapshot);
        return;
    }
    if (m_builder && m_savingGeneration == m_generation && !m_loading && !m_stepUnderWay) {
        m_saving.push_back(std::move(done));
        return;
    }
    m_waiting.push_back(std::move(done));
    // The engine cannot save a page while it loads: the frames that are loaded first wait
    // for the page.
    if (!m_builder && !m_loading && !m_stepUnderWay)
        startSave();
}

void BrowserPage::startWaitingSave()
{
    if (!m_waiting.empty() && !m_builder && !m_loading && !m_stepUnderWay)
        startSave();
}

void BrowserPage::startSave()
{
    for (auto& done : m_waiting)
        m_saving.push_back(std::move(done));
    m_waiting.clear();
    m_savingGeneration = m_generation;
    m_builder = std::make_unique<PageSnapshotBuilder>(url().toString(QUrl::FullyEncoded));
    ++m_saveSerial;
    if (!m_builder->valid()) {
        endSave(false);
        return;
    }
    m_saveClock.start();
    m_saveWatchdog.start(m_saveTimeLimit.baseMs);
    save(m_builder->target(), QWebEngineDownloadRequest::CompleteHtmlSaveFormat);
    fitSaveTimeToPage();
}

void BrowserPage::fitSaveTimeToPage()
{
    // The resources the page loaded, as far as the engine keeps count of them, or as its
    // elements name them.
    static const QString count = QStringLiteral(
        "Math.max(performance.getEntriesByType('resource').length, document.images.length + "
        "document.querySelectorAll('link[href],script[src],iframe,frame').length)");
    const quint64 serial = m_saveSerial;
    // The engine answers from its destructor too, once the members are gone: the watchdog's
    // pointer tells.
    const QPointer<QTimer> watchdog(&m_saveWatchdog);
    runJavaScript(count, kScriptWorld, [this, watchdog, serial](const QVariant& n) {
        if (!watchdog || !m_builder || m_saveSerial != serial || m_givingUp)
            return;
        const int limit = m_saveTimeLimit.forResources(n.toInt());
        m_saveWatchdog.start(qMax(0, limit - int(m_saveClock.elapsed())));
    });
}

void BrowserPage::giveUpSave()
{
    if (!m_builder || m_givingUp)
        return;
    m_saveWatchdog.stop();
    m_builder->setGivenUp(qMax(1, int(m_saveClock.elapsed())));
    // The engine stops; what it wrote stays in the save's folder.
    dropSaveRequest();
    if (m_saving.empty()) {
        endSave(false);
        return;
    }
    m_givingUp = true;
    const quint64 serial = m_saveSerial;
    PartialSnapshot::write(this, m_builder->partialTarget(), m_builder->resourcesFolder(),
                           [this, serial](bool written) {
                               if (m_builder && m_saveSerial == serial)
                                   endSave(written);
                           });
}

void BrowserPage::takeSaveDownload(QWebEngineDownloadRequest* request)
{
    if (!m_builder) {
        request->cancel();
        return;
    }
    dropSaveRequest();
    m_saveRequest = request;
    const quint64 serial = m_saveSerial;
    connect(request, &QWebEngineDownloadRequest::isFinishedChanged, this, [this, request, serial] {
        // A save given up meanwhile has nothing more to say, even when the engine ends it later.
        if (!request->isFinished() || request != m_saveRequest)
            return;
        if (request->state() != QWebEngineDownloadRequest::DownloadCompleted) {
            endSave(false);
            return;
        }
        // The files the page's style names, while the page is still there.
        PageResources::collect(this, m_copyLimits,
                               [this, serial](std::shared_ptr<const FetchedStyleResources> style) {
                                   if (!m_builder || m_saveSerial != serial)
                                       return;
                                   m_builder->setStyle(std::move(style));
                                   endSave(true);
                               });
    });
    request->accept();
}

void BrowserPage::dropSaveRequest()
{
    // A save given up meanwhile has nothing more to say, even when the engine ends it later.
    if (!m_saveRequest)
        return;
    QWebEngineDownloadRequest* request = std::exchange(m_saveRequest, nullptr);
    request->disconnect(this);
    if (!request->isFinished())
        request->cancel();
    // The profile would keep it until the end of the program.
    request->deleteLater();
}

void BrowserPage::endSave(bool completed)
{
    m_givingUp = false;
    m_saveWatchdog.stop();
    dropSaveRequest();
    auto snapshot = m_builder->finish(completed);
    m_builder.reset();
    if (completed && m_savingGeneration == m_generation && !m_loading) {
        m_lastSnapshot = snapshot;
        m_lastGeneration = m_generation;
    }
    auto served = std::move(m_saving);
    m_saving.clear();
    // A step that asks the person something runs the events: the window may close meanwhile.
    const QPointer<BrowserPage> self(this);
    for (auto& done : served) {
        done(snapshot);
        if (!self)
            return;
    }
    releaseDeferred();
    // Not from within the engine's own notification: it does not expect a new save there.
    if (!m_waiting.empty())
        QMetaObject::invokeMethod(this, &BrowserPage::startWaitingSave, Qt::QueuedConnection);
}

void BrowserPage::navigate(const QUrl& address)
{
    // The hung renderer would keep the next page of its site from ever showing.
    if (hung()) {
        whenAnswering([this, address] { navigate(address); });
        return;
    }
    whenNotSaving([this, address] { loadAfterSave(address); });
}

void BrowserPage::loadAfterSave(const QUrl& address)
{
    // No save may start before this page has begun to load: it would drop it again.
    m_loading = true;
    load(address);
}

void BrowserPage::whenNotSaving(std::function<void()> step)
{
    // The engine drops a page asked while it saves one.
    if (!m_builder) {
        // Its page has not begun to come yet: a save started meanwhile would drop it.
        m_stepUnderWay = true;
        m_stepTimer.start();
        step();
        return;
    }
    m_deferred = std::move(step);
    m_deferredTimer.start();
}

void BrowserPage::endStepUnderWay()
{
    if (!m_stepUnderWay)
        return;
    m_stepUnderWay = false;
    m_stepTimer.stop();
    QMetaObject::invokeMethod(this, &BrowserPage::startWaitingSave, Qt::QueuedConnection);
}

void BrowserPage::releaseDeferred()
{
    m_deferredTimer.stop();
    if (!m_deferred)
        return;
    std::function<void()> step = std::exchange(m_deferred, nullptr);
    // The step's page has not begun to come yet: a save started meanwhile would drop it.
    m_stepUnderWay = true;
    m_stepTimer.start();
    QMetaObject::invokeMethod(this, std::move(step), Qt::QueuedConnection);
}

} // namespace keo
