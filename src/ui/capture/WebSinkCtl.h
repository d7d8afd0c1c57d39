#pragma once

#include "core/capture/TraceEvent.h"
#include "platform/web/WebDocument.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

namespace keo {

class ErrorHandler;
class Clock;
struct AppSettings;
class UserSession;
class BrowserPage;
class BrowserWindow;
class DocSinkCtl;
class IESink;

// The major version of the browser, for the copies and the frames: the web engine always
// offers what they need.
int GetIEVersion(const WebDocument& document);

// One watched document of a window.
struct docInUse
{
    WebDocument HTML_Doc;
    bool FullLoaded = false;
    int docSinkIndex = 0;
};

// Manages one browser window of the navigation bar: its listener, the documents it shows and
// their listeners, and what the bar must know of them.
class WebSinkCtl : public QObject
{
    Q_OBJECT

public:
    WebSinkCtl(ErrorHandler& errors, const Clock& clock, AppSettings& settings,
               UserSession& session, qint16 index, QObject* parent = nullptr);
    ~WebSinkCtl() override;

    qint16 Index() const { return m_index; }

    BrowserPage* CreerExplorer();
    BrowserPage* LancerExplorer(const QString& address, bool goHome);
    void ExplorerNavigate(const QString& address);
    // The browser window; null when there is none any more.
    BrowserWindow* GetIExplHandle() const;
    void MarkAsFullLoaded(const QString& key);
    void Add2DocCollection(const WebDocument& document);

    const QList<docInUse>& Documents() const { return m_documents; }
    BrowserPage* Page() const;

Q_SIGNALS:
    void NewWindow(keo::BrowserPage*& newPage);
    void FermetureFenetre();
    void FullDocumentLoaded(const keo::WebDocument& document);
    void TraceInfo(keo::TraceEvent& event);

private:
    void onDocLoaded(const QString& key);
    void onFrameLoaded(const QString& key);
    void onBeforeUnload(const WebDocument& document);
    void onDocTrace(int slot, TraceEvent& event);
    int loadDocSink();

    ErrorHandler& m_errors;
    const Clock& m_clock;
    AppSettings& m_settings;
    UserSession& m_session;
    qint16 m_index;
    QPointer<BrowserWindow> m_window;
    IESink* m_sink = nullptr;
    QList<docInUse> m_documents;
    // Index 0 is never used; a freed slot is taken again.
    std::vector<DocSinkCtl*> m_docSinks{nullptr};
};

} // namespace keo
