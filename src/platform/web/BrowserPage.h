#pragma once

#include "PageSnapshot.h"
#include "WebDocument.h"
#include "core/capture/CopyBudget.h"
#include "core/capture/SaveTimeLimit.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <functional>
#include <memory>
#include <vector>

class QJsonObject;
class QWebChannel;
class QWebEngineDownloadRequest;
class QWebEngineNewWindowRequest;

namespace keo {

class DocumentBridge;
class ResponsivenessWatch;

// A page of KEO's browser windows. It turns what the web engine and the watching script
// report into the notifications the trace needs, in the order a navigation gives them, and
// keeps the documents shown so that a link's origin is answered at once.
class BrowserPage : public QWebEnginePage
{
    Q_OBJECT

public:
    // The stand-in the engine shows while a page has no title of its own: the address, in one
    // of the forms it writes it.
    static bool isProvisionalTitle(const QString& title, const QUrl& url);

    // The script world of the watching script and of the channel: pages cannot see it.
    static constexpr quint32 kScriptWorld = QWebEngineScript::ApplicationWorld;

    explicit BrowserPage(QObject* parent = nullptr);
    ~BrowserPage() override;

    // Gives the page of a window that a page asks for; nullptr refuses it.
    void setNewWindowHandler(std::function<BrowserPage*()> handler);
    // At most this many windows from one press of a key or a button.
    static constexpr int kWindowsPerGesture = 3;

    // The pupil pressed a key or a button in the window: what the page opens or downloads next
    // is his doing, for a few seconds, as browsers have it.
    void notePupilGesture();
    static constexpr int kGestureLifetimeMs = 5000;

    enum class DownloadOrigin { Pupil, Page, Refused };
    // At most this many downloads of a page's own doing are asked about; later ones are refused.
    static constexpr int kPageDownloads = 3;
    // Whose doing a download of `url` from this page is: the pupil's (his click or key led to
    // it), the page's own (to be asked about), or one too many of the page's.
    DownloadOrigin downloadOrigin(const QUrl& url);
    // The page of KEO's windows that a download of `url` comes from: the one that went there,
    // in a frame or as a whole, or where the pupil just clicked; none when its window is gone.
    static BrowserPage* downloadingPage(const QUrl& url);

    // Whether every page is saved as soon as it has loaded, for its local copies.
    void setSavesOnLoad(bool saves);
    // The folder of the local copies, which are shown without running their scripts.
    void setCopiesFolder(const QString& folder);
    // What KEO reads of the page's resources for its copies at the most.
    void setCopyLimits(const CopyLimits& limits) { m_copyLimits = limits; }
    // How long the engine may save a page; past it, the page as it stands is kept instead.
    void setSaveTimeLimit(const SaveTimeLimit& limit) { m_saveTimeLimit = limit; }

    // Shows the address; while the page is being saved, once the save has ended; in the place
    // of a page that no longer answers, with a new renderer.
    void navigate(const QUrl& address);

    // Whether the page has stopped answering (a script that never gives the hand back).
    bool hung() const;
    // Ends the renderer of a page that no longer answers; the next address gets a new one.
    void stopHungPage();
    // Runs the step now, or once the renderer of a page that no longer answers has been ended.
    void whenAnswering(std::function<void()> step);
    // Runs a step that loads a page once the save under way has ended (or was given up): the
    // engine drops a page asked while it saves one.
    void whenNotSaving(std::function<void()> step);

    const WebDocument* topDocument() const;
    const WebDocument* document(const QString& key) const;
    // The documents of the frames of `parent`, in frame order.
    std::vector<WebDocument> frameDocuments(const WebDocument& parent) const;

    enum class LinkOrigin { InPage, Unknown, Unreadable };
    // Whether the address is the target of a link of the documents shown: the page's own
    // links and those of its frames, down to the last frame.
    LinkOrigin linkInPage(const QString& address) const;

    // Saves the whole page as the web engine shows it now; `done` gets the result, also when
    // the save fails, unless the page goes first. Several requests during one save wait for
    // the next one.
    void saveSnapshot(std::function<void(std::shared_ptr<const PageSnapshot>)> done);
    void takeSaveDownload(QWebEngineDownloadRequest* request);
    // Whether a save is under way: a step of the pupil's waits for its end.
    bool saving() const { return m_builder != nullptr; }

Q_SIGNALS:
    // `redirect`: the window is sent there by the address it was going to.
    void aboutToNavigate(const QString& address, const QString& targetFrame, bool redirect);
    void downloadBegin();
    void downloadComplete();
    // The document `key` now shows the address; an empty key for a document that reports
    // nothing (not HTML).
    void navigationComplete(const QString& address, const QString& key);
    // A new document to watch whose navigation was told already, or that a reload brought.
    void documentArrived(const QString& key);
    void documentComplete(const QString& key);
    void titleChange(const QString& title);
    void mouseOverLink(const QString& key, const QString& tag, const QString& href);
    void mouseDownLink(const QString& key, const QString& tag, const QString& href);
    void documentLeaving(const keo::WebDocument& document);
    void stoppedAnswering();
    void answeringAgain();
    // The page's renderer has ended: stopped by the pupil, or of itself (a crash).
    void rendererEnded(bool stoppedByPupil);
    // A window that the page asked for without the pupil's doing was refused; `count` of them
    // since the page was asked for.
    void windowRefused(int count);
    // A download of the page's own doing was refused; `count` of them since the pupil went to
    // the page.
    void downloadRefused(int count);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int lineNumber, const QString& sourceID) override;
    // While a script's box waits for the pupil, the page's silence is no hang.
    void javaScriptAlert(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& msg) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& msg,
                          const QString& defaultValue, QString* result) override;

private:
    void onReport(const QJsonObject& report);
    void onNewWindowRequested(QWebEngineNewWindowRequest& request);
    void noteNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame);
    bool gestureFresh() const;
    // Whether the download of this address comes from this page: it went there.
    bool wentTo(const QUrl& address) const;
    static QList<BrowserPage*>& livePages();
    void watchRenderer();
    void onRendererEnded(RenderProcessTerminationStatus status);
    void onCreated(const WebDocument& document);
    void onTitleChanged(const QString& title);
    void onLoadFinished(bool ok);
    void leave(const QString& key);
    void leaveAllBut(const WebDocument& kept, bool frameOnly);
    WebDocument* find(const QString& key);
    void startSave();
    void fitSaveTimeToPage();
    void giveUpSave();
    void startWaitingSave();
    void releaseDeferred();
    void loadAfterSave(const QUrl& address);
    void endStepUnderWay();
    void endSave(bool completed);
    void dropSaveRequest();

    QWebChannel* m_channel;
    DocumentBridge* m_bridge;
    ResponsivenessWatch* m_watch = nullptr;
    bool m_stopping = false;
    std::function<void()> m_afterStop;
    std::function<BrowserPage*()> m_newWindow;
    int m_windowsOfGesture = 0;
    int m_refusedWindows = 0;
    QElapsedTimer m_gesture;
    bool m_gestureUsed = true;
    // The main frame's navigation the pupil's last gesture started, with its redirects.
    QList<QUrl> m_gestureNavigation;
    // The addresses the page's frames went to since: their downloads are the page's doing.
    QSet<QUrl> m_frameNavigations;
    int m_pageDownloads = 0;
    int m_refusedDownloads = 0;
    QList<WebDocument> m_documents;
    QStringList m_pendingFrames;
    bool m_mainPending = false;
    bool m_loading = false;
    bool m_reloading = false;
    QString m_completedWithoutDocument;
    std::function<void()> m_deferred;
    QTimer m_deferredTimer;
    // A step released after a save, until its page or frame begins to come.
    bool m_stepUnderWay = false;
    QTimer m_stepTimer;
    QTimer m_saveWatchdog;
    QElapsedTimer m_saveClock;
    SaveTimeLimit m_saveTimeLimit;
    bool m_givingUp = false;
    QString m_heldTitle;

    std::vector<std::function<void(std::shared_ptr<const PageSnapshot>)>> m_waiting;
    std::vector<std::function<void(std::shared_ptr<const PageSnapshot>)>> m_saving;
    std::unique_ptr<PageSnapshotBuilder> m_builder;
    QPointer<QWebEngineDownloadRequest> m_saveRequest;
    bool m_savesOnLoad = false;
    QString m_copiesFolder;
    CopyLimits m_copyLimits;
    // Loads started and frames replaced so far: a save serves the documents it was made of.
    quint64 m_generation = 0;
    quint64 m_savingGeneration = 0;
    // Each save has its number: a late answer to a save given up never ends the next one.
    quint64 m_saveSerial = 0;
    quint64 m_lastGeneration = 0;
    std::shared_ptr<const PageSnapshot> m_lastSnapshot;
};

} // namespace keo
