#include "BrowserWindow.h"

#include "BrowserPage.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

namespace keo {

namespace {

QUrl& homeUrl()
{
    static QUrl url;
    return url;
}

QList<QPointer<BrowserWindow>>& windowsToClose()
{
    static QList<QPointer<BrowserWindow>> windows;
    return windows;
}

} // namespace

BrowserWindow::BrowserWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_view(new QWebEngineView(this)),
      m_page(new BrowserPage(m_view)), m_address(new QLineEdit(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_view->setPage(m_page);

    auto* toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    QAction* back = toolbar->addAction(style()->standardIcon(QStyle::SP_ArrowBack),
                                       QStringLiteral("Précédent"));
    QAction* forward = toolbar->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                                          QStringLiteral("Suivant"));
    QAction* reload = toolbar->addAction(style()->standardIcon(QStyle::SP_BrowserReload),
                                         QStringLiteral("Actualiser"));
    QAction* home = toolbar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon),
                                       QStringLiteral("Accueil"));
    m_address->setPlaceholderText(QStringLiteral("Adresse"));
    m_address->setClearButtonEnabled(true);
    toolbar->addWidget(m_address);

    connect(back, &QAction::triggered, m_view, &QWebEngineView::back);
    connect(forward, &QAction::triggered, m_view, &QWebEngineView::forward);
    connect(reload, &QAction::triggered, m_view, &QWebEngineView::reload);
    connect(home, &QAction::triggered, this, &BrowserWindow::goHome);
    connect(m_address, &QLineEdit::returnPressed, this, &BrowserWindow::navigateTyped);
    auto updateHistoryButtons = [this, back, forward] {
        back->setEnabled(m_page->history()->canGoBack());
        forward->setEnabled(m_page->history()->canGoForward());
    };
    connect(m_page, &QWebEnginePage::urlChanged, this,
            [this, updateHistoryButtons](const QUrl& url) {
                m_address->setText(url.toDisplayString());
                updateHistoryButtons();
            });
    connect(m_page, &QWebEnginePage::titleChanged, this, &QWidget::setWindowTitle);
    // A script that closes its window closes KEO's window, which the trace sees.
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, &BrowserWindow::postClose);
    updateHistoryButtons();
    francaiseMenuContextuel();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(m_view, 1);
    resize(1000, 720);
}

BrowserWindow::~BrowserWindow()
{
    // The page goes with the view, once this window is half destroyed: what it says on its
    // way out must not reach the window.
    m_page->disconnect(this);
}

void BrowserWindow::francaiseMenuContextuel()
{
    using Action = QWebEnginePage::WebAction;
    static const std::pair<Action, const char*> kTextes[] = {
        {QWebEnginePage::Back, "Précédent"},
        {QWebEnginePage::Forward, "Suivant"},
        {QWebEnginePage::Reload, "Actualiser"},
        {QWebEnginePage::Stop, "Arrêter"},
        {QWebEnginePage::Cut, "Couper"},
        {QWebEnginePage::Copy, "Copier"},
        {QWebEnginePage::Paste, "Coller"},
        {QWebEnginePage::PasteAndMatchStyle, "Coller sans la mise en forme"},
        {QWebEnginePage::Undo, "Annuler"},
        {QWebEnginePage::Redo, "Rétablir"},
        {QWebEnginePage::SelectAll, "Tout sélectionner"},
        {QWebEnginePage::OpenLinkInThisWindow, "Ouvrir le lien"},
        {QWebEnginePage::OpenLinkInNewWindow, "Ouvrir le lien dans une nouvelle fenêtre"},
        {QWebEnginePage::CopyLinkToClipboard, "Copier l'adresse du lien"},
        {QWebEnginePage::CopyImageToClipboard, "Copier l'image"},
        {QWebEnginePage::CopyImageUrlToClipboard, "Copier l'adresse de l'image"},
    };
    for (const auto& [action, texte] : kTextes)
        m_page->action(action)->setText(QString::fromUtf8(texte));
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // Only the entries above: saving or showing a page's source is not the pupil's
        // business here (the copies are KEO's), and the engine's others speak English.
        QMenu* menu = m_view->createStandardContextMenu();
        for (QAction* entry : menu->actions()) {
            bool connue = entry->isSeparator();
            for (const auto& [action, texte] : kTextes)
                connue = connue || entry == m_page->action(action);
            if (!connue)
                menu->removeAction(entry);
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        if (menu->actions().isEmpty())
            delete menu;
        else
            menu->popup(m_view->mapToGlobal(at));
    });
}

void BrowserWindow::navigate(const QString& address)
{
    m_page->navigate(QUrl::fromUserInput(address));
}

void BrowserWindow::goHome()
{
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
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void BrowserWindow::navigateTyped()
{
    const QString typed = m_address->text().trimmed();
    if (!typed.isEmpty())
        navigate(typed);
}

void BrowserWindow::closeEvent(QCloseEvent* event)
{
    if (!m_closing) {
        m_closing = true;
        Q_EMIT closed();
    }
    event->accept();
}

void AjouteFenetreAFermer(BrowserWindow* window)
{
    if (window)
        windowsToClose().append(window);
}

void FermerFenetresIE()
{
    const QList<QPointer<BrowserWindow>> windows = windowsToClose();
    windowsToClose().clear();
    for (const QPointer<BrowserWindow>& window : windows)
        if (window)
            window->postClose();
}

} // namespace keo
