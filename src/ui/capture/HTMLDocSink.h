#pragma once

#include "platform/web/WebDocument.h"

#include <QObject>
#include <QPointer>

namespace keo {

class BrowserPage;

// Listens to one document of a browser window: the mouse over and down on its links, and
// its leaving.
class HTMLDocSink : public QObject
{
    Q_OBJECT

public:
    explicit HTMLDocSink(BrowserPage* page, QObject* parent = nullptr);

    void SetHtmlDoc(const WebDocument& document);
    const WebDocument& HtmlDoc() const { return m_document; }

Q_SIGNALS:
    void MouseOver(const QString& tag, const QString& href);
    void MouseDown(const QString& tag, const QString& href);
    void DocWindowBeforeUnload(const keo::WebDocument& document);

private:
    QPointer<BrowserPage> m_page;
    WebDocument m_document;
};

} // namespace keo
