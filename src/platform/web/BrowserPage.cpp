#include "BrowserPage.h"

#include "BrowserProfile.h"
#include "CopyScripts.h"
#include "DocumentBridge.h"
#include "PageResources.h"
#include "PartialSnapshot.h"
#include "ResponsivenessWatch.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QWebChannel>
#include <utility>

namespace keo {

namespace {

WebDocument documentFrom(const QJsonObject& report)
{
    WebDocument document;
    document.key = report.value(QLatin1String("key")).toString();
    document.path = report.value(QLatin1String("path")).toString();
    document.url = report.value(QLatin1String("url")).toString();
    document.type = report.value(QLatin1String("type")).toString();
    document.name = report.value(QLatin1String("name")).toString();
    document.frameset = report.value(QLatin1String("frameset")).toBool();
    document.frames = report.value(QLatin1String("frames")).toInt();
    for (const QJsonValue& link : report.value(QLatin1String("links")).toArray())
        document.links.append(link.toString());
    return document;
}

bool isBlank(const QString& url)
{
    return url.isEmpty() || url.startsWith(QLatin1String("about:"));
}

// The page the engine shows in the place of one it could not load.
bool isErrorPage(const QString& url)
{
    return url.startsWith(QLatin1String("chrome-error:"));
}

} // namespace

BrowserPage::BrowserPage(QObject* parent)
    : QWebEnginePage(BrowserProfile(), parent), m_channel(new QWebChannel(this)),
      m_bridge(new DocumentBridge(this))
{
    livePages().append(this);
    m_channel->registerObject(QStringLiteral("keoDocuments"), m_bridge);
    setWebChannel(m_channel, kScriptWorld);
    connect(m_bridge, &DocumentBridge::reported, this, &BrowserPage::onReport);
    connect(this, &QWebEnginePage::loadStarted, this, [this] {
        m_loading = true;
        ++m_generation;
        m_lastSnapshot.reset();
        Q_EMIT downloadBegin();
    });
    connect(this, &QWebEnginePage::loadFinished, this, &BrowserPage::onLoadFinished);
    connect(this, &QWebEnginePage::titleChanged, this, &BrowserPage::onTitleChanged);
    connect(this, &QWebEnginePage::newWindowRequested, this, &BrowserPage::onNewWindowRequested);
    watchRenderer();
    // A save that takes too long does not hold the pupil back: what it has is kept, and his
    // step goes on.
    m_deferredTimer.setSingleShot(true);
    m_deferredTimer.setInterval(3000);
    m_stepTimer.setSingleShot(true);
    m_stepTimer.setInterval(3000);
    connect(&m_stepTimer, &QTimer::timeout, this, &BrowserPage::endStepUnderWay);
    connect(&m_deferredTimer, &QTimer::timeout, this, [this] {
        if (m_builder)
            giveUpSave();
        else
            releaseDeferred();
    });
    // A page the engine does not save (a plain text, an image) never answers.
    m_saveWatchdog.setSingleShot(true);
    connect(&m_saveWatchdog, &QTimer::timeout, this, &BrowserPage::giveUpSave);
}

BrowserPage::~BrowserPage()
{
    // The engine's teardown that follows still reports (a load or a save cancelled), to a
    // page whose members are gone by then: nothing of this page answers it any more.
    disconnect(this, nullptr, this, nullptr);
    m_bridge->disconnect(this);
    livePages().removeAll(this);
    // The engine's teardown answers the last questions of the watch.
    delete std::exchange(m_watch, nullptr);
    dropSaveRequest();
    // The engine also answers the scripts still running, from its own destructor: a style
    // collection still under way must be gone by then, or it would end a save of this page.
    qDeleteAll(findChildren<PageResources*>(Qt::FindDirectChildrenOnly));
    qDeleteAll(findChildren<PartialSnapshot*>(Qt::FindDirectChildrenOnly));
}

void BrowserPage::setSavesOnLoad(bool saves)
{
    m_savesOnLoad = saves;
}

void BrowserPage::setCopiesFolder(const QString& folder)
{
    m_copiesFolder = folder;
}

void BrowserPage::setNewWindowHandler(std::function<BrowserPage*()> handler)
{
    m_newWindow = std::move(handler);
}

const WebDocument* BrowserPage::topDocument() const
{
    for (const WebDocument& document : m_documents)
        if (document.isTop())
            return &document;
    return nullptr;
}

const WebDocument* BrowserPage::document(const QString& key) const
{
    for (const WebDocument& document : m_documents)
        if (document.key == key)
            return &document;
    return nullptr;
}

WebDocument* BrowserPage::find(const QString& key)
{
    for (WebDocument& document : m_documents)
        if (document.key == key)
            return &document;
    return nullptr;
}

std::vector<WebDocument> BrowserPage::frameDocuments(const WebDocument& parent) const
{
    std::vector<WebDocument> frames;
    for (const WebDocument& document : m_documents)
        if (parent.isParentOf(document))
            frames.push_back(document);
    std::sort(frames.begin(), frames.end(), [](const WebDocument& a, const WebDocument& b) {
        return a.path.section(u'/', -1).toInt() < b.path.section(u'/', -1).toInt();
    });
    return frames;
}

BrowserPage::LinkOrigin BrowserPage::linkInPage(const QString& address) const
{
    const WebDocument* top = topDocument();
    if (!top)
        return LinkOrigin::Unreadable;
    std::function<bool(const WebDocument&)> search = [&](const WebDocument& document) {
        if (!document.isHtml())
            return false;
        // A frameset has no links of its own; a page with inline frames has both.
        if (!document.frameset && document.links.contains(address))
            return true;
        for (const WebDocument& frame : frameDocuments(document))
            if (search(frame))
                return true;
        return false;
    };
    return search(*top) ? LinkOrigin::InPage : LinkOrigin::Unknown;
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    noteNavigationRequest(url, type, isMainFrame);
    const QString address = url.toString(QUrl::FullyEncoded);
    if (isMainFrame && type == NavigationTypeReload) {
        // A reload shows the same page again: no new navigation, as browsers always had it.
        m_reloading = true;
    } else if (isMainFrame && m_builder &&
               (type == NavigationTypeLinkClicked || type == NavigationTypeTyped)) {
        // The page being saved would go before its copy is taken: the pupil's step waits for
        // the end of the save (a moment), then goes on as asked.
        whenNotSaving([this, url] { loadAfterSave(url); });
        return false;
    } else if (isMainFrame) {
        m_reloading = false;
        m_refusedWindows = 0;
        m_completedWithoutDocument.clear();
        m_mainPending = true;
        Q_EMIT aboutToNavigate(address, QString(), type == NavigationTypeRedirect);
    } else if (!isBlank(address)) {
        // The frame's name is known once its new document reports.
        m_pendingFrames.append(address);
    }
    if (isMainFrame)
        CopyScripts::before(this, url, m_copiesFolder);
    return true;
}

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int,
                                           const QString&)
{
    // The pages' messages and errors are not the pupil's concern.
}

void BrowserPage::onReport(const QJsonObject& report)
{
    const QString kind = report.value(QLatin1String("kind")).toString();
    const QString key = report.value(QLatin1String("key")).toString();
    if (key.isEmpty())
        return;
    if (kind == QLatin1String("created")) {
        onCreated(documentFrom(report));
        return;
    }
    WebDocument* document = find(key);
    if (!document)
        return;
    if (kind == QLatin1String("links")) {
        const WebDocument fresh = documentFrom(report);
        document->links = fresh.links;
        document->frameset = fresh.frameset;
        document->frames = fresh.frames;
    } else if (kind == QLatin1String("loaded")) {
        Q_EMIT documentComplete(key);
    } else if (kind == QLatin1String("leaving")) {
        leave(key);
    } else if (kind == QLatin1String("mouseover") || kind == QLatin1String("mousedown")) {
        const QString tag = report.value(QLatin1String("tag")).toString();
        const QString href = report.value(QLatin1String("href")).toString();
        if (!href.isEmpty() && !document->links.contains(href))
            document->links.append(href);
        if (kind == QLatin1String("mouseover"))
            Q_EMIT mouseOverLink(key, tag, href);
        else
            Q_EMIT mouseDownLink(key, tag, href);
    }
}

void BrowserPage::onCreated(const WebDocument& document)
{
    if (find(document.key))
        return;
    endStepUnderWay();
    if (document.isTop()) {
        // The page's documents have left by now, whether or not they said so.
        leaveAllBut(document, false);
        m_pendingFrames.clear();
        m_documents.append(document);
        const bool held = m_mainPending;
        m_mainPending = false;
        // A reload, or a page whose script reported after the load ended: its navigation
        // was told already.
        const bool told = std::exchange(m_reloading, false) ||
                          std::exchange(m_completedWithoutDocument, QString()) == document.url;
        if (told)
            Q_EMIT documentArrived(document.key);
        else
            Q_EMIT navigationComplete(document.url, document.key);
        if (held && !m_heldTitle.isNull()) {
            const QString title = m_heldTitle;
            m_heldTitle.clear();
            onTitleChanged(title);
        }
        return;
    }
    if (isBlank(document.url))
        return;
    const qsizetype pending = m_pendingFrames.indexOf(document.url);
    if (pending >= 0)
        m_pendingFrames.removeAt(pending);
    else if (!m_pendingFrames.isEmpty())
        m_pendingFrames.removeFirst();
    Q_EMIT aboutToNavigate(document.url, document.name, false);
    // A save made before this frame came holds the document it replaced, not this one.
    ++m_generation;
    m_lastSnapshot.reset();
    leaveAllBut(document, true);
    m_documents.append(document);
    Q_EMIT navigationComplete(document.url, document.key);
}

void BrowserPage::leaveAllBut(const WebDocument& kept, bool frameOnly)
{
    QStringList gone;
    for (const WebDocument& document : m_documents)
        if (document.key != kept.key && (!frameOnly || kept.holds(document)))
            gone.append(document.key);
    for (const QString& key : gone)
        leave(key);
}

void BrowserPage::leave(const QString& key)
{
    for (qsizetype i = 0; i < m_documents.size(); ++i) {
        if (m_documents.at(i).key != key)
            continue;
        const WebDocument document = m_documents.takeAt(i);
        Q_EMIT documentLeaving(document);
        return;
    }
}

void BrowserPage::onTitleChanged(const QString& title)
{
    // Until the new page is there, its title waits, so that the page's lines keep their order.
    if (m_mainPending) {
        m_heldTitle = title;
        return;
    }
    // Titles a script sets one after another count once, as the one that stays; the address
    // shown while a page has no title yet is no title, nor the host that the engine's error
    // page is titled with.
    const WebDocument* top = topDocument();
    if (top && isErrorPage(top->url))
        return;
    if (title == this->title() && !isProvisionalTitle(title, url()))
        Q_EMIT titleChange(title);
}

bool BrowserPage::isProvisionalTitle(const QString& title, const QUrl& url)
{
    if (title.isEmpty())
        return true;
    QString address = url.toString(QUrl::RemoveScheme | QUrl::RemoveUserInfo);
    if (address.startsWith(QLatin1String("//")))
        address = address.mid(2);
    // The engine drops the slash of a bare site address ("www.site.fr" for "http://www.site.fr/").
    QString shortAddress = address;
    if (shortAddress.endsWith(QLatin1Char('/')))
        shortAddress.chop(1);
    return title == address || title == shortAddress || title == url.toString() ||
           title == url.toDisplayString();
}

void BrowserPage::onLoadFinished(bool ok)
{
    // A page without a watching script (an image, a plain file), a navigation that ended
    // without a new document, or a script that has not reported yet.
    if (m_mainPending) {
        m_mainPending = false;
        const WebDocument* top = topDocument();
        const QString address = url().toString(QUrl::FullyEncoded);
        if (!top || top->url != address) {
            m_completedWithoutDocument = address;
            Q_EMIT navigationComplete(address, QString());
        }
        if (!m_heldTitle.isNull()) {
            const QString title = m_heldTitle;
            m_heldTitle.clear();
            onTitleChanged(title);
        }
    }
    Q_EMIT downloadComplete();
    m_loading = false;
    m_stepUnderWay = false;
    m_stepTimer.stop();
    // Saved at once, before the pupil can leave it: the copies of its documents come from
    // this save.
    if (ok && m_savesOnLoad && !m_builder)
        startSave();
    else
        startWaitingSave();
}

} // namespace keo
