/*
 * Gathers, for the page being copied, its style sheets and the files they refer to, by running
 * page-resources.js in BrowserPage::kScriptWorld. The script first lists each document's sheets
 * and CSS references. Fetches then run in rounds, polled every kPollMs, with the results coming
 * back as base64 pieces. Sheets finished in one round may name further files, which make up the
 * next round. Collection ends at kLimitMs, when the page starts a new load, or when a round has
 * nothing new to fetch; `done` then gets the shared map and the object deletes itself.
 */
#include "PageResources.h"

#include "BrowserPage.h"
#include "core/capture/CopyOrigin.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <utility>

namespace keo {

namespace {

// Files cached by the engine come back in a moment; the network gets a little longer, not
// the pupil's whole patience.
constexpr int kLimitMs = 5000;
// The gap between one answer and the next poll. The timer is single-shot and is restarted after
// each answer.
constexpr int kPollMs = 5;

QString cle(const QString& address)
{
    // The fragment is dropped and the address fully encoded, so a.css#x and a.css share one key.
    return QUrl(address).adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

} // namespace

void PageResources::collect(QWebEnginePage* page, const CopyLimits& limits, Done done)
{
    if (!page) {
        // With no page, `done` gets an empty result at once and no collector is made.
        done(std::make_shared<FetchedStyleResources>());
        return;
    }
    (new PageResources(page, limits, std::move(done)))->start();
}

PageResources::PageResources(QWebEnginePage* page, const CopyLimits& limits, Done done)
    : QObject(page), m_page(page), m_pageUrl(page->url()), m_limits(limits), m_done(std::move(done))
{
    QFile script(QStringLiteral(":/keo/web/page-resources.js"));
    if (script.open(QIODevice::ReadOnly))
        m_script = QString::fromUtf8(script.readAll()) + u'\n';
    m_poll.setSingleShot(true);
    m_poll.setInterval(kPollMs);
    connect(&m_poll, &QTimer::timeout, this, &PageResources::poll);
    m_limit.setSingleShot(true);
    m_limit.setInterval(kLimitMs);
    connect(&m_limit, &QTimer::timeout, this, &PageResources::finish);
    // A page that goes takes its documents' fetches with it.
    connect(page, &QWebEnginePage::loadStarted, this, &PageResources::finish);
}

void PageResources::start()
{
    // Without the script nothing can be collected, so `done` gets the empty map at once.
    if (m_script.isEmpty()) {
        finish();
        return;
    }
    // The limit runs from here across every round, not round by round.
    m_limit.start();
    QPointer<PageResources> self(this);
    m_page->runJavaScript(m_script + QStringLiteral("keoPageResources.documents();"),
                          BrowserPage::kScriptWorld, [self](const QVariant& result) {
                              if (self)
                                  self->onDocuments(result);
                          });
}

void PageResources::onDocuments(const QVariant& result)
{
    StyleAddresses adresses;
    for (const QVariant& document : result.toList()) {
        const QVariantMap entry = document.toMap();
        const QUrl base(entry.value(QStringLiteral("base")).toString());
        for (const QVariant& sheet : entry.value(QStringLiteral("sheets")).toList()) {
            const QString adresse = cle(sheet.toString());
            // Sheets are deduplicated by their key. CSS texts go through StyleAddresses::add with
            // their document's base address.
            if (!adresses.sheets.contains(adresse))
                adresses.sheets.append(adresse);
        }
        for (const QVariant& css : entry.value(QStringLiteral("css")).toList())
            adresses.add(css.toString(), base);
    }
    fetch(adresses.sheets, adresses.files);
}

void PageResources::fetch(const QStringList& sheets, const QStringList& files)
{
    // Each address is asked once a save, whatever names it again.
    QStringList urls;
    for (const QStringList* liste : {&sheets, &files}) {
        for (const QString& url : *liste) {
            // An address already in the map, whether fetched or still pending, from an earlier
            // round or the other list, is skipped.
            if (m_ressources->contains(url))
                continue;
            StyleResource pending;
            // Tells take whether the finished content is a sheet whose own references must be
            // read.
            pending.feuille = liste == &sheets;
            m_ressources->insert(url, pending);
            // Left as it is named: the copy holds only what the page may load.
            if (CopyMayHold(m_pageUrl, QUrl(url)))
                urls.append(url);
        }
    }
    // Addresses the copy may not hold stay in the map without being fetched. When nothing is left
    // to fetch, the collection ends.
    if (urls.isEmpty() || !m_page) {
        finish();
        return;
    }
    // The round's number is passed to start and to every take call of that round.
    ++m_round;
    const QString list = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(urls)).toJson(QJsonDocument::Compact));
    m_page->runJavaScript(m_script + QStringLiteral("keoPageResources.start(%1, %2, %3, %4);")
                                         .arg(m_round)
                                         .arg(list)
                                         .arg(m_limits.resource)
                                         .arg(m_limits.copy - m_taken),
                          BrowserPage::kScriptWorld);
    m_poll.start();
}

void PageResources::poll()
{
    if (!m_page || m_finished)
        return;
    QPointer<PageResources> self(this);
    // Only the take call is sent, since start already ran the whole script.
    m_page->runJavaScript(QStringLiteral("keoPageResources.take(%1);").arg(m_round),
                          BrowserPage::kScriptWorld, [self](const QVariant& result) {
                              if (self)
                                  self->onFetched(result);
                          });
}

void PageResources::onFetched(const QVariant& result)
{
    if (m_finished)
        return;
    const QVariantMap answer = result.toMap();
    // An empty answer means nothing has arrived yet, so polling goes on.
    if (answer.isEmpty()) {
        m_poll.start();
        return;
    }
    for (const QVariant& item : answer.value(QStringLiteral("items")).toList())
        take(item.toMap());
    // Once the round is done, the references found in its sheets become the next round.
    // std::exchange empties m_next so that round fills a fresh one.
    if (!answer.value(QStringLiteral("done")).toBool()) {
        m_poll.start();
        return;
    }
    const StyleAddresses next = std::exchange(m_next, StyleAddresses());
    fetch(next.sheets, next.files);
}

void PageResources::take(const QVariantMap& item)
{
    const QString url = item.value(QStringLiteral("url")).toString();
    auto found = m_ressources->find(url);
    // Unknown addresses and finished ones are ignored.
    if (found == m_ressources->end() || found->obtenue)
        return;
    if (!item.value(QStringLiteral("ok")).toBool()) {
        const QString over = item.value(QStringLiteral("over")).toString();
        // A failed fetch records which limit it went over, if the script names one, and the entry
        // stays unfinished.
        found->leftOut = over == QLatin1String("resource") ? LeftOut::ResourceTooLarge
                         : over == QLatin1String("copy")   ? LeftOut::CopyFull
                                                           : LeftOut::No;
        return;
    }
    // A fetch whose final address the copy may not hold empties the entry. Later pieces for the
    // same address are refused as well.
    if (m_refused.contains(url) ||
        !CopyMayHold(m_pageUrl, QUrl(item.value(QStringLiteral("final")).toString()))) {
        m_refused.insert(url);
        found->contenu.clear();
        return;
    }
    // Pieces are appended in the order they arrive, until one comes without "more".
    found->contenu += QByteArray::fromBase64(item.value(QStringLiteral("data")).toByteArray());
    if (item.value(QStringLiteral("more")).toBool())
        return;
    found->obtenue = true;
    // Only finished resources count toward the budget passed to the next round.
    m_taken += found->contenu.size();
    if (found->feuille)
        m_next.add(sheetText(found->contenu), QUrl(url));
}

void PageResources::finish()
{
    if (m_finished)
        return;
    // Set first, so the timers, loadStarted and late answers cannot finish a second time.
    m_finished = true;
    m_poll.stop();
    m_limit.stop();
    // `done` gets the map only while the page still exists.
    if (m_page)
        m_done(m_ressources);
    // Deleted later, since finish may be running inside a timer or callback of this very object.
    deleteLater();
}

} // namespace keo
