/*
 * Turns one browser window's page and window signals into trace events and document notifications.
 * Navigation, download, title and closing signals go through trace, which stamps each event with
 * the window Number and emits IETraceInfo. Document keys come out as StartNavigation, DocLoaded or
 * FrameLoaded. A request for a new window is passed on through NewWindow.
 */
#include "IESink.h"

#include "core/base/Clock.h"
#include "core/base/ErrorHandler.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserWindow.h"

namespace keo {

IESink::IESink(ErrorHandler& errors, const Clock& clock, BrowserWindow* window, qint16 number,
               QObject* parent)
    : QObject(parent), Number(number), m_errors(errors), m_clock(clock), m_window(window)
{
    BrowserPage* page = window->page();
    connect(page, &BrowserPage::aboutToNavigate, this,
            [this, page](const QString& address, const QString& frame, bool redirect) {
                // The page says whether the address was a link in the current page, unknown or
                // unreadable. The content adds the target frame, and the event marks redirects.
                const auto origin = page->linkInPage(address);
                trace(TraceCode::DNav, NavigationContent(origin, frame, address), redirect);
            });
    connect(page, &BrowserPage::downloadBegin, this,
            [this] { trace(TraceCode::DCharg, QString()); });
    connect(page, &BrowserPage::downloadComplete, this,
            [this] { trace(TraceCode::FCharg, QString()); });
    connect(page, &BrowserPage::navigationComplete, this,
            [this](const QString& address, const QString& key) {
                trace(TraceCode::FNav, address);
                // An empty key starts no document; documentArrived below also starts one.
                if (!key.isEmpty())
                    Q_EMIT StartNavigation(key);
            });
    connect(page, &BrowserPage::documentArrived, this,
            [this](const QString& key) { Q_EMIT StartNavigation(key); });
    connect(page, &BrowserPage::documentComplete, this, [this, page](const QString& key) {
        const WebDocument* document = page->document(key);
        // A key the page no longer knows is ignored. A top document is a page load, and any other
        // document is a frame load.
        if (!document)
            return;
        if (document->isTop())
            Q_EMIT DocLoaded(key);
        else
            Q_EMIT FrameLoaded(key);
    });
    connect(page, &BrowserPage::titleChange, this,
            [this](const QString& title) { trace(TraceCode::Titre, title); });
    // The page may outlive its listener: the bar lets its managers go before their windows.
    page->setNewWindowHandler([self = QPointer<IESink>(this)]() -> BrowserPage* {
        // The listener fills newPage through the reference. With no listener, or once this sink is
        // gone, the handler returns null.
        BrowserPage* newPage = nullptr;
        if (self)
            Q_EMIT self->NewWindow(newPage);
        return newPage;
    });
    connect(window, &BrowserWindow::closed, this, [this] {
        trace(TraceCode::FFen, QString());
        Q_EMIT CloseWindow(true);
    });
}

BrowserWindow* IESink::m_IExpl() const
{
    return m_window;
}

QString IESink::NavigationContent(BrowserPage::LinkOrigin origin, const QString& targetFrame,
                                  const QString& address)
{
    QString text;
    switch (origin) {
    case BrowserPage::LinkOrigin::InPage:
        text = QStringLiteral("origine : page courante");
        break;
    case BrowserPage::LinkOrigin::Unknown:
        text = QStringLiteral("origine : inconnue");
        break;
    case BrowserPage::LinkOrigin::Unreadable:
        text = QStringLiteral("origine : erreur");
        break;
    }
    // With origin InPage and no frame name, this gives "origine : page courante" and "vers cadre :
    // - ", which TraceEvent::navigationContent joins with the address.
    const QString frame = targetFrame.isEmpty() ? QStringLiteral("vers cadre : - ")
                                                : QStringLiteral("vers cadre : ") + targetFrame;
    return TraceEvent::navigationContent(text, frame, address);
}

void IESink::trace(int code, const QString& content, bool redirect)
{
    TraceEvent event = CreateEventTrace(m_errors, m_clock, code, Number, content);
    event.redirect = redirect;
    Q_EMIT IETraceInfo(event);
}

} // namespace keo
