#include "PageResources.h"

#include "BrowserPage.h"
#include "core/capture/CopyOrigin.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>

namespace keo {

namespace {

// Files cached by the engine come back in a moment; the network gets a little longer, not
// the pupil's whole patience.
constexpr int kLimitMs = 5000;
constexpr int kPollMs = 5;

QString cle(const QString& address)
{
    return QUrl(address).adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

} // namespace

void PageResources::collect(QWebEnginePage* page, Done done)
{
    if (!page) {
        done(std::make_shared<FetchedStyleResources>());
        return;
    }
    (new PageResources(page, std::move(done)))->start();
}

PageResources::PageResources(QWebEnginePage* page, Done done)
    : QObject(page), m_page(page), m_pageUrl(page->url()), m_done(std::move(done))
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
    if (m_script.isEmpty()) {
        finish();
        return;
    }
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
            if (m_ressources->contains(url))
                continue;
            StyleResource pending;
            pending.feuille = liste == &sheets;
            m_ressources->insert(url, pending);
            // Left as it is named: the copy holds only what the page may load.
            if (CopyMayHold(m_pageUrl, QUrl(url)))
                urls.append(url);
        }
    }
    if (urls.isEmpty() || !m_page) {
        finish();
        return;
    }
    ++m_round;
    const QString list = QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(urls)).toJson(QJsonDocument::Compact));
    m_page->runJavaScript(
        m_script + QStringLiteral("keoPageResources.start(%1, %2);").arg(m_round).arg(list),
        BrowserPage::kScriptWorld);
    m_poll.start();
}

void PageResources::poll()
{
    if (!m_page || m_finished)
        return;
    QPointer<PageResources> self(this);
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
    if (result.isNull() || !result.canConvert<QVariantList>()) {
        m_poll.start();
        return;
    }
    StyleAddresses suivantes;
    for (const QVariant& item : result.toList()) {
        const QVariantMap answer = item.toMap();
        const QString url = answer.value(QStringLiteral("url")).toString();
        auto found = m_ressources->find(url);
        if (found == m_ressources->end() || !answer.value(QStringLiteral("ok")).toBool() ||
            !CopyMayHold(m_pageUrl, QUrl(answer.value(QStringLiteral("final")).toString())))
            continue;
        found->contenu = QByteArray::fromBase64(answer.value(QStringLiteral("data")).toByteArray());
        found->obtenue = true;
        if (found->feuille)
            suivantes.add(sheetText(found->contenu), QUrl(url));
    }
    fetch(suivantes.sheets, suivantes.files);
}

void PageResources::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    m_poll.stop();
    m_limit.stop();
    if (m_page)
        m_done(m_ressources);
    deleteLater();
}

} // namespace keo
