/*
 * Shows the pages of a compiled help archive. Beside the view sit a contents tree, an index list
 * and a word search. The constructor builds the view first, because the toolbar and tabs connect
 * to it. openFile loads the archive into a HelpBook and fills the tree and the index. showPage
 * turns a page name into a help address for the view, and urlChanged keeps m_page and the tree
 * selection in step with where the view actually went. The search is built on the first Rechercher
 * and dropped when another file opens. A printing keeps m_printer until the engine finishes.
 * Closing hides the window, and closeHelp deletes it, waiting for any printing in progress.
 */
#include "FormHelp.h"

#include "core/base/Dialogs.h"
#include "core/help/HelpAddress.h"
#include "core/help/HelpTopics.h"
#include "platform/help/ChmArchive.h"
#include "platform/help/HelpPage.h"
#include "platform/help/HelpScheme.h"
#include "platform/help/WindowHelp.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

namespace keo {

namespace {

// Item data role that holds the page name an item leads to.
constexpr int kPageRole = Qt::UserRole;

QListWidgetItem* pageItem(const QString& text, const QString& page)
{
    auto* item = new QListWidgetItem(text);
    item->setData(kPageRole, page);
    return item;
}

} // namespace

FormHelp::FormHelp(Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Window), m_dialogs(dialogs)
{
    setWindowTitle(QStringLiteral("Aide de KEO"));
    WindowHelp::declare(this, helptopic::kHelp);
    resize(900, 640);
    // Must run before buildToolbar and buildTabs, whose connections and showPage calls use m_view.
    buildView();
    QWidget* toolbar = buildToolbar();
    buildTabs();
    buildLayout(toolbar);
}

void FormHelp::buildView()
{
    m_helpPage = new HelpPage(this);
    m_view = new QWebEngineView(this);
    m_view->setPage(m_helpPage);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_helpPage, &HelpPage::outsideLinkClicked, this, &FormHelp::lienExterieur);
    // Help links asking for a new window open in this same view.
    connect(m_helpPage, &HelpPage::helpLinkInNewWindow, m_view,
            [this](const QUrl& url) { m_view->setUrl(url); });
    connect(m_view, &QWebEngineView::urlChanged, this, &FormHelp::urlChanged);
    // Every finished load, good or failed, is passed on as pageShown.
    connect(m_view, &QWebEngineView::loadFinished, this, &FormHelp::pageShown);
    // The engine still holds the printer when it says it has finished: it goes afterwards.
    connect(
        m_view, &QWebEngineView::printFinished, this,
        [this] {
            // The queued connection runs this only after the engine has returned. If closeHelp ran
            // during the printing, the window deletes itself here.
            m_printer.reset();
            if (m_closeAfterPrinting)
                deleteLater();
        },
        Qt::QueuedConnection);
}

QWidget* FormHelp::buildToolbar()
{
    auto* toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QAction* back = toolbar->addAction(style()->standardIcon(QStyle::SP_ArrowBack),
                                       QStringLiteral("Précédent"));
    QAction* forward = toolbar->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                                          QStringLiteral("Suivant"));
    QAction* home = toolbar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon),
                                       QStringLiteral("Accueil"));
    QAction* print =
        toolbar->addAction(style()->standardIcon(QStyle::SP_FileIcon), QStringLiteral("Imprimer"));
    back->setToolTip(QStringLiteral("Revenir à la page précédente"));
    forward->setToolTip(QStringLiteral("Aller à la page suivante"));
    home->setToolTip(QStringLiteral("Revenir à la première page de l'aide"));
    print->setToolTip(QStringLiteral("Imprimer la page affichée"));
    connect(back, &QAction::triggered, m_view, &QWebEngineView::back);
    connect(forward, &QAction::triggered, m_view, &QWebEngineView::forward);
    connect(home, &QAction::triggered, this, [this] {
        // Does nothing until a file has been opened.
        if (m_book)
            showPage(m_book->homePage());
    });
    connect(print, &QAction::triggered, this, &FormHelp::Imprimer);
    // The buttons follow the view's history after each address change. They start disabled because
    // there is no history yet.
    connect(m_view, &QWebEngineView::urlChanged, this, [this, back, forward] {
        back->setEnabled(m_view->history()->canGoBack());
        forward->setEnabled(m_view->history()->canGoForward());
    });
    back->setEnabled(false);
    forward->setEnabled(false);
    return toolbar;
}

void FormHelp::buildTabs()
{
    m_tabs = new QTabWidget(this);
    m_tabs->addTab(buildContentsTab(), QStringLiteral("Sommaire"));
    m_tabs->addTab(buildIndexTab(), QStringLiteral("Index"));
    m_tabs->addTab(buildSearchTab(), QStringLiteral("Rechercher"));
    // The index and the search are typed into at once.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int tab) {
        // Indices 1 and 2 follow the addTab order: Index, then Rechercher.
        if (tab == 1)
            m_indexBox->setFocus();
        else if (tab == 2)
            m_searchBox->setFocus();
    });
}

void FormHelp::buildLayout(QWidget* toolbar)
{
    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_view);
    // The view, second in the splitter, takes any extra width.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(splitter, 1);
}

FormHelp::~FormHelp()
{
    // The page goes before the view that shows it.
    m_view->setPage(nullptr);
    delete m_helpPage;
}

QWidget* FormHelp::buildContentsTab()
{
    m_contents = new QTreeWidget;
    m_contents->setHeaderHidden(true);
    connect(m_contents, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Headings without a page do nothing when clicked.
        const QString page = item->data(0, kPageRole).toString();
        if (!page.isEmpty())
            showPage(page);
    });
    // Forwarding one signal to the other makes activation, such as pressing Enter, behave like a
    // click.
    connect(m_contents, &QTreeWidget::itemActivated, m_contents, &QTreeWidget::itemClicked);
    return m_contents;
}

QWidget* FormHelp::buildIndexTab()
{
    auto* tab = new QWidget;
    m_indexBox = new QLineEdit(tab);
    m_indexList = new QListWidget(tab);
    auto* show = new QPushButton(QStringLiteral("Afficher"), tab);
    connect(m_indexBox, &QLineEdit::textEdited, this, [this](const QString& text) {
        // With no book, or a negative row from indexLineFor, the current line stays where it is.
        const int row = m_book ? m_book->indexLineFor(text) : -1;
        if (row >= 0) {
            m_indexList->setCurrentRow(row);
            // The matched line is scrolled to the top of the list.
            m_indexList->scrollToItem(m_indexList->item(row), QAbstractItemView::PositionAtTop);
        }
    });
    connect(m_indexBox, &QLineEdit::returnPressed, this,
            [this] { showIndexLine(m_indexList->currentRow()); });
    connect(m_indexList, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showIndexLine(m_indexList->row(item)); });
    connect(show, &QPushButton::clicked, this,
            [this] { showIndexLine(m_indexList->currentRow()); });
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(new QLabel(QStringLiteral("Tapez le début du mot cherché :"), tab));
    layout->addWidget(m_indexBox);
    layout->addWidget(m_indexList, 1);
    layout->addWidget(show, 0, Qt::AlignRight);
    return tab;
}

QWidget* FormHelp::buildSearchTab()
{
    auto* tab = new QWidget;
    m_searchBox = new QLineEdit(tab);
    m_results = new QListWidget(tab);
    m_found = new QLabel(tab);
    auto* list = new QPushButton(QStringLiteral("Lister les rubriques"), tab);
    auto* show = new QPushButton(QStringLiteral("Afficher"), tab);
    connect(m_searchBox, &QLineEdit::returnPressed, this, &FormHelp::Rechercher);
    connect(list, &QPushButton::clicked, this, &FormHelp::Rechercher);
    auto showResult = [this](QListWidgetItem* item) {
        // currentItem is null when there are no results.
        if (!item)
            return;
        showPage(item->data(kPageRole).toString());
        // The words asked are picked out on the page.
        m_view->findText(m_searchBox->text().trimmed());
    };
    connect(m_results, &QListWidget::itemActivated, this, showResult);
    connect(show, &QPushButton::clicked, this,
            [this, showResult] { showResult(m_results->currentItem()); });
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(new QLabel(QStringLiteral("Tapez le ou les mots à rechercher :"), tab));
    layout->addWidget(m_searchBox);
    layout->addWidget(list, 0, Qt::AlignRight);
    layout->addWidget(m_found);
    layout->addWidget(m_results, 1);
    layout->addWidget(show, 0, Qt::AlignRight);
    return tab;
}

bool FormHelp::openFile(const QString& path)
{
    // On failure here or at the next check, the previous file, book and pages stay as they were.
    const auto archive = ChmArchive::open(path);
    if (!archive)
        return false;
    auto book = std::make_unique<HelpBook>(*archive);
    if (book->pages().isEmpty())
        return false;
    allowHelpFile(path);
    m_file = path;
    m_book = std::move(book);
    // The word search belongs to the old file and is built again on the next Rechercher.
    m_search.reset();
    m_page.clear();
    m_results->clear();
    m_found->clear();
    fillContents();
    fillIndex();
    return true;
}

void FormHelp::fillContents()
{
    m_contents->clear();
    QList<QTreeWidgetItem*> parents;
    for (const SiteMapEntry& entry : m_book->contents()) {
        // The parent chain is cut to the entry's depth, clamped to the chain's length. Depths
        // 0,1,1,2 give A; B under A; C under A; D under C. A jump from 0 to 3 is clamped to 1, so
        // the item goes under the last item rather than deeper.
        const int depth = std::min<int>(entry.depth, parents.size());
        parents.resize(depth);
        auto* item = parents.isEmpty() ? new QTreeWidgetItem(m_contents)
                                       : new QTreeWidgetItem(parents.last());
        item->setText(0, entry.name);
        if (!entry.pages.isEmpty())
            item->setData(0, kPageRole, entry.pages.first());
        parents.append(item);
    }
    // Top-level items are opened, so their children are visible.
    m_contents->expandToDepth(0);
}

void FormHelp::fillIndex()
{
    m_indexList->clear();
    for (const SiteMapEntry& entry : m_book->index()) {
        // Each depth level adds four spaces of indentation. value(0) gives an empty page when the
        // entry has none, and showIndexLine then ignores it.
        const QString text = QString(entry.depth * 4, u' ') + entry.name;
        m_indexList->addItem(pageItem(text, entry.pages.value(0)));
    }
}

void FormHelp::showIndexLine(int row)
{
    // item() is null for -1 or any row out of range.
    if (QListWidgetItem* item = m_indexList->item(row)) {
        const QString page = item->data(kPageRole).toString();
        if (!page.isEmpty())
            showPage(page);
    }
}

void FormHelp::showTopic(int topic)
{
    if (!m_book)
        return;
    if (const auto page = m_book->topicPage(topic)) {
        showPage(*page);
        return;
    }
    // Tab 0 is Sommaire.
    m_tabs->setCurrentIndex(0);
    showPage(m_book->homePage());
}

void FormHelp::showPage(const QString& page, const QString& fragment)
{
    // Nothing is shown before a file has been opened.
    if (m_file.isEmpty())
        return;
    // m_page and the tree selection are updated even when the view already shows this address. The
    // page is only loaded again when the address differs.
    const QString wanted = normalizedHelpPage(page);
    const QUrl url = helpWindowUrl(m_file, wanted, fragment);
    m_page = wanted;
    selectInContents(wanted);
    if (m_view->url() == url)
        return;
    m_view->setUrl(url);
}

void FormHelp::urlChanged(const QUrl& url)
{
    // Addresses that are not served help pages leave m_page and the selection unchanged.
    const auto address = servedHelpAddress(url);
    if (!address || address->page.isEmpty())
        return;
    m_page = address->page;
    selectInContents(m_page);
}

void FormHelp::selectInContents(const QString& page)
{
    // Walks the whole tree; page names compare without regard to case. The first match wins, and
    // no match leaves the selection as it was.
    QTreeWidgetItemIterator it(m_contents);
    for (; *it; ++it) {
        if ((*it)->data(0, kPageRole).toString().compare(page, Qt::CaseInsensitive) == 0) {
            m_contents->setCurrentItem(*it);
            return;
        }
    }
}

void FormHelp::Rechercher()
{
    if (!m_book)
        return;
    // If the archive cannot be reopened, the search is still created, without pages, and is not
    // rebuilt until another file is opened.
    if (!m_search) {
        const auto archive = ChmArchive::open(m_file);
        m_search.emplace();
        if (archive)
            m_search->addPages(*archive, m_book->pages());
    }
    m_results->clear();
    const QList<HelpSearch::Found> found = m_search->search(m_searchBox->text());
    for (const HelpSearch::Found& page : found)
        m_results->addItem(pageItem(page.title, page.page));
    // The first result is preselected so Afficher works at once.
    if (!found.isEmpty())
        m_results->setCurrentRow(0);
    // Three results read "3 rubriques trouvées :".
    m_found->setText(found.isEmpty() ? QStringLiteral("Aucune rubrique trouvée.")
                     : found.size() == 1
                         ? QStringLiteral("1 rubrique trouvée :")
                         : QStringLiteral("%1 rubriques trouvées :").arg(found.size()));
}

void FormHelp::Imprimer()
{
    // One printing at a time: the engine keeps the printer until it has finished.
    if (m_printer)
        return;
    // If the dialog is refused, the printer is freed on return.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), this);
    dialog.setWindowTitle(QStringLiteral("Imprimer la page d'aide"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    imprimerSur(std::move(printer));
}

void FormHelp::imprimerSur(std::unique_ptr<QPrinter> printer)
{
    // Also guards direct callers: a printer passed in during a printing is dropped.
    if (m_printer)
        return;
    m_printer = std::move(printer);
    m_view->print(m_printer.get());
}

void FormHelp::closeHelp()
{
    // A page being printed is not cut short: the window goes when the printing ends.
    if (m_printer) {
        // Deletion then happens in the printFinished handler set up in buildView.
        m_closeAfterPrinting = true;
        hide();
        return;
    }
    // The object is gone after this; the QPointer that HelpWindows holds becomes null.
    delete this;
}

QString FormHelp::outsideLinkQuestion(const QUrl& url)
{
    return QStringLiteral("Ce lien mène hors de l'aide, sur Internet :\r\n") +
           url.toDisplayString() +
           QStringLiteral("\r\n\r\nVoulez-vous l'ouvrir dans le navigateur du bureau ?");
}

void FormHelp::lienExterieur(const QUrl& url)
{
    // Lowered so that "HTTP" also counts.
    const QString scheme = url.scheme().toLower();
    // Only web addresses go to the desktop; a file or a program is never started from here.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    // The default answer is No, so Enter does not open the link.
    if (m_dialogs.question(outsideLinkQuestion(url), DialogButtons::YesNo, DialogAnswer::No,
                           QStringLiteral("Aide de KEO")) == DialogAnswer::Yes)
        QDesktopServices::openUrl(url);
}

void FormHelp::closeEvent(QCloseEvent* event)
{
    // Kept for the next F1, which then shows at once.
    hide();
    event->ignore();
}

} // namespace keo
