#include "BrowserPage.h"

#include <QWebEngineNewWindowRequest>

// What the pupil's clicks and keys allow a page: the windows it opens and the files it
// downloads.

namespace keo {

void BrowserPage::notePupilGesture()
{
    m_windowsOfGesture = 0;
    m_gesture.start();
    m_gestureUsed = false;
}

bool BrowserPage::gestureFresh() const
{
    return m_gesture.isValid() && m_gesture.elapsed() < kGestureLifetimeMs;
}

QWebEnginePage* BrowserPage::createWindow(WebWindowType type)
{
    Q_UNUSED(type);
    // Every new window goes through the request, which says whether the pupil asked for it.
    return nullptr;
}

void BrowserPage::onNewWindowRequested(QWebEngineNewWindowRequest& request)
{
    // As browsers block pop-ups: a window opened by a page on its own, or one more of a
    // flood from one click, is refused.
    if (!request.isUserInitiated() || m_windowsOfGesture >= kWindowsPerGesture) {
        Q_EMIT windowRefused(++m_refusedWindows);
        return;
    }
    BrowserPage* page = m_newWindow ? m_newWindow() : nullptr;
    if (!page)
        return;
    ++m_windowsOfGesture;
    request.openIn(page);
}

void BrowserPage::noteNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    const QUrl address = url.adjusted(QUrl::RemoveFragment);
    if (!isMainFrame) {
        m_frameNavigations.insert(address);
        return;
    }
    if (type == NavigationTypeRedirect) {
        if (!m_gestureNavigation.isEmpty())
            m_gestureNavigation.append(address);
        return;
    }
    // The same step asked again, once a save of the page had ended.
    if (m_gestureNavigation.contains(address))
        return;
    m_gestureNavigation.clear();
    m_frameNavigations.clear();
    if (!gestureFresh() || m_gestureUsed)
        return;
    m_gestureUsed = true;
    m_gestureNavigation.append(address);
    // The pupil goes to a page of his choice: its own downloads are counted anew.
    m_pageDownloads = 0;
    m_refusedDownloads = 0;
}

QList<BrowserPage*>& BrowserPage::livePages()
{
    static QList<BrowserPage*> pages;
    return pages;
}

bool BrowserPage::wentTo(const QUrl& address) const
{
    return m_gestureNavigation.contains(address) || m_frameNavigations.contains(address);
}

// The engine's own link from a download to its page is dangling once the page has gone.
BrowserPage* BrowserPage::downloadingPage(const QUrl& url)
{
    const QUrl address = url.adjusted(QUrl::RemoveFragment);
    BrowserPage* clicked = nullptr;
    for (BrowserPage* page : livePages()) {
        if (page->wentTo(address))
            return page;
        if (page->gestureFresh() &&
            (!clicked || page->m_gesture.elapsed() < clicked->m_gesture.elapsed()))
            clicked = page;
    }
    return clicked;
}

BrowserPage::DownloadOrigin BrowserPage::downloadOrigin(const QUrl& url)
{
    const QUrl address = url.adjusted(QUrl::RemoveFragment);
    const bool inFrame = m_frameNavigations.contains(address);
    // The address the pupil asked for, or where its redirections led.
    const bool ledTo = m_gestureNavigation.contains(address) ||
                       (!m_gestureNavigation.isEmpty() && gestureFresh() && !inFrame);
    if (ledTo) {
        m_gestureNavigation.clear();
        return DownloadOrigin::Pupil;
    }
    // A link that downloads without leaving the page.
    if (!inFrame && gestureFresh() && !m_gestureUsed) {
        m_gestureUsed = true;
        return DownloadOrigin::Pupil;
    }
    if (m_pageDownloads >= kPageDownloads) {
        Q_EMIT downloadRefused(++m_refusedDownloads);
        return DownloadOrigin::Refused;
    }
    ++m_pageDownloads;
    return DownloadOrigin::Page;
}

} // namespace keo
