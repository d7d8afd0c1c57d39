#pragma once

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

class QAction;
class QToolBar;
class QWebEngineDownloadRequest;

namespace keo {

class AppBarCtl;
class ErrorHandler;
class Dialogs;
class Clock;
struct AppSettings;
class ProgramFolder;
class AnalyseURL;
class AdvertisingFilter;
class UserSession;
class BrowserPage;
class BrowserWindow;
class FormHistorique;
class FormDownloads;
class FormTrac;
class WindowPlacement;
class TraceEvent;
class WebSinkCtl;
struct WebDocument;

// The navigation bar: a thin toolbar docked at the top of the screen while the pupil
// navigates. It opens and numbers the browser windows, routes what they report to the trace
// and the local copies, and frames the navigation with its opening and closing lines.
class FormBar : public QWidget
{
    Q_OBJECT

public:
    // The window shown when the bar closes.
    enum class ReturnWindow { MainWindow, NotesWindow };

    explicit FormBar(ErrorHandler& errors, Dialogs& dialogs, const Clock& clock,
                     AppSettings& settings, ProgramFolder& program, AnalyseURL& engines,
                     AdvertisingFilter& pub, UserSession& session, QWidget* parent = nullptr);
    ~FormBar() override;

    void CreateAndLaunchIESink(const QString& address, bool goHome);
    // Shows the address in the current window, opening one when there is none.
    void OuvrirURLExplorer(const QString& address);

    int WindowCounter() const { return m_windowCounter; }
    int CurrentWindow() const { return m_currentWindow; }
    bool Launched() const { return m_launched; }
    // The manager of window `number`; null once that window has closed.
    WebSinkCtl* windowSink(int number) const;

    QToolBar* Toolbar() const { return m_toolbar; }
    // The button of that caption ("Fermer", "Naviguer", "Historique", "Trace"...).
    QAction* button(const QString& caption) const;
    FormHistorique* Historique() const;
    FormTrac* Trace() const;
    // The download list, once a file has been downloaded.
    FormDownloads* Telechargements() const;
    AppBarCtl* Docking() const { return m_appBar; }

    // The bar's buttons, by their index in the toolbar.
    void Toolbar_ButtonClick(int index);
    void Fermer();
    void Notes();

Q_SIGNALS:
    // After the closing line: the window to show now.
    void closed(keo::FormBar::ReturnWindow retour);
    // The pupil goes on to his notes; until something answers, Notes keeps the bar.
    void notesRequested();
    void helpRequested(int topic);
    void closeHelpRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    void buildBar();
    WebSinkCtl* loadWindow();
    // A new browser window: placed inside the screen, searching the words typed.
    void prepareWindow(WebSinkCtl* sink);
    void placeWindow(WebSinkCtl* sink, bool onlyIfOverflowing);
    WindowPlacement placement() const;
    BrowserWindow* activeWindow() const;
    void placeHistorique();
    void onTelechargement(QWebEngineDownloadRequest* request);
    void prepareDownloads();
    bool askDownload(const QString& fileName, const QString& site);
    bool copiesFit();
    void traceWindow(int code, int window);
    void onTraceInfo(int window, TraceEvent& event);
    void onNewWindow(BrowserPage*& newPage);
    void onWindowClosing(int window);
    void onFullDocumentLoaded(int window, const WebDocument& document);
    void Naviguer();
    void basculeHistorique(bool shown);
    void basculeTrace(bool shown);

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    const Clock& m_clock;
    AppSettings& m_settings;
    ProgramFolder& m_program;
    AnalyseURL& m_engines;
    AdvertisingFilter& m_pub;
    UserSession& m_session;
    int m_windowCounter = 0;
    int m_currentWindow = 0;
    bool m_launched = false;
    ReturnWindow m_retour = ReturnWindow::MainWindow;
    bool m_unloaded = false;
    bool m_toldDiskFull = false;

    QToolBar* m_toolbar = nullptr;
    QAction* m_naviguer = nullptr;
    QAction* m_historiqueButton = nullptr;
    QAction* m_traceButton = nullptr;
    AppBarCtl* m_appBar = nullptr;
    std::map<int, std::unique_ptr<WebSinkCtl>> m_windows;
    QPointer<FormHistorique> m_historique;
    QPointer<FormTrac> m_trace;
    QPointer<FormDownloads> m_telechargements;
};

} // namespace keo
