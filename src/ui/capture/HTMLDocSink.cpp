/*
 * Relays a browser page's link and unload notifications for the one document set by SetHtmlDoc,
 * and drops those whose key belongs to another document.
 */
#include "HTMLDocSink.h"

#include "platform/web/BrowserPage.h"

namespace keo {

HTMLDocSink::HTMLDocSink(BrowserPage* page, QObject* parent) : QObject(parent), m_page(page) {}

void HTMLDocSink::SetHtmlDoc(const WebDocument& document)
{
    m_document = document;
    if (!m_page)
        return;
    // The filter reads m_document.key when a signal arrives, not when it is connected, so it
    // matches the document set last. A null page leaves the document stored but nothing connected.
    auto mine = [this](const QString& key) { return key == m_document.key; };
    connect(m_page, &BrowserPage::mouseOverLink, this,
            [this, mine](const QString& key, const QString& tag, const QString& href) {
                // Elements that are not links report nothing.
                if (mine(key) && !href.isEmpty())
                    Q_EMIT MouseOver(tag, href);
            });
    connect(m_page, &BrowserPage::mouseDownLink, this,
            [this, mine](const QString& key, const QString& tag, const QString& href) {
                if (mine(key) && !href.isEmpty())
                    Q_EMIT MouseDown(tag, href);
            });
    connect(m_page, &BrowserPage::documentLeaving, this, [this, mine](const WebDocument& document) {
        if (mine(document.key))
            Q_EMIT DocWindowBeforeUnload(document);
    });
}

} // namespace keo
