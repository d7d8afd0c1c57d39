/*
 * Shows a BrowserPage in a top-level window, with a toolbar of navigation buttons and an address
 * field, a notice strip and a thin progress bar. The constructor builds the widgets, connects the
 * buttons and the page's signals, then lays them out. Back, forward and reload first note a pupil
 * gesture, then go through the page's whenAnswering and whenNotSaving before they act on the view.
 * An event filter on the view and its children reports each click, key press or touch to
 * notePupilGesture. m_shownNotice records which notice is showing, so that a notice about refused
 * windows or downloads never covers one about a hung or ended renderer, and each notice is cleared
 * by its own event. Two function-local statics hold the home page shared by all windows and the
 * list of windows that FermerFenetresIE closes together.
 */
#include "BrowserWindow.h"

#include "BrowserPage.h"
#include "FrenchContextMenu.h"
#include "PageNotice.h"
#include "core/help/HelpTopics.h"
#include "platform/help/WindowHelp.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QLineEdit>
#include <QList>
#include <QProgressBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineView>

namespace keo {

namespace {

// Invalid until setHomePage is called; while it is invalid, goHome navigates nowhere.
QUrl& homeUrl()
{
    static QUrl url;
    return url;
}

// QPointer entries turn null when their window is deleted, so FermerFenetresIE skips windows that
// are already gone.
QList<QPointer<BrowserWindow>>& windowsToClose()
{
    static QList<QPointer<BrowserWindow>> windows;
    return windows;
}

struct NavigationButtons
{
    QAction* back;
    QAction* forward;
    QAction* reload;
    QAction* stop;
    QAction* home;
};

NavigationButtons addNavigationButtons(QToolBar* toolbar, QStyle* style)
{
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar->setMovable(false);
    NavigationButtons buttons;
    buttons.back =
        toolbar->addAction(style->standardIcon(QStyle::SP_ArrowBack), QStringLiteral("Précédent"));
    buttons.forward =
        toolbar->addAction(style->standardIcon(QStyle::SP_ArrowForward), QStringLiteral("Suivant"));
    buttons.reload = toolbar->addAction(style->standardIcon(QStyle::SP_BrowserReload),
                                        QStringLiteral("Actualiser"));
    buttons.stop =
        toolbar->addAction(style->standardIcon(QStyle::SP_BrowserStop), QStringLiteral("Arrêter"));
    buttons.home =
        toolbar->addAction(style->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("Accueil"));
    return buttons;
}

// The engine keeps these of the window's whole history, frames included.
void followEngineAction(QAction* button, QAction* engine)
{
    // The state is copied once now, then again on each change; the button is the connection's
    // context, so the connection ends with it.
    button->setEnabled(engine->isEnabled());
    QObject::connect(engine, &QAction::changed, button,
                     [button, engine] { button->setEnabled(engine->isEnabled()); });
}

} // namespace

BrowserWindow::BrowserWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_view(new QWebEngineView(this)),
      m_page(new BrowserPage(m_view)), m_address(new QLineEdit(this)),
      m_toolbar(new QToolBar(this)), m_progress(new QProgressBar(this)),
      m_notice(new PageNotice(this))
{
    // The window deletes itself once closed, which is why other code keeps it only through
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    WindowHelp::declare(this, helptopic::kInternetWindows);
    // The engine draws the page in a child of the view that it may replace.
    watchPupilInput(m_view);
    // Only the children present now; those the view gets later are caught by ChildAdded in
    // eventFilter.
    for (QObject* child : m_view->children())
        watchPupilInput(child);
    m_view->setPage(m_page);

    const NavigationButtons buttons = addNavigationButtons(m_toolbar, style());
    m_address->setPlaceholderText(QStringLiteral("Adresse ou mots à chercher"));
    m_address->setClearButtonEnabled(true);
    m_toolbar->addWidget(m_address);
    buildProgressBar();

    // The buttons exist only in this local struct; after this call, button() finds them again by
    // caption.
    connectButtons(buttons.back, buttons.forward, buttons.reload, buttons.stop, buttons.home);
    connectPage(buttons.stop);
    frenchContextMenu(m_view);
    buildLayout();
    resize(1000, 720);
}

void BrowserWindow::buildProgressBar()
{
    m_progress->setTextVisible(false);
    // The range 0 to 100 matches the percentages that loadProgress sends.
    m_progress->setRange(0, 100);
    m_progress->setFixedHeight(3);
    // The page does not move when a load begins or ends.
    QSizePolicy keepsPlace = m_progress->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keepsPlace);
    m_progress->hide();
}

void BrowserWindow::connectButtons(QAction* back, QAction* forward, QAction* reload, QAction* stop,
                                   QAction* home)
{
    // Through a hung renderer, the pages of its site would never show.
    const auto step = [this](void (QWebEngineView::*action)()) {
        // Each lambda returned waits for the page's two callbacks before it acts, so the window or
        // the view may be gone by then; the QPointers turn null in that case and the action is
        // dropped.
        return [this, action] {
            m_page->notePupilGesture();
            m_page->whenAnswering([page = QPointer<BrowserPage>(m_page),
                                   view = QPointer<QWebEngineView>(m_view), action] {
                if (page)
                    page->whenNotSaving([view, action] {
                        if (view)
                            (view->*action)();
                    });
            });
        };
    };
    connect(back, &QAction::triggered, this, step(&QWebEngineView::back));
    connect(forward, &QAction::triggered, this, step(&QWebEngineView::forward));
    connect(reload, &QAction::triggered, this, step(&QWebEngineView::reload));
    // Stop goes straight to the view, without waiting for the page to answer.
    connect(stop, &QAction::triggered, m_view, &QWebEngineView::stop);
    // Home and typed addresses go through navigate and goHome, which note the gesture themselves.
    connect(home, &QAction::triggered, this, &BrowserWindow::goHome);
    connect(m_address, &QLineEdit::returnPressed, this, &BrowserWindow::navigateTyped);
    followEngineAction(back, m_page->action(QWebEnginePage::Back));
    followEngineAction(forward, m_page->action(QWebEnginePage::Forward));
    // Stop starts disabled; loadStarted enables it and loadFinished disables it again.
    stop->setEnabled(false);
}

void BrowserWindow::connectPage(QAction* stop)
{
    connect(m_page, &QWebEnginePage::loadStarted, this, [this, stop] {
        stop->setEnabled(true);
        // Reset to 0 first, so a bar hidden at 100 does not flash full when the next load begins.
        m_progress->setValue(0);
        m_progress->show();
    });
    connect(m_page, &QWebEnginePage::loadProgress, m_progress, &QProgressBar::setValue);
    connect(m_page, &QWebEnginePage::loadFinished, this, [this, stop] {
        stop->setEnabled(false);
        m_progress->hide();
        // A download or a stopped load leaves the page as it was: its address comes back.
        showAddress(m_page->url());
    });
    connect(m_page, &QWebEnginePage::urlChanged, this, &BrowserWindow::showAddress);
    connect(m_page, &QWebEnginePage::urlChanged, this, [this] {
        // What was refused of the former page is no news on the next one.
        if (m_shownNotice == Notice::RefusedWindows || m_shownNotice == Notice::RefusedDownloads) {
            // Notices about a hung or ended renderer stay; they have their own clearing.
            m_notice->clear();
            m_shownNotice = Notice::None;
        }
    });
    connect(m_page, &BrowserPage::windowRefused, this, &BrowserWindow::onWindowRefused);
    connect(m_page, &BrowserPage::downloadRefused, this, &BrowserWindow::onDownloadRefused);
    connectRenderer();
    // The page's title becomes the window's caption.
    connect(m_page, &QWebEnginePage::titleChanged, this, &QWidget::setWindowTitle);
    // A script that closes its window closes KEO's window, which the trace sees.
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, &BrowserWindow::postClose);
}

void BrowserWindow::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_notice);
    layout->addWidget(m_progress);
    // A stretch factor of 1 gives all the extra height to the view; the other rows keep their own
    // height.
    layout->addWidget(m_view, 1);
}

BrowserWindow::~BrowserWindow()
{
    // The page goes with the view, once this window is half destroyed: what it says on its
    // way out must not reach the window.
    m_page->disconnect(this);
}

void BrowserWindow::navigate(const QString& address)
{
    // Asked by the pupil, in this window or elsewhere in KEO.
    m_page->notePupilGesture();
    // fromUserInput turns a bare name such as exemple.fr into an http address, and a local path
    // into a file URL.
    m_page->navigate(QUrl::fromUserInput(address));
}

void BrowserWindow::goHome()
{
    m_page->notePupilGesture();
    if (homeUrl().isValid())
        m_page->navigate(homeUrl());
}

void BrowserWindow::setHomePage(const QUrl& url)
{
    homeUrl() = url;
}

QUrl BrowserWindow::homePage()
{
    return homeUrl();
}

void BrowserWindow::postClose()
{
    // Queued, so the close runs once control is back in the event loop, after the signal that
    // asked for it has been delivered.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

QAction* BrowserWindow::button(const QString& caption) const
{
    // Returns the first action whose text equals the caption, for instance "Accueil", or nullptr
    // when none matches.
    for (QAction* action : m_toolbar->actions())
        if (action->text() == caption)
            return action;
    return nullptr;
}

void BrowserWindow::setTypedAddress(std::function<QString(const QString&)> resolver)
{
    m_typedAddress = std::move(resolver);
}

void BrowserWindow::navigateTyped()
{
    const QString typed = m_address->text().trimmed();
    // Without a resolver, the trimmed text is the address itself.
    const QString address = m_typedAddress ? m_typedAddress(typed) : typed;
    // The address of the page follows again.
    m_address->setModified(false);
    // Text made only of spaces, with no resolver, navigates nowhere; the field is still marked
    // unmodified.
    if (!address.isEmpty())
        navigate(address);
}

void BrowserWindow::showAddress(const QUrl& url)
{
    // What the pupil is typing stays until he sends it.
    if (m_address->hasFocus() && m_address->isModified())
        return;
    m_address->setText(url.toDisplayString());
    // The cursor goes back to 0, so a long address shows from its start.
    m_address->setCursorPosition(0);
}

void BrowserWindow::watchPupilInput(QObject* object)
{
    object->installEventFilter(this);
}

bool BrowserWindow::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        // Only the view's direct children are filtered, as the engine adds them, because the
        // widget that draws the page may be replaced.
        if (watched == m_view)
            watchPupilInput(static_cast<QChildEvent*>(event)->child());
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
        // Only the person's own input arrives here, never what a page's script makes.
        m_page->notePupilGesture();
        break;
    default:
        break;
    }
    // The base class's answer is returned, so the filter only observes: the page still receives
    // every event.
    return QWidget::eventFilter(watched, event);
}

void BrowserWindow::onWindowRefused(int count)
{
    // A notice about a hung or ended renderer matters more and stays in place.
    if (m_shownNotice == Notice::NotAnswering || m_shownNotice == Notice::RendererEnded)
        return;
    m_shownNotice = Notice::RefusedWindows;
    // A count of 1 gets the singular sentence; 3 gives "KEO a bloqué 3 fenêtres …".
    m_notice->tell(count == 1
                       ? QStringLiteral("KEO a bloqué une fenêtre que cette page voulait ouvrir "
                                        "sans que vous l'ayez demandé.")
                       : QStringLiteral("KEO a bloqué %1 fenêtres que cette page voulait ouvrir "
                                        "sans que vous l'ayez demandé.")
                             .arg(count));
}

void BrowserWindow::onDownloadRefused(int count)
{
    if (m_shownNotice == Notice::NotAnswering || m_shownNotice == Notice::RendererEnded)
        return;
    m_shownNotice = Notice::RefusedDownloads;
    // The count 1 is written as "un"; any other count is written in digits.
    m_notice->tell(QStringLiteral("Cette page demande des téléchargements que vous n'avez pas "
                                  "demandés : KEO en a refusé %1.")
                       .arg(count == 1 ? QStringLiteral("un") : QString::number(count)));
}

void BrowserWindow::connectRenderer()
{
    connect(m_page, &BrowserPage::stoppedAnswering, this, [this] {
        m_shownNotice = Notice::NotAnswering;
        // The notice's button acts only while this notice is the one shown.
        m_notice->tell(QStringLiteral("Cette page ne répond plus. Vous pouvez l'arrêter, puis "
                                      "taper une autre adresse."),
                       QStringLiteral("Arrêter la page"));
    });
    connect(m_page, &BrowserPage::answeringAgain, this, [this] {
        // An answering page clears only the not-answering notice, never a notice of another kind.
        if (m_shownNotice != Notice::NotAnswering)
            return;
        m_notice->clear();
        m_shownNotice = Notice::None;
    });
    connect(m_page, &BrowserPage::rendererEnded, this, &BrowserWindow::onRendererEnded);
    connect(m_notice, &PageNotice::buttonClicked, this, [this] {
        if (m_shownNotice == Notice::NotAnswering)
            m_page->stopHungPage();
    });
    // A page shown again after its renderer ended: nothing more to tell of it.
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        // A failed load leaves the notice in place; only a successful one clears it.
        if (ok && m_shownNotice == Notice::RendererEnded) {
            m_notice->clear();
            m_shownNotice = Notice::None;
        }
    });
}

void BrowserWindow::onRendererEnded(bool stoppedByPupil)
{
    m_shownNotice = Notice::RendererEnded;
    // The wording depends on whether the pupil stopped the page or the renderer ended without
    // being asked.
    m_notice->tell(stoppedByPupil
                       ? QStringLiteral("La page a été arrêtée. Tapez une autre adresse ou cliquez "
                                        "sur « Précédent ».")
                       : QStringLiteral("La page s'est arrêtée brusquement. Cliquez sur "
                                        "« Actualiser » pour la charger de nouveau."));
}

void BrowserWindow::closeEvent(QCloseEvent* event)
{
    // m_closing makes closed() go out once, even if closeEvent comes again.
    if (!m_closing) {
        m_closing = true;
        Q_EMIT closed();
    }
    // The close is always accepted.
    event->accept();
}

void AddWindowToClose(BrowserWindow* window)
{
    // A null window is not added.
    if (window)
        windowsToClose().append(window);
}

void FermerFenetresIE()
{
    // The list is copied and emptied first, so a later call closes only the windows added since
    // this one.
    const QList<QPointer<BrowserWindow>> windows = windowsToClose();
    windowsToClose().clear();
    for (const QPointer<BrowserWindow>& window : windows)
        if (window)
            window->postClose();
}

} // namespace keo
