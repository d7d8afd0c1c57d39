#pragma once

#include <QWebEnginePage>

namespace keo {

// A page of the help window: it follows help addresses only and tells of any other link
// that is clicked, so that the window can offer the desktop's browser.
class HelpPage : public QWebEnginePage
{
    Q_OBJECT

public:
    explicit HelpPage(QObject* parent = nullptr);

    // The one profile of the help window: offline, kept in memory, help pages only.
    static QWebEngineProfile* profile();

    static bool followedInside(const QUrl& url);

Q_SIGNALS:
    void outsideLinkClicked(const QUrl& url);
    // A help page that asked for a window of its own: it is shown here instead.
    void helpLinkInNewWindow(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
};

} // namespace keo
