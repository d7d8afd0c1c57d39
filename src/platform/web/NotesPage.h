#pragma once

#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <functional>

namespace keo {

class NotesRequestRules;

// A page of the note-taking window (the history page browser, the document browser): KEO's
// notes script in its own world, no new windows, the page's script errors kept silent, and
// its own offline mode.
class NotesPage : public QWebEnginePage
{
    Q_OBJECT

public:
    static constexpr quint32 kScriptWorld = QWebEngineScript::ApplicationWorld;

    explicit NotesPage(QObject* parent = nullptr);
    ~NotesPage() override;

    // While offline, the page loads local files only.
    void setOffline(bool offline);
    bool offline() const;

    // Runs `expression` (a call of the notes script, `keoNotes.…`) in KEO's world; `done`
    // gets its result, an invalid value when the script failed, unless the page is gone.
    void callNotes(const QString& expression, std::function<void(const QVariant&)> done = {});

Q_SIGNALS:
    // A navigation of the page itself that its rule let through.
    void navigationAccepted(const QUrl& url);

protected:
    // The page's rule for a navigation of the page or one of its frames.
    virtual bool allowsNavigation(const QUrl& url, bool isMainFrame) const;

    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;

private:
    NotesRequestRules* m_rules;
};

} // namespace keo
