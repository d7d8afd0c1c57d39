/*
 * The browsing bar window. Its toolbar opens browser windows, shows or hides the history and trace
 * windows, lets the bar auto-hide on the screen edge, and closes the bar either for the main
 * window or for the notes. Each browser window gets a manager kept in a map under a number from a
 * counter that only grows. Their trace events go to the session's recorder, and each fully loaded
 * document is handed to WriteDocToFile when the disk reserve allows. The bar also routes downloads
 * and asks about unrequested ones. Whether closed by a button or by the window itself, Form_Unload
 * runs once: it closes the dependent windows, records the end of navigation, and emits which
 * window to return to.
 */
#include "FormBar.h"

#include "Download.h"
#include "FormDownloads.h"
#include "FormTrac.h"
#include "WebSinkCtl.h"
#include "core/base/AppSettings.h"
#include "core/base/Clock.h"
#include "core/base/Dialogs.h"
#include "core/base/DiskReserve.h"
#include "core/base/ErrorHandler.h"
#include "core/base/KeoError.h"
#include "core/base/ProgramFolder.h"
#include "core/base/TextFile.h"
#include "core/capture/AdvertisingFilter.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceRecorder.h"
#include "core/history/Analyse_URL.h"
#include "core/shell/UserSession.h"
#include "core/users/User.h"
#include "platform/capture/AppBarCtl.h"
#include "platform/web/BrowserWindow.h"
#include "platform/web/Downloads.h"
#include "ui/base/KeyCodes.h"
#include "ui/base/KeyPreview.h"
#include "ui/history/FormHistorique.h"
#include "ui/resources/ImageStrip.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMetaMethod>
#include <QPainter>
#include <QStandardPaths>
#include <QToolBar>
#include <QWebEngineDownloadRequest>
#include <utility>

namespace keo {

namespace {

// Topic sent with helpRequested when F1 is pressed in the bar.
constexpr int kHelpTopic = 12000;

// One toolbar button: caption and tooltip as UTF-8 text, an index into the bar's image strip, and
// whether the button stays pressed.
struct ButtonSpec
{
    const char* caption;
    const char* tooltip;
    int image;
    bool checkable;
};

// Toolbar_ButtonClick recognises Fermer, Barre masquable and Notes by comparing the action's text
// with these captions.
const ButtonSpec kFermer{"Fermer", "Mettre fin à la navigation", 0, false};
const ButtonSpec kNaviguer{"Naviguer", "Ouvrir une fenêtre Internet", 1, false};
const ButtonSpec kHistorique{"Historique", "Afficher la fenêtre Historique", 3, true};
// Shares image 3 with Historique. Both buttons switch to image 2 while their window is shown.
const ButtonSpec kTrace{"Trace", "Afficher la fenêtre des traces", 3, true};
const ButtonSpec kMasquable{"Barre masquable", "Masquer la barre sur le bord de l'écran", 4, true};
const ButtonSpec kNotes{"Notes", "Ouvrir la fenêtre des notes", 5, false};

} // namespace

FormBar::FormBar(ErrorHandler& errors, Dialogs& dialogs, const Clock& clock, AppSettings& settings,
                 ProgramFolder& program, AnalyseURL& engines, AdvertisingFilter& pub,
                 UserSession& session, QWidget* parent)
    : QWidget(parent, Qt::Window), m_errors(errors), m_dialogs(dialogs), m_clock(clock),
      m_settings(settings), m_program(program), m_engines(engines), m_pub(pub), m_session(session)
{
    // Closing deletes the bar. The destructor then calls Form_Unload again, which m_unloaded turns
    // into a no-op after closeEvent.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("KEO"));
    // Only F1 is handled (returns true). Every other key gives false.
    new KeyPreview(this, [this](int keyCode, int) {
        if (keyCode != kKeyF1)
            return false;
        Q_EMIT helpRequested(kHelpTopic);
        return true;
    });
    Form_Load();
}

FormBar::~FormBar()
{
    Form_Unload();
}

void FormBar::Form_Load()
{
    // The opening trace, like the closing one in Form_Unload, carries window 0.
    m_windowCounter = 0;
    m_currentWindow = 0;
    traceWindow(TraceCode::ONavig, 0);
    m_launched = false;
    buildBar();

    m_appBar = new AppBarCtl(this);
    m_appBar->setFormTracking(false);
    // Height the app bar reserves on the screen edge: three pixels more than the bar's size hint.
    connect(m_appBar, &AppBarCtl::GetAppBarHeight, this,
            [this](int& height) { height = sizeHint().height() + 3; });
    connect(m_appBar, &AppBarCtl::EdgeTaken, this,
            [this](quint32 number, const QString&, const QString& description) {
                // Losing the screen edge becomes a KeoError with the given number and description,
                // raised inside a Procedure step named AppBarCtl/Refresh so the error handler
                // deals with it.
                Procedure proc(m_errors, "AppBarCtl", "Refresh");
                proc.step(0, [&] { throw KeoError(int(number), description); });
            });
    m_appBar->initBar();
    prepareDownloads();
}

void FormBar::prepareDownloads()
{
    Downloads& downloads = Downloads::instance();
    connect(&downloads, &Downloads::started, this, &FormBar::onTelechargement);
    // The pupil's downloads are his: in his folder, archived and deleted with him. The teacher's
    // go where the desktop puts them.
    if (m_session.AdminMode || !m_session.CurrentUser)
        downloads.setFolder(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    else
        downloads.setFolder(m_session.CurrentUser->files().downloads());
    // Downloads must leave the configured reserve free on disk.
    downloads.setReserve(DiskReserve(m_settings.DiskReserveMiB));
    downloads.setQuestion(
        [bar = QPointer<FormBar>(this)](const QString& name, const QString& site) {
            return bar && bar->askDownload(name, site);
        });
}

bool FormBar::askDownload(const QString& fileName, const QString& site)
{
    const QString text = QStringLiteral("Le site « %1 » veut enregistrer le fichier « %2 » sans "
                                        "que vous l'ayez demandé.")
                             .arg(site, fileName) +
                         kCrLf + kCrLf +
                         QStringLiteral("Voulez-vous l'enregistrer dans votre dossier de "
                                        "téléchargements ?");
    // No is the default answer; only an explicit Yes saves the file.
    return m_dialogs.message({QStringLiteral("Téléchargement"), text, DialogIcon::Question,
                              DialogButtons::YesNo, DialogAnswer::No}) == DialogAnswer::Yes;
}

void FormBar::buildBar()
{
    const QList<QIcon> strip = barImageStrip();
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setIconSize({24, 24});
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolbar->setMovable(false);
    // The index is the action's position counting separators, taken right after adding it. In
    // admin mode: Fermer 0, separator 1, Naviguer 2, Historique 3, Trace 4.
    auto ajoute = [&](const ButtonSpec& bouton) {
        QAction* action =
            m_toolbar->addAction(strip.value(bouton.image), QString::fromUtf8(bouton.caption));
        action->setToolTip(QString::fromUtf8(bouton.tooltip));
        action->setCheckable(bouton.checkable);
        const int index = int(m_toolbar->actions().size()) - 1;
        connect(action, &QAction::triggered, this, [this, index] { Toolbar_ButtonClick(index); });
        return action;
    };
    ajoute(kFermer);
    m_toolbar->addSeparator();
    m_naviguer = ajoute(kNaviguer);
    m_historiqueButton = ajoute(kHistorique);
    // Without admin mode no Trace button is added, so the later buttons sit one place earlier;
    // each click lambda keeps the index its button really has.
    if (m_session.AdminMode)
        m_traceButton = ajoute(kTrace);
    m_toolbar->addSeparator();
    ajoute(kMasquable);
    m_toolbar->addSeparator();
    ajoute(kNotes);

    auto* picture = new QLabel(this);
    picture->setPixmap(programIcon().pixmap(24, 24));
    picture->setContentsMargins(6, 0, 6, 0);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 2);
    layout->setSpacing(4);
    layout->addWidget(m_toolbar, 1);
    layout->addWidget(picture);
}

FormHistorique* FormBar::Historique() const
{
    return m_historique;
}

FormTrac* FormBar::Trace() const
{
    return m_trace;
}

FormDownloads* FormBar::Telechargements() const
{
    return m_telechargements;
}

// Matches the displayed text, so once Naviguer reads « Nouvelle fenêtre » it is no longer found
// under its first caption.
QAction* FormBar::button(const QString& caption) const
{
    for (QAction* action : m_toolbar->actions())
        if (!action->isSeparator() && action->text() == caption)
            return action;
    return nullptr;
}

// The three buttons kept in members are matched by pointer, the others by caption. A missing index
// or a separator does nothing.
void FormBar::Toolbar_ButtonClick(int index)
{
    QAction* action = m_toolbar->actions().value(index);
    if (!action || action->isSeparator())
        return;
    if (action == m_naviguer) {
        Naviguer();
    } else if (action == m_historiqueButton) {
        basculeHistorique(action->isChecked());
    } else if (action == m_traceButton) {
        basculeTrace(action->isChecked());
    } else if (action->text() == QString::fromUtf8(kMasquable.caption)) {
        m_appBar->setAutoHide(action->isChecked());
    } else if (action->text() == QString::fromUtf8(kFermer.caption)) {
        Fermer();
    } else if (action->text() == QString::fromUtf8(kNotes.caption)) {
        Notes();
    }
}

void FormBar::Naviguer()
{
    if (!m_settings.StartingURL.isEmpty())
        CreateAndLaunchIESink(m_settings.StartingURL, false);
    else
        CreateAndLaunchIESink(QString(), true);
    // After the first click, the button goes on opening further windows.
    m_naviguer->setText(QStringLiteral("Nouvelle fenêtre"));
}

void FormBar::basculeHistorique(bool shown)
{
    const QList<QIcon> strip = barImageStrip();
    m_historiqueButton->setIcon(strip.value(shown ? 2 : 3));
    if (shown) {
        // Created at the first show, then only hidden and shown until closed from its own title
        // bar.
        if (!m_historique) {
            m_historique = new FormHistorique(m_errors, m_dialogs, m_settings, m_session);
            connect(m_historique, &FormHistorique::OuvrirURLExplorer, this,
                    &FormBar::OuvrirURLExplorer);
            // The history window's help is the bar's: the program wires the bar alone.
            connect(m_historique, &FormHistorique::helpRequested, this, &FormBar::helpRequested);
            // Closed from its title bar: the button follows, and the next click loads it anew.
            connect(m_historique, &FormHistorique::closedByPerson, this, [this] {
                // deleteLater, because the signal comes from that very window.
                m_historique->deleteLater();
                m_historique = nullptr;
                m_historiqueButton->setChecked(false);
                basculeHistorique(false);
            });
        }
        // Placed only when it was not already visible.
        if (!m_historique->isVisible())
            placeHistorique();
        m_historique->show();
    } else if (m_historique) {
        m_historique->hide();
    }
}

void FormBar::basculeTrace(bool shown)
{
    const QList<QIcon> strip = barImageStrip();
    m_traceButton->setIcon(strip.value(shown ? 2 : 3));
    if (shown) {
        if (!m_trace)
            m_trace = new FormTrac(m_errors, m_session);
        m_trace->show();
    } else if (m_trace) {
        m_trace->hide();
    }
}

WebSinkCtl* FormBar::windowSink(int number) const
{
    // nullptr for a number no longer in the map, such as a closed window's.
    const auto found = m_windows.find(number);
    return found == m_windows.end() ? nullptr : found->second.get();
}

WebSinkCtl* FormBar::loadWindow()
{
    // Numbers are never reused: with windows 1 and 2 open and 2 closed, the next is 3. The new
    // window becomes the current one.
    ++m_windowCounter;
    m_currentWindow = m_windowCounter;
    const int number = m_windowCounter;
    auto sink =
        std::make_unique<WebSinkCtl>(m_errors, m_clock, m_settings, m_session, qint16(number));
    WebSinkCtl* loaded = sink.get();
    m_windows[number] = std::move(sink);
    // Each lambda captures the window's number, so its traces, closing and loaded documents are
    // tied to it.
    connect(loaded, &WebSinkCtl::TraceInfo, this,
            [this, number](TraceEvent& event) { onTraceInfo(number, event); });
    connect(loaded, &WebSinkCtl::NewWindow, this, &FormBar::onNewWindow);
    connect(loaded, &WebSinkCtl::FermetureFenetre, this,
            [this, number] { onWindowClosing(number); });
    connect(
        loaded, &WebSinkCtl::FullDocumentLoaded, this,
        [this, number](const WebDocument& document) { onFullDocumentLoaded(number, document); });
    return loaded;
}

// OFen is traced before the browser window is created here, but after it in onNewWindow.
void FormBar::CreateAndLaunchIESink(const QString& address, bool goHome)
{
    m_launched = true;
    WebSinkCtl* sink = loadWindow();
    traceWindow(TraceCode::OFen, m_windowCounter);
    sink->CreerExplorer();
    prepareWindow(sink);
    sink->LancerExplorer(address, goHome);
    placeWindow(sink, true);
}

// The engine asks for a page for a new window. The page created here goes back through the
// reference, and the window is launched with no address and without going home.
void FormBar::onNewWindow(BrowserPage*& newPage)
{
    WebSinkCtl* sink = loadWindow();
    newPage = sink->CreerExplorer();
    prepareWindow(sink);
    traceWindow(TraceCode::OFen, m_windowCounter);
    sink->LancerExplorer(QString(), false);
    placeWindow(sink, true);
}

void FormBar::onTelechargement(QWebEngineDownloadRequest* request)
{
    // Created at the first download and reused for the later ones.
    if (!m_telechargements) {
        // It outlives the bar: a download goes on after the navigation ends.
        m_telechargements = new FormDownloads(m_dialogs);
        m_telechargements->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_telechargements->addDownload(request);
}

// Current falls back to window 1 if it is still open, else to 0. With 1, 2 and 3 open, closing 3
// makes 1 current; closing 1 makes 0 current even while 2 remains.
void FormBar::onWindowClosing(int window)
{
    const auto found = m_windows.find(window);
    if (found != m_windows.end()) {
        // The manager goes after the notification that brought us here has returned.
        found->second.release()->deleteLater();
        m_windows.erase(found);
    }
    if (window == 1)
        m_currentWindow = 0;
    else
        m_currentWindow = windowSink(1) ? 1 : 0;
}

void FormBar::OuvrirURLExplorer(const QString& address)
{
    // The current window serves only while its manager still has a browser window.
    WebSinkCtl* current = m_currentWindow != 0 ? windowSink(m_currentWindow) : nullptr;
    if (current && current->GetIExplHandle()) {
        current->ExplorerNavigate(address);
        return;
    }
    // A current number without a live window is reported as error 91. When the step reports
    // failure, the number is reset, and a new window opens in every case.
    if (m_currentWindow != 0) {
        // The window went behind the bar's back.
        Procedure proc(m_errors, "FormBar", "OuvrirURLExplorer", {address});
        const bool done = proc.step(
            0, [] { throw KeoError(91, QStringLiteral("La fenêtre courante n'existe plus.")); });
        if (!done)
            m_currentWindow = 0;
    }
    CreateAndLaunchIESink(address, false);
}

void FormBar::onTraceInfo(int window, TraceEvent& event)
{
    // Mouse codes keep the window number they came with; every other code gets the number of the
    // window whose manager sent it.
    if (event.CodeAction != TraceCode::MOver && event.CodeAction != TraceCode::MDown)
        event.NumFen = qint16(window);
    m_session.Recorder().ProcessTrace(event);
}

void FormBar::onFullDocumentLoaded(int window, const WebDocument& document)
{
    // No copies in admin mode, or for a document that GetIEVersion rates below 5.
    if (m_session.AdminMode || GetIEVersion(document) < 5)
        return;
    if (!copiesFit())
        return;
    WebSinkCtl* sink = windowSink(window);
    WriteDocToFile(m_errors, m_clock, m_settings, m_program, m_pub, m_session, qint16(window),
                   sink ? sink->Page() : nullptr, document);
}

// No page is copied while the largest copy KEO makes would bring the disk down to its
// reserve; the pupil is told once.
bool FormBar::copiesFit()
{
    // CopyLimit is in MiB: 20 gives 20 × 1024 × 1024 = 20,971,520 bytes.
    const qint64 largestCopy = qint64(m_settings.CopyLimit) * 1024 * 1024;
    // With saving off or no user, nothing is checked; WriteDocToFile then returns at once anyway.
    if (!m_settings.SavePage || !m_session.CurrentUser ||
        DiskReserve(m_settings.DiskReserveMiB)
            .allows(m_session.CurrentUser->SavePathHtml(), largestCopy))
        return true;
    // m_toldDiskFull limits the warning to once per bar, while every later copy is still skipped.
    if (!std::exchange(m_toldDiskFull, true))
        m_dialogs.warning(
            QStringLiteral("Le disque est presque plein : KEO ne copie plus les pages "
                           "que vous visitez (il y garde toujours %1 Mo libres).")
                .arg(m_settings.DiskReserveMiB) +
            kCrLf + QStringLiteral("Prévenez votre professeur."));
    return false;
}

void FormBar::traceWindow(int code, int window)
{
    TraceEvent event = CreateEventTrace(m_errors, m_clock, code, qint16(window), QString());
    m_session.Recorder().ProcessTrace(event);
}

void FormBar::Fermer()
{
    m_retour = ReturnWindow::MainWindow;
    close();
}

void FormBar::Notes()
{
    // Notes closes the bar only if something listens to notesRequested; otherwise a message is
    // shown and the bar stays open.
    if (!isSignalConnected(QMetaMethod::fromSignal(&FormBar::notesRequested))) {
        m_dialogs.information(QStringLiteral(
            "Cette fonction n'est pas encore disponible dans cette version de KEO."));
        return;
    }
    m_retour = ReturnWindow::NotesWindow;
    close();
}

void FormBar::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void FormBar::Form_Unload()
{
    // Reached from closeEvent and again from the destructor; only the first call acts.
    if (m_unloaded)
        return;
    m_unloaded = true;
    delete m_historique;
    delete m_trace;
    Q_EMIT closeHelpRequested();
    if (m_appBar)
        m_appBar->EndBar();
    hide();
    // Each window closed with the bar writes its closing line before the navigation's.
    std::vector<QPointer<BrowserWindow>> ouvertes;
    for (const auto& [number, sink] : m_windows)
        ouvertes.emplace_back(sink->GetIExplHandle());
    for (const QPointer<BrowserWindow>& window : ouvertes)
        if (window)
            window->close();
    m_windows.clear();
    // Pending events run here, so the windows' own closing work is done before FNavig is recorded.
    QCoreApplication::processEvents();
    traceWindow(TraceCode::FNavig, 0);
    // notesRequested comes first, then closed with m_retour as Fermer or Notes set it, or its
    // earlier value for a close from the title bar.
    if (m_retour == ReturnWindow::NotesWindow)
        Q_EMIT notesRequested();
    Q_EMIT closed(m_retour);
}

void FormBar::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // Shrunk by one pixel so the right and bottom lines fall inside the widget. Light on top and
    // left, shadow on bottom and right, draw a raised edge.
    const QRect box = rect().adjusted(0, 0, -1, -1);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(box.topLeft(), box.topRight());
    painter.drawLine(box.topLeft(), box.bottomLeft());
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawLine(box.bottomLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomRight());
}

} // namespace keo
