// The clicks in the three views, the toolbar and the context menu: copies shown, marks and
// deletions.
#include "HistoryCtl2.h"
#include "core/base/AppSettings.h"
#include "core/base/Dialogs.h"
#include "core/base/TextFile.h"
#include "core/history/Histo.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>
#include <QTreeWidget>

namespace keo {
namespace {

// The two search names that clickSearch ignores, and that deleteSite accepts as a parent node to
// remove along with its last site.
bool isPseudoSearch(const QString& text)
{
    return text == QStringLiteral("Consultation directe") ||
           text == QStringLiteral("Consultation locale");
}

// Appends the Ident of each request line of the page, each followed by CRLF, so a deletion hands
// the history one text for all of them.
void addIdents(const PageVue& page, QString& idents)
{
    for (const auto& line : page.ReqSiteColl)
        idents += line->Ident + kCrLf;
}

} // namespace

void HistoryCtl2::buildToolbar()
{
    m_toolbar = new QToolBar(this);
    // The keys name the buttons; the pupil reads their captions.
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_affMarquesButton = m_toolbar->addAction(QStringLiteral("Pages marquées"));
    m_affMarquesButton->setObjectName(QStringLiteral("AffMarques"));
    m_affMarquesButton->setToolTip(QStringLiteral("Afficher les pages marquées"));
    m_affCopieButton = m_toolbar->addAction(QStringLiteral("Copie suivante"));
    m_affCopieButton->setObjectName(QStringLiteral("AffCopie"));
    m_affCopieButton->setToolTip(QStringLiteral("Afficher la copie suivante quand elle existe"));
    // Hidden until Init shows it, when NavLocale is set.
    m_affCopieButton->setVisible(false);
    connect(m_affMarquesButton, &QAction::triggered, this, &HistoryCtl2::AffMarques);
    connect(m_affCopieButton, &QAction::triggered, this, &HistoryCtl2::AffCopie);
}

void HistoryCtl2::buildContextMenu()
{
    m_menu = new QMenu(this);
    m_menuShowLocal = m_menu->addAction(QStringLiteral("Afficher le document local"));
    // Hidden in the menu; if triggered, it replays m_lastCopy.
    m_menuShowLocal->setVisible(false);
    m_menuShowRemote = m_menu->addAction(QStringLiteral("Afficher le document distant"));
    m_menuToggleMark = m_menu->addAction(QStringLiteral("Marquer/Démarquer"));
    m_menuDelete = m_menu->addAction(QStringLiteral("Supprimer"));
    connect(m_menuShowLocal, &QAction::triggered, this, &HistoryCtl2::menuShowLocal);
    connect(m_menuShowRemote, &QAction::triggered, this, &HistoryCtl2::menuShowRemote);
    connect(m_menuToggleMark, &QAction::triggered, this, &HistoryCtl2::menuToggleMark);
    connect(m_menuDelete, &QAction::triggered, this, &HistoryCtl2::menuDelete);
}

void HistoryCtl2::connectClicks()
{
    // A right click then emits customContextMenuRequested with its position, which itemAt maps to
    // a node; a right click on empty space does nothing.
    m_sessionsTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_sessionsTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { ClickSessionsTree(node, Qt::LeftButton); });
    connect(m_sessionsTree, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) {
                if (QTreeWidgetItem* node = m_sessionsTree->itemAt(pos))
                    ClickSessionsTree(node, Qt::RightButton);
            });
    // The simple tree and the list handle left clicks only: no menu opens from them.
    connect(m_simpleTree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { ClickSimpleTree(node); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        ClickChronologicalList(m_list->row(item), Qt::LeftButton);
    });
}

void HistoryCtl2::showCopy(const QString& name)
{
    // An empty name or no history gives an empty path. A non-empty name that finds no path raises
    // CopyUnavailable. In both empty cases nothing is replayed and m_lastCopy keeps its value.
    const QString path = m_histo && !name.isEmpty() ? m_histo->CopiesLocales()(name) : QString();
    if (path.isEmpty() && !name.isEmpty())
        Q_EMIT CopyUnavailable();
    if (path.isEmpty())
        return;
    // Kept for the menu's local-document entry.
    m_lastCopy = path;
    Q_EMIT ReplayURL(path);
}

void HistoryCtl2::showCopies(const ElementWithCopies& element)
{
    // When the element says its copy is unavailable, only CopyUnavailable is emitted and no name
    // is tried.
    if (element.copyUnavailable()) {
        Q_EMIT CopyUnavailable();
        return;
    }
    // With zero or one copy the single HTMLlocal name is shown. With two or more, the name list is
    // kept and the cycle starts again, so AffCopie can step through the same names.
    if (element.NombreCopiesLocales < 2) {
        showCopy(element.HTMLlocal);
        return;
    }
    m_cycledCopies = element.ListeFichiersLocaux;
    showCopy(m_cycle.Suivant(m_cycledCopies, true));
}

void HistoryCtl2::lookUpCopiesAgain(PageVue& page)
{
    // A page's copy is written after its line was read: a viewer built in between would
    // otherwise never replay it.
    if (m_histo)
        page.TesteExistenceFichiersLocaux(m_histo->CopiesLocales());
}

void HistoryCtl2::ClickSessionsTree(QTreeWidgetItem* node, Qt::MouseButton button)
{
    if (!node)
        return;
    // Key and cycle are reset on every click, even a left click ignored without NavLocale, so
    // AffCopie no longer cycles the previous element's copies.
    m_selectedKey = NodeKey(node);
    m_cycledCopies.clear();
    const bool left = button == Qt::LeftButton;
    // Without NavLocale a left click opens nothing; a right click still opens the menu.
    if (left && !NavLocale)
        return;
    const NodeElements e = m_sessions->Elements(m_selectedKey);
    // A page address wins over its site and a site over its search, so the deepest element of the
    // node is the one acted on.
    if (e.address.page != 0)
        clickPage(e.page, left);
    else if (e.address.site != 0)
        clickSite(e.site, left);
    else if (e.address.search != 0)
        clickSearch(e.search, left);
}

void HistoryCtl2::clickPage(PageVue* page, bool left)
{
    if (!page)
        return;
    if (left) {
        // Copies are looked up again just before showing, since one may have been written after
        // the tree was built.
        lookUpCopiesAgain(*page);
        showCopies(*page);
    } else {
        openMenu(page->URL, true, true);
    }
}

void HistoryCtl2::clickSite(Site* site, bool left)
{
    // A site stands for its page at index 1; a missing site or page does nothing.
    PageVue* first = site ? site->ItemPage(1) : nullptr;
    if (!first)
        return;
    if (left) {
        lookUpCopiesAgain(*first);
        if (first->copyUnavailable())
            Q_EMIT CopyUnavailable();
        else
            showCopy(first->HTMLlocal);
    } else {
        // A site's menu allows deletion but not marking, a page's allows both and a search's
        // neither.
        openMenu(first->URL, false, true);
    }
}

void HistoryCtl2::clickSearch(Recherche* search, bool left)
{
    // Pseudo searches get neither a copy nor a menu.
    if (!search || isPseudoSearch(search->NomMoteur))
        return;
    if (left) {
        showCopies(*search);
    } else {
        const RequeteMoteur* last = search->DerRech();
        // The menu of a search without a last request holds an empty address.
        openMenu(last ? last->URL : QString(), false, false);
    }
}

void HistoryCtl2::openMenu(const QString& address, bool mark, bool remove)
{
    // The menu actions run later, on m_menuAddress and on the m_selectedKey set by the same click.
    m_menuAddress = address;
    m_menuToggleMark->setEnabled(mark);
    m_menuDelete->setEnabled(remove);
    m_menu->popup(QCursor::pos());
}

void HistoryCtl2::menuShowRemote()
{
    // Emitted in this order; the host keeps the address from ReplayURL until the NavURLdistant for
    // the same page.
    Q_EMIT ReplayURL(m_menuAddress);
    Q_EMIT NavURLdistant(m_menuAddress);
}

void HistoryCtl2::menuShowLocal()
{
    // The last copy path shown; empty when none has been shown yet.
    Q_EMIT ReplayURL(m_lastCopy);
}

void HistoryCtl2::menuToggleMark()
{
    // Acts on the node of the last click, not on whatever node is current when the entry is
    // chosen.
    const NodeElements e = m_sessions->Elements(m_selectedKey);
    if (!e.page || !m_histo)
        return;
    // The history saves the marks and tells the tree, which recolours the page and its site.
    m_histo->BasculeMarquePage(e.session, e.search, e.site, e.page);
}

void HistoryCtl2::menuDelete()
{
    QTreeWidgetItem* node = m_sessions->Node(m_selectedKey);
    const NodeElements e = m_sessions->Elements(m_selectedKey);
    // Nothing is deleted without a node, a history and a site, nor when the key names a page that
    // cannot be found.
    if (!node || !m_histo || !e.site || (e.address.page != 0 && !e.page))
        return;
    const QString question =
        e.page ? QStringLiteral("Supprimer la page ") + node->text(0) + QStringLiteral(" ?")
               : QStringLiteral("Supprimer le site ") + node->text(0) + QStringLiteral(" ?");
    // Only an explicit Yes deletes; No is the default, and Cancel keeps everything too.
    if (m_dialogs.question(question, DialogButtons::YesNoCancel, DialogAnswer::No,
                           QStringLiteral("Supprimer")) != DialogAnswer::Yes)
        return;
    // Cleared before the node goes, so a later menu action finds no element under the key of a
    // removed node.
    m_selectedKey.clear();
    if (e.page)
        deletePage(node, *e.site, *e.page);
    else
        deleteSite(node, *e.site);
}

void HistoryCtl2::deletePage(QTreeWidgetItem* pageNode, Site& site, PageVue& page)
{
    // When the page is its site's only one, the site is flagged as deleted too.
    page.Suppr = true;
    if (site.CountPage() == 1)
        site.Suppr = true;
    QString idents;
    addIdents(page, idents);
    m_histo->AjouteListeIdentSup(idents);
    QTreeWidgetItem* siteNode = pageNode->parent();
    // A site node holding only this page goes whole through deleteSite, and its pseudo-search
    // parent with it when that was its only site; with three page nodes only this one is removed.
    if (siteNode && siteNode->childCount() == 1)
        deleteSite(siteNode, site);
    else
        m_sessions->RemoveNode(pageNode);
}

void HistoryCtl2::deleteSite(QTreeWidgetItem* siteNode, Site& site)
{
    site.Suppr = true;
    QString idents;
    // Every page of the site is flagged and adds its identifiers to the text sent to the history.
    for (const auto& page : site.Pages()) {
        page->Suppr = true;
        addIdents(*page, idents);
    }
    m_histo->AjouteListeIdentSup(idents);
    QTreeWidgetItem* searchNode = siteNode->parent();
    // A pseudo-search node whose only child is this site is removed with it; any other parent
    // keeps its place.
    if (searchNode && searchNode->childCount() == 1 && isPseudoSearch(searchNode->text(0)))
        m_sessions->RemoveNode(searchNode);
    else
        m_sessions->RemoveNode(siteNode);
}

void HistoryCtl2::AffMarques()
{
    m_sessions->ShowMarkedSites();
}

void HistoryCtl2::AffCopie()
{
    // Set only by a click on an element with two or more copies; otherwise the button does
    // nothing.
    if (m_cycledCopies.isEmpty())
        return;
    // An empty name marks the end of the names, and the cycle starts again from the first.
    QString name = m_cycle.Suivant(m_cycledCopies, false);
    if (name.isEmpty())
        name = m_cycle.Suivant(m_cycledCopies, true);
    showCopy(name);
}

void HistoryCtl2::ClickSimpleTree(QTreeWidgetItem* node)
{
    // Node lines start at 1; the root and a null node give 0 and do nothing here.
    const int position = NodeLine(node);
    if (!m_histo || position < 1 || position > m_histo->Count())
        return;
    const HistoLine& line = m_histo->Item(position);
    QString address;
    QString name;
    if (const auto* site = std::get_if<RequeteSite>(&line)) {
        address = site->URL;
        name = site->FichierHTMLLocal;
    } else if (const auto* engine = std::get_if<RequeteMoteur>(&line)) {
        address = engine->URL;
        name = engine->FichierHTMLLocal;
    } else {
        return; // a session line
    }
    // With ReloadPage set and CachedURL unset, the page address is replayed instead of a copy;
    // NavLocale plays no part in this view.
    if (m_settings.ReloadPage && !CachedURL) {
        Q_EMIT ReplayURL(address);
        return;
    }
    const QString path = name.isEmpty() ? QString() : m_histo->CopiesLocales()(name);
    // No copy name, or no path for it, gives ErrorURL with code 0 and leaves m_lastCopy unchanged.
    if (path.isEmpty()) {
        Q_EMIT ErrorURL(0);
        return;
    }
    m_lastCopy = path;
    Q_EMIT ReplayURL(path);
}

void HistoryCtl2::ClickChronologicalList(int row, Qt::MouseButton button)
{
    const int position = row + 1;
    if (button != Qt::LeftButton || !NavLocale || !m_histo || position < 1 ||
        position > m_histo->Count())
        return;
    const HistoLine& line = m_histo->Item(position);
    if (const auto* site = std::get_if<RequeteSite>(&line))
        showCopy(site->FichierHTMLLocal);
    else if (const auto* engine = std::get_if<RequeteMoteur>(&line))
        showCopy(engine->FichierHTMLLocal);
}

bool HistoryCtl2::AfficheCopieLocaleDansArbreSessions(const QString& name)
{
    // An empty name would match every element without a copy.
    if (name.isEmpty() || !m_histo)
        return false;
    QTreeWidgetItem* owner = m_sessions->CopyOwner(name);
    if (!owner)
        return false;
    // scrollToItem opens the collapsed parents, so the owner is in sight when it becomes current.
    m_sessionsTree->scrollToItem(owner);
    m_sessionsTree->setCurrentItem(owner);
    // Returns true once the owner is found, even when showCopy finds no file and emits
    // CopyUnavailable.
    showCopy(name);
    return true;
}

void HistoryCtl2::CloseCtl()
{
    // Before the host closes, the last session's copies are checked again; processEvents then runs
    // the pending events before returning.
    if (m_histo)
        m_histo->VerifieCopiesLocalesDerniereSession();
    QCoreApplication::processEvents();
}

} // namespace keo
