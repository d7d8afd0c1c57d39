#pragma once

#include "core/capture/StyleCopy.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

class QWebEnginePage;

namespace keo {

// Fetches, for one save of a page, the style sheets its documents use and every file those
// name (imports of imports, images, fonts, cursors), each once, from what the engine has
// loaded. It reads them through a script of KEO's own world, so the page sees nothing; the
// CSS is read by core. Only what a page of its origin may load is read, wherever its
// redirects lead (`CopyMayHold`). What cannot be had is marked so, and never stops the save:
// the fetching ends with what it has when the page leaves or after a few seconds.
class PageResources : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(std::shared_ptr<const FetchedStyleResources>)>;

    // `done` is called once, unless the page is gone by then.
    static void collect(QWebEnginePage* page, Done done);

private:
    PageResources(QWebEnginePage* page, Done done);
    void start();
    void onDocuments(const QVariant& result);
    void fetch(const QStringList& sheets, const QStringList& files);
    void poll();
    void onFetched(const QVariant& result);
    void finish();

    QPointer<QWebEnginePage> m_page;
    QUrl m_pageUrl;
    Done m_done;
    std::shared_ptr<FetchedStyleResources> m_ressources = std::make_shared<FetchedStyleResources>();
    QString m_script;
    int m_round = 0;
    bool m_finished = false;
    QTimer m_poll;
    QTimer m_limit;
};

} // namespace keo
