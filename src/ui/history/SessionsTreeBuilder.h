#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace keo {

class ElementWithCopies;
class Histo;
class PageVue;
class Recherche;
class Session;
class Site;

// The address of a node of the sessions tree: positions in the history's collections, 0 when
// absent.
struct NodeAddress
{
    int session = 0;
    int search = 0;
    int site = 0;
    int page = 0;
    bool operator==(const NodeAddress& other) const
    {
        return session == other.session && search == other.search && site == other.site &&
               page == other.page;
    }
};

// "sess3rech2site1page4" back to its four numbers.
NodeAddress ParseNodeKey(const QString& key);

// The elements a node stands for, those absent or gone null.
struct NodeElements
{
    NodeAddress address;
    Session* session = nullptr;
    Recherche* search = nullptr;
    Site* site = nullptr;
    PageVue* page = nullptr;
};

// The content of the history viewer's sessions tree: one node per session, search, site and
// page of the analysed history, keyed "sess3rech2site1page4". It is built from the model, or
// by the signals of the analysis, and then follows the history's signals, so that a
// navigation shows at once. The widget only shows the nodes made here.
class SessionsTreeBuilder : public QObject
{
    Q_OBJECT

public:
    explicit SessionsTreeBuilder(QTreeWidget& tree);
    ~SessionsTreeBuilder() override;

    // From now on the tree follows that history. `modeProf`: durations and visits in the texts.
    void Follow(Histo* histo, bool modeProf);
    // Empties the tree and puts back its root.
    void Reset();
    // The whole tree of the history followed, its empty sessions left out but the last,
    // collapsed to its last branch.
    void Build();

    QTreeWidgetItem* Root() const { return m_root; }
    // nullptr when the tree has no node of that key.
    QTreeWidgetItem* Node(const QString& key) const;
    // Read again from the key at each use: the history may have been analysed again since.
    NodeElements Elements(const QString& key) const;
    // The node and its descendants; never the root.
    void RemoveNode(QTreeWidgetItem* node);

    // Closes sessions and searches, opens the sites holding marked pages.
    void ShowMarkedSites();
    // The first search or page, in display order, owning a copy of that name; nullptr when
    // none does.
    QTreeWidgetItem* CopyOwner(const QString& name) const;

private:
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text);
    void buildFromModel();
    void buildSearch(QTreeWidgetItem* sessionNode, const Session& session, Recherche& search);
    void buildSite(QTreeWidgetItem* searchNode, const QString& searchKey, Site& site);
    void addPage(QTreeWidgetItem* siteNode, const QString& siteKey, PageVue& page);
    void removeEmptySessions();
    void refreshSearch(Session* session, Recherche* search);
    void refreshSiteAndPage(Session* session, Recherche* search, Site* site, PageVue* page);

    // The history's signals.
    void addSession(Session* session);
    void refreshSession(Session* session);
    void addSearch(const QString& sessionKey, const QString& searchKey);
    void refreshSearchAndCopies(Session* session, Recherche* search);
    void addSite(const QString& sessionKey, const QString& searchKey, const QString& siteKey);
    void refreshSite(Session* session, Recherche* search, Site* site, bool newPage);

    QTreeWidget& m_tree;
    QPointer<Histo> m_histo; // owned by the user
    bool m_modeProf = false;
    QTreeWidgetItem* m_root = nullptr;
    // Node keys compare without regard to case, as the collections' keys do.
    QHash<QString, QTreeWidgetItem*> m_nodes;
};

} // namespace keo
