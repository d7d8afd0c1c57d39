/*
 * Mirrors a Histo's sessions, searches, sites and pages in a QTreeWidget, one item per element.
 * Each item's key is the concatenation of its ancestors' keys and its own, and m_nodes indexes the
 * items by that key in lowercase. Build either walks an analysed model or calls
 * AnalyseHistoComplet, whose signals reach the slots that Follow connected, so Follow must run
 * before Build. After that, the same slots add nodes and refresh their text, bold and colours as
 * the history changes. Every slot looks its node up first and does nothing on a miss, so signals
 * about removed or never-shown elements leave the tree as it is.
 */
#include "SessionsTreeBuilder.h"

#include "TreeNodes.h"
#include "core/history/Histo.h"
#include "core/history/SessionsTreeText.h"
#include "core/history/listes.h"

#include <QRegularExpression>
#include <QTreeWidget>
#include <functional>

namespace keo {
namespace {

// Already lowercase, so the lowercased lookups of Node and RemoveNode find the root under it.
const QString kRootKey = QStringLiteral("root");
// Marked nodes get this text on kMarkedBackground; colourNode falls back to black on white for the
// others.
const QColor kMarkedText(0, 0, 159);
const QColor kMarkedBackground(224, 239, 239);

int numberAfter(const QString& key, const QString& part)
{
    // The part followed by a run of digits, matched in any case. For "sess3rech2site1page4" and
    // "site", the capture is "1".
    const QRegularExpression re(part + QStringLiteral("(\\d+)"),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = re.match(key);
    // An absent part gives 0, as does a digit run too long for int, because toInt fails on it.
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

void colourNode(QTreeWidgetItem* node, bool marked)
{
    node->setForeground(0, marked ? kMarkedText : QColor(Qt::black));
    node->setBackground(0, marked ? kMarkedBackground : QColor(Qt::white));
}

void setNodeBold(QTreeWidgetItem* node, bool bold)
{
    // The item's own font is modified rather than a new one, so family and size are kept and only
    // the weight changes.
    QFont font = node->font(0);
    font.setBold(bold);
    node->setFont(0, font);
}

bool isNodeBold(const QTreeWidgetItem* node)
{
    return node->font(0).bold();
}

void showPage(QTreeWidgetItem* pageNode, const PageVue& page, bool modeProf)
{
    // The text depends on modeProf, so a page shown before a mode change keeps its old text until
    // it is shown again.
    pageNode->setText(0, sessionstreetext::PageText(page, modeProf));
    setNodeBold(pageNode, sessionstreetext::IsPageBold(page));
    // A copy lost, or never made: the pupil knows before he asks for it.
    pageNode->setToolTip(0,
                         page.copyUnavailable() ? QStringLiteral("copie indisponible") : QString());
}

bool ownsCopy(const ElementWithCopies& element, const QString& name)
{
    // With 0 or 1 local copies, the name is compared with HTMLlocal alone. From 2 copies on, it
    // must be among the identifiers of ListeFichiersLocaux.
    return element.NombreCopiesLocales < 2
               ? element.HTMLlocal == name
               : listes::Identifiers(element.ListeFichiersLocaux).contains(name);
}

} // namespace

NodeAddress ParseNodeKey(const QString& key)
{
    // Each part is read on its own, so their order in the key does not matter and a missing part
    // reads 0. A search key "sess3rech2" gives {3, 2, 0, 0}.
    return {numberAfter(key, QStringLiteral("sess")), numberAfter(key, QStringLiteral("rech")),
            numberAfter(key, QStringLiteral("site")), numberAfter(key, QStringLiteral("page"))};
}

SessionsTreeBuilder::SessionsTreeBuilder(QTreeWidget& tree) : m_tree(tree) {}

SessionsTreeBuilder::~SessionsTreeBuilder() = default;

void SessionsTreeBuilder::Follow(Histo* histo, bool modeProf)
{
    // The mode is stored even when the history is unchanged. Nodes already shown keep their texts
    // until the next Build or refresh.
    m_modeProf = modeProf;
    // Connecting the same history again would deliver each of its signals twice.
    if (m_histo == histo)
        return;
    if (m_histo)
        disconnect(m_histo, nullptr, this, nullptr);
    m_histo = histo;
    // With no history, Build leaves only the root and Elements returns null elements.
    if (!histo)
        return;
    connect(histo, &Histo::NouvSess, this, &SessionsTreeBuilder::addSession);
    connect(histo, &Histo::MajSess, this, &SessionsTreeBuilder::refreshSession);
    connect(histo, &Histo::NouvRech, this, &SessionsTreeBuilder::addSearch);
    connect(histo, &Histo::MajRech, this, &SessionsTreeBuilder::refreshSearch);
    connect(histo, &Histo::MajRechCopies, this, &SessionsTreeBuilder::refreshSearchAndCopies);
    connect(histo, &Histo::NouvSite, this, &SessionsTreeBuilder::addSite);
    connect(histo, &Histo::MajSite, this, &SessionsTreeBuilder::refreshSite);
    connect(histo, &Histo::PageMarked, this, &SessionsTreeBuilder::refreshSiteAndPage);
}

void SessionsTreeBuilder::Reset()
{
    m_tree.clear();
    m_nodes.clear();
    // The root is the only top-level item, and every session node hangs under it.
    m_root = new QTreeWidgetItem(&m_tree, QStringList(QStringLiteral("Sessions")));
    m_root->setData(0, treenodes::KeyRole, kRootKey);
    m_nodes.insert(kRootKey, m_root);
}

void SessionsTreeBuilder::Build()
{
    Reset();
    if (!m_histo)
        return;
    if (m_histo->Analyzed)
        buildFromModel();
    else
        m_histo->AnalyseHistoComplet(); // its signals build the tree
    // Runs after either path, once every session has its node.
    removeEmptySessions();
    treenodes::CollapseToLastBranch(m_tree, m_root);
}

QTreeWidgetItem* SessionsTreeBuilder::Node(const QString& key) const
{
    // Keys are lowercased on the way in and on lookup, so "SESS3" and "sess3" find the same node.
    return m_nodes.value(key.toLower(), nullptr);
}

NodeElements SessionsTreeBuilder::Elements(const QString& key) const
{
    NodeElements e;
    e.address = ParseNodeKey(key);
    // An empty key still returns the parsed address, all zeros, with every element null.
    if (!m_histo || key.isEmpty())
        return e;
    // Each level is looked up only when its parent was found, so a stale key stops at the first
    // missing level.
    e.session = m_histo->SessionsColl.Item(e.address.session);
    e.search = e.session ? e.session->ItemSearch(e.address.search) : nullptr;
    e.site = e.search ? e.search->ItemSite(e.address.site) : nullptr;
    e.page = e.site ? e.site->ItemPage(e.address.page) : nullptr;
    return e;
}

QTreeWidgetItem* SessionsTreeBuilder::addNode(QTreeWidgetItem* parent, const QString& key,
                                              const QString& text)
{
    // A key already shown is a node the history announces again: it keeps its place.
    if (QTreeWidgetItem* existing = Node(key))
        return existing;
    // The node is appended as its parent's last child, so display order is the order in which
    // nodes are added.
    auto* node = new QTreeWidgetItem(parent, QStringList(text));
    // The item keeps the key in its original case, while the map holds it lowercased.
    node->setData(0, treenodes::KeyRole, key);
    // A new node starts unmarked; the builders colour it afterwards.
    colourNode(node, false);
    m_nodes.insert(key.toLower(), node);
    return node;
}

void SessionsTreeBuilder::RemoveNode(QTreeWidgetItem* node)
{
    // Removing the root would leave m_root dangling and make the next addNode fail.
    if (!node || node == m_root)
        return;
    // A std::function lets the lambda call itself; the keys are forgotten before the delete, so
    // m_nodes never holds a deleted item.
    const std::function<void(QTreeWidgetItem*)> forget = [&](QTreeWidgetItem* item) {
        m_nodes.remove(treenodes::KeyOf(item).toLower());
        for (int i = 0; i < item->childCount(); ++i)
            forget(item->child(i));
    };
    forget(node);
    // Deleting a QTreeWidgetItem takes it out of its parent and deletes its children.
    delete node;
}

void SessionsTreeBuilder::buildFromModel()
{
    for (const auto& session : m_histo->SessionsColl) {
        QTreeWidgetItem* sessionNode =
            addNode(m_root, session->Cle, sessionstreetext::SessionText(*session));
        for (const auto& search : session->Searches())
            buildSearch(sessionNode, *session, *search);
    }
}

void SessionsTreeBuilder::buildSearch(QTreeWidgetItem* sessionNode, const Session& session,
                                      Recherche& search)
{
    // The search node's key is the session's key followed by the search's, which is also how the
    // signal slots rebuild it.
    const QString searchKey = session.Cle + search.Cle;
    QTreeWidgetItem* searchNode =
        addNode(sessionNode, searchKey, QStringLiteral("nouvelle recherche "));
    searchNode->setText(0, sessionstreetext::SearchText(search, m_modeProf));
    setNodeBold(searchNode, sessionstreetext::IsSearchBold(search));
    for (const auto& site : search.Sites()) {
        // Deleted sites get no node, so later refreshes for them find nothing and return.
        if (!site->Suppr)
            buildSite(searchNode, searchKey, *site);
    }
}

void SessionsTreeBuilder::buildSite(QTreeWidgetItem* searchNode, const QString& searchKey,
                                    Site& site)
{
    const QString siteKey = searchKey + site.Cle;
    QTreeWidgetItem* siteNode = addNode(searchNode, siteKey, QStringLiteral("site"));
    siteNode->setText(0, sessionstreetext::SiteText(site, m_modeProf));
    bool bold = false;
    for (const auto& page : site.Pages()) {
        if (page->Suppr)
            continue;
        addPage(siteNode, siteKey, *page);
        // Writes to the model: any shown page that is marked marks its site. The flag is only ever
        // raised here.
        if (page->Marque())
            site.Marque = true;
        // The site is bold when at least one of its shown pages is bold.
        bold = bold || sessionstreetext::IsPageBold(*page);
    }
    setNodeBold(siteNode, bold);
    colourNode(siteNode, site.Marque);
}

void SessionsTreeBuilder::addPage(QTreeWidgetItem* siteNode, const QString& siteKey, PageVue& page)
{
    // Created with no text; showPage fills in the text, the bold and the tooltip.
    QTreeWidgetItem* pageNode = addNode(siteNode, siteKey + page.Cle, QString());
    showPage(pageNode, page, m_modeProf);
    colourNode(pageNode, page.Marque());
}

void SessionsTreeBuilder::removeEmptySessions()
{
    const QStringList empty = listes::Identifiers(m_histo->ListeIndexSessionsVides());
    // Empty sessions are keyed "sess" plus their number. A number with no node gives nullptr,
    // which RemoveNode ignores.
    for (const QString& number : empty)
        RemoveNode(Node(QStringLiteral("sess") + number));
}

void SessionsTreeBuilder::ShowMarkedSites()
{
    // Walks three levels: sessions, their searches and their sites. Pages are left as they are.
    for (int i = 0; i < m_root->childCount(); ++i) {
        QTreeWidgetItem* sessionNode = m_root->child(i);
        sessionNode->setExpanded(false);
        for (int j = 0; j < sessionNode->childCount(); ++j) {
            QTreeWidgetItem* searchNode = sessionNode->child(j);
            searchNode->setExpanded(false);
            for (int k = 0; k < searchNode->childCount(); ++k) {
                QTreeWidgetItem* siteNode = searchNode->child(k);
                // The marked flag is read from the model through the site node's key, not from the
                // node's colour.
                const NodeElements e = Elements(treenodes::KeyOf(siteNode));
                const bool marked = e.site && e.site->Marque;
                siteNode->setExpanded(marked);
                if (marked) {
                    sessionNode->setExpanded(true);
                    searchNode->setExpanded(true);
                    // Each marked site is scrolled to in turn, so the last marked site in display
                    // order is the one left in view.
                    m_tree.scrollToItem(siteNode);
                }
            }
        }
    }
}

QTreeWidgetItem* SessionsTreeBuilder::CopyOwner(const QString& name) const
{
    for (int i = 0; i < m_root->childCount(); ++i) {
        QTreeWidgetItem* sessionNode = m_root->child(i);
        for (int j = 0; j < sessionNode->childCount(); ++j) {
            QTreeWidgetItem* searchNode = sessionNode->child(j);
            // A search key parses with site and page at 0, so only the search is resolved. The
            // search is checked before the pages of its sites.
            const NodeElements s = Elements(treenodes::KeyOf(searchNode));
            if (s.search && ownsCopy(*s.search, name))
                return searchNode;
            for (int k = 0; k < searchNode->childCount(); ++k) {
                QTreeWidgetItem* siteNode = searchNode->child(k);
                for (int p = 0; p < siteNode->childCount(); ++p) {
                    QTreeWidgetItem* pageNode = siteNode->child(p);
                    const NodeElements e = Elements(treenodes::KeyOf(pageNode));
                    if (e.page && ownsCopy(*e.page, name))
                        return pageNode;
                }
            }
        }
    }
    return nullptr;
}

void SessionsTreeBuilder::refreshSearch(Session* session, Recherche* search)
{
    // No node means the search was never shown or was removed, for example with an empty session.
    QTreeWidgetItem* node = Node(session->Cle + search->Cle);
    if (!node)
        return;
    node->setText(0, sessionstreetext::SearchText(*search, m_modeProf));
    setNodeBold(node, sessionstreetext::IsSearchBold(*search));
}

void SessionsTreeBuilder::refreshSiteAndPage(Session* session, Recherche* search, Site* site,
                                             PageVue* page)
{
    const QString siteKey = session->Cle + search->Cle + site->Cle;
    QTreeWidgetItem* siteNode = Node(siteKey);
    if (!siteNode)
        return; // deleted in this display
    siteNode->setText(0, sessionstreetext::SiteText(*site, m_modeProf));
    // The site's bold first follows its own local copy; it is raised below when the refreshed page
    // is bold.
    setNodeBold(siteNode, site->CopieLocale);
    if (page && !page->Suppr) {
        // m_histo is a QPointer, so it reads null once the history has been destroyed. The test
        // runs before showPage, so the page is shown after it.
        if (m_histo)
            page->TesteExistenceFichiersLocaux(m_histo->CopiesLocales());
        if (QTreeWidgetItem* pageNode = Node(siteKey + page->Cle)) {
            showPage(pageNode, *page, m_modeProf);
            colourNode(pageNode, page->Marque());
            // The site becomes bold if this page is bold, but never loses a bold another page gave
            // it.
            if (isNodeBold(pageNode))
                setNodeBold(siteNode, true);
        }
        // As in buildSite, a marked page only ever raises its site's flag.
        if (page->Marque())
            site->Marque = true;
    }
    colourNode(siteNode, site->Marque);
}

void SessionsTreeBuilder::addSession(Session* session)
{
    // A session announced again keeps its node and its text.
    addNode(m_root, session->Cle, sessionstreetext::SessionText(*session));
}

void SessionsTreeBuilder::refreshSession(Session* session)
{
    if (QTreeWidgetItem* node = Node(session->Cle))
        node->setText(0, sessionstreetext::SessionText(*session));
}

void SessionsTreeBuilder::addSearch(const QString& sessionKey, const QString& searchKey)
{
    // A search whose session has no node is not shown.
    if (QTreeWidgetItem* sessionNode = Node(sessionKey))
        addNode(sessionNode, sessionKey + searchKey, QStringLiteral("nouvelle recherche "));
}

void SessionsTreeBuilder::refreshSearchAndCopies(Session* session, Recherche* search)
{
    refreshSearch(session, search);
    // Sites with no node, which were deleted or never shown, are skipped. The pages of shown sites
    // are matched by key, so deleted pages, which have no node, are skipped too.
    for (const auto& site : search->Sites()) {
        const QString siteKey = session->Cle + search->Cle + site->Cle;
        QTreeWidgetItem* siteNode = Node(siteKey);
        if (!siteNode)
            continue;
        siteNode->setText(0, sessionstreetext::SiteText(*site, m_modeProf));
        setNodeBold(siteNode, site->CopieLocale);
        for (const auto& page : site->Pages()) {
            if (QTreeWidgetItem* pageNode = Node(siteKey + page->Cle))
                showPage(pageNode, *page, m_modeProf);
        }
    }
}

void SessionsTreeBuilder::addSite(const QString& sessionKey, const QString& searchKey,
                                  const QString& siteKey)
{
    // Starts as a placeholder; refreshSite sets the site's real text.
    if (QTreeWidgetItem* searchNode = Node(sessionKey + searchKey))
        addNode(searchNode, sessionKey + searchKey + siteKey, QStringLiteral("nouveau site "));
}

void SessionsTreeBuilder::refreshSite(Session* session, Recherche* search, Site* site, bool newPage)
{
    // Without a new page, the site's last page viewed is refreshed.
    PageVue* page = site->DerPageVue;
    if (newPage) {
        // The page at position CountPage() is taken as the newest one. The page key is built from
        // the key stored on the site node, so it keeps that key's case.
        page = site->ItemPage(site->CountPage());
        QTreeWidgetItem* siteNode = Node(session->Cle + search->Cle + site->Cle);
        if (page && siteNode && !page->Suppr)
            addNode(siteNode, treenodes::KeyOf(siteNode) + page->Cle, QString());
    }
    // Runs even when no node was added, so the site's text and colour are refreshed in every case.
    refreshSiteAndPage(session, search, site, page);
}

} // namespace keo
