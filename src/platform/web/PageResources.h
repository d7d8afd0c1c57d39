#pragma once

#include "core/capture/CopyBudget.h"
#include "core/capture/StyleCopy.h"

#include <QObject>
#include <QPointer>
#include <QSet>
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
// redirects lead (`CopyMayHold`), and no more than the copy's limits: a file is given up as
// soon as it passes them, and comes to the window a piece at a time. What cannot be had is
// marked so, and never stops the save: the fetching ends with what it has when the page
// leaves or after a few seconds.
class PageResources : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(std::shared_ptr<const FetchedStyleResources>)>;

    // `done` is called once, unless the page is gone by then. A file past one of the limits
    // is left out, marked why.
    static void collect(QWebEnginePage* page, const CopyLimits& limits, Done done);

private:
    PageResources(QWebEnginePage* page, const CopyLimits& limits, Done done);
    void start();
    void onDocuments(const QVariant& result);
    void fetch(const QStringList& sheets, const QStringList& files);
    void poll();
    void onFetched(const QVariant& result);
    void take(const QVariantMap& item);
    void finish();

    QPointer<QWebEnginePage> m_page;
    QUrl m_pageUrl;
    CopyLimits m_limits;
    qint64 m_taken = 0;
    // Fetched files whose redirects led out of what the page may load.
    QSet<QString> m_refused;
    // The sheets and files the sheets of this round name, asked at the next one.
    StyleAddresses m_next;
    Done m_done;
    std::shared_ptr<FetchedStyleResources> m_ressources = std::make_shared<FetchedStyleResources>();
    QString m_script;
    int m_round = 0;
    bool m_finished = false;
    QTimer m_poll;
    QTimer m_limit;
};

} // namespace keo
