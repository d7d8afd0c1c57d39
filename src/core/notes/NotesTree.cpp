/*
 * Implements the notes model: a tree of owned NotesNode objects under an invisible root, offered
 * to Qt views as a one-column QAbstractItemModel whose indexes carry node pointers. A hash finds
 * each node by its "D"/"E" key. insertNode, removeNode, moveNode, clearTree and replaceDocuments
 * keep that hash, the fragment count and the current key in step, and send the model's begin/end
 * notifications. A click makes a node current and emits FragmentClick, or DocumentClick with the
 * document's listing. Renaming a document, or replacing the documents, starts a 100 ms single-shot
 * timer that re-clicks the current node and emits RootDocsModified.
 */
#include "NotesTree.h"

#include "NotesNode.h"
#include "NotesTreeHost.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>
#include <vector>

namespace keo {

NotesNode::~NotesNode()
{
    // Every descendant is moved into one flat stack. Each node is released only after its own
    // children have been moved out, so its destructor finds its children empty and the depth of
    // nesting costs no stack.
    std::vector<std::unique_ptr<NotesNode>> pending = std::move(children);
    while (!pending.empty()) {
        std::unique_ptr<NotesNode> n = std::move(pending.back());
        pending.pop_back();
        for (auto& child : n->children)
            pending.push_back(std::move(child));
        n->children.clear();
    }
}

NotesTree::NotesTree(ErrorHandler& errors, Dialogs& dialogs, NotesTreeHost& host, QObject* parent)
    : QAbstractItemModel(parent), m_errors(errors), m_dialogs(dialogs), m_host(host),
      m_root(std::make_unique<NotesNode>())
{
    // Restarting the single-shot timer on each change merges a burst of renames within 100 ms into
    // one Timer1_Timer call.
    m_timer.setSingleShot(true);
    m_timer.setInterval(100);
    connect(&m_timer, &QTimer::timeout, this, &NotesTree::Timer1_Timer);
}

NotesTree::~NotesTree() = default;

// --- The model ---

NotesNode* NotesTree::nodeOf(const QModelIndex& index) const
{
    // An invalid index stands for the invisible root, so the top level and the lower levels are
    // served by the same node code.
    return index.isValid() ? static_cast<NotesNode*>(index.internalPointer()) : m_root.get();
}

int NotesTree::rowOf(const NotesNode* node) const
{
    const NotesNode* parent = node->parent;
    if (!parent)
        return 0;
    const auto& siblings = parent->children;
    const int hint = node->rowHint;
    // The cached row is trusted only while that slot still holds this node; otherwise a linear
    // search finds the node and refreshes the cache.
    if (hint >= 0 && hint < static_cast<int>(siblings.size()) && siblings[hint].get() == node)
        return hint;
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [node](const auto& child) { return child.get() == node; });
    node->rowHint = static_cast<int>(found - siblings.begin());
    return node->rowHint;
}

QModelIndex NotesTree::indexOf(const NotesNode* node) const
{
    if (!node || node == m_root.get())
        return QModelIndex();
    return createIndex(rowOf(node), 0, const_cast<NotesNode*>(node));
}

QModelIndex NotesTree::index(int row, int column, const QModelIndex& parent) const
{
    const NotesNode* p = nodeOf(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(p->children.size()))
        return QModelIndex();
    NotesNode* child = p->children[row].get();
    child->rowHint = row;
    return createIndex(row, 0, child);
}

QModelIndex NotesTree::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return QModelIndex();
    return indexOf(nodeOf(child)->parent);
}

int NotesTree::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(nodeOf(parent)->children.size());
}

int NotesTree::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant NotesTree::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const NotesNode* n = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return n->text;
    case KeyRole:
        return n->key;
    case ImageRole:
        return n->image;
    default:
        return QVariant();
    }
}

bool NotesTree::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    // Edits go through Rename, so an empty label is refused with a beep and a renamed document
    // starts the timer.
    return Rename(nodeOf(index)->key, value.toString());
}

Qt::ItemFlags NotesTree::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
    // Root documents, whose parent is the invisible root, cannot be dragged; every node accepts
    // drops.
    if (nodeOf(index)->parent != m_root.get())
        f |= Qt::ItemIsDragEnabled;
    return f;
}

// --- Keys ---

QString NotesTree::GetNewDocumentKey()
{
    // The counters only grow, and clearTree does not reset them: the first document gets "D0", the
    // next "D1".
    return u'D' + QString::number(m_documentCounter++);
}

QString NotesTree::GetNewFragmentKey()
{
    return u'E' + QString::number(m_fragmentCounter++);
}

bool NotesTree::IsDocumentKey(const QString& key)
{
    return key.startsWith(u'D');
}

bool NotesTree::IsFragmentKey(const QString& key)
{
    return key.startsWith(u'E');
}

// --- Nodes by key ---

NotesNode* NotesTree::node(const QString& key) const
{
    // An empty key never matches, not even the invisible root, whose key is empty.
    return key.isEmpty() ? nullptr : m_byKey.value(key, nullptr);
}

QModelIndex NotesTree::indexOfKey(const QString& key) const
{
    return indexOf(node(key));
}

QString NotesTree::keyOf(const QModelIndex& index) const
{
    return index.isValid() ? nodeOf(index)->key : QString();
}

bool NotesTree::contains(const QString& key) const
{
    return node(key) != nullptr;
}

QString NotesTree::text(const QString& key) const
{
    const NotesNode* n = node(key);
    return n ? n->text : QString();
}

int NotesTree::image(const QString& key) const
{
    const NotesNode* n = node(key);
    return n ? n->image : 0;
}

const Fragment* NotesTree::record(const QString& key) const
{
    const NotesNode* n = node(key);
    return n && !n->isDocument() ? &n->record : nullptr;
}

QStringList NotesTree::childKeys(const QString& key) const
{
    const NotesNode* n = key.isEmpty() ? m_root.get() : node(key);
    QStringList keys;
    if (n) {
        for (const auto& child : n->children)
            keys << child->key;
    }
    return keys;
}

QString NotesTree::parentKey(const QString& key) const
{
    const NotesNode* n = node(key);
    return n && n->parent ? n->parent->key : QString();
}

bool NotesTree::isExpanded(const QString& key) const
{
    const NotesNode* n = node(key);
    return n && n->expanded;
}

void NotesTree::setExpanded(const QString& key, bool expanded)
{
    if (NotesNode* n = node(key))
        n->expanded = expanded;
}

int NotesTree::depthOf(const NotesNode* n) const
{
    int depth = 0;
    // The invisible root has depth 0, a root document 1 and its children 2.
    for (const NotesNode* p = n; p && p != m_root.get(); p = p->parent)
        ++depth;
    return depth;
}

// --- Building the tree ---

std::unique_ptr<NotesNode> NotesTree::newDocumentNode(const QString& key, const QString& text)
{
    auto n = std::make_unique<NotesNode>();
    n->key = key;
    n->text = text;
    n->image = DocumentImage;
    return n;
}

std::unique_ptr<NotesNode> NotesTree::newFragmentNode(const QString& key, const Fragment& record)
{
    auto n = std::make_unique<NotesNode>();
    n->key = key;
    n->text = record.FragmentLabel;
    n->image = FragmentImage;
    n->record = record;
    return n;
}

void NotesTree::indexSubtree(NotesNode* top)
{
    visitPreOrder(top, [this](NotesNode* n) {
        // Each node of the subtree is entered by key and each fragment is counted, so recordCount
        // stays equal to the number of fragment nodes.
        m_byKey.insert(n->key, n);
        if (!n->isDocument())
            ++m_recordCount;
        return true;
    });
}

void NotesTree::forgetSubtree(NotesNode* top)
{
    visitPreOrder(top, [this](NotesNode* n) {
        m_byKey.remove(n->key);
        if (!n->isDocument())
            --m_recordCount;
        // Removing the current node leaves no node current, rather than a key that no longer
        // resolves.
        if (n->key == m_selected)
            m_selected.clear();
        return true;
    });
}

NotesNode* NotesTree::insertNode(NotesNode* parent, int row, std::unique_ptr<NotesNode> n)
{
    // An out-of-range row is clamped: row 9 with 3 children appends at row 3.
    row = std::clamp(row, 0, static_cast<int>(parent->children.size()));
    NotesNode* raw = n.get();
    raw->parent = parent;
    raw->rowHint = row;
    beginInsertRows(indexOf(parent), row, row);
    parent->children.insert(parent->children.begin() + row, std::move(n));
    // The subtree is indexed between beginInsertRows and endInsertRows, so its keys resolve before
    // views react to the insertion.
    indexSubtree(raw);
    endInsertRows();
    return raw;
}

void NotesTree::insertAfter(NotesNode* sibling, std::unique_ptr<NotesNode> n)
{
    insertNode(sibling->parent, rowOf(sibling) + 1, std::move(n));
}

void NotesTree::removeNode(NotesNode* n)
{
    NotesNode* parent = n->parent;
    const int row = rowOf(n);
    beginRemoveRows(indexOf(parent), row, row);
    // The keys are forgotten before erase destroys the nodes, so m_byKey never keeps a pointer to
    // a freed node.
    forgetSubtree(n);
    parent->children.erase(parent->children.begin() + row);
    endRemoveRows();
}

void NotesTree::clearTree()
{
    beginResetModel();
    // Assigning a new root releases the whole old tree through the node destructor.
    m_root = std::make_unique<NotesNode>();
    m_byKey.clear();
    m_recordCount = 0;
    m_selected.clear();
    endResetModel();
}

bool NotesTree::moveNode(NotesNode* n, NotesNode* newParent, int row)
{
    NotesNode* oldParent = n->parent;
    const int from = rowOf(n);
    // Dropping a node at its own row, or just below it, leaves it where it is, so nothing is
    // moved.
    if (oldParent == newParent && (row == from || row == from + 1))
        return false;
    // beginMoveRows refuses the moves Qt deems invalid, such as a move into the moved node's own
    // subtree.
    if (!beginMoveRows(indexOf(oldParent), from, from, indexOf(newParent), row))
        return false;
    std::unique_ptr<NotesNode> owned = std::move(oldParent->children[from]);
    oldParent->children.erase(oldParent->children.begin() + from);
    // `row` counted the children before the node left. In the same parent, moving from row 1 to
    // row 4 inserts at 3 after the erase, which ends just before the former row 4.
    if (oldParent == newParent && row > from)
        --row;
    n->parent = newParent;
    n->rowHint = row;
    newParent->children.insert(newParent->children.begin() + row, std::move(owned));
    endMoveRows();
    return true;
}

// --- The nodes themselves ---

void NotesTree::replaceDocuments(std::unique_ptr<NotesNode> top)
{
    beginResetModel();
    m_root = std::move(top);
    m_byKey.clear();
    m_recordCount = 0;
    m_selected.clear();
    // Only the children are indexed, which keeps the root's empty key out of m_byKey.
    for (const auto& root : m_root->children)
        indexSubtree(root.get());
    endResetModel();

    // A text without any document gives the start-up document rather than an empty tree.
    if (m_root->children.empty())
        addStartDocument();
    // After the fallback at least one root exists, so front() has a node to return.
    select(m_root->children.front()->key);
    startRootDocsTimer();
}

QString NotesTree::htmlFolder() const
{
    return m_host.GetUserPathHTML();
}

QString NotesTree::addFragment(const QString& placeKey, Fragment record)
{
    NotesNode* place = node(placeKey);
    // An unknown place adds nothing and returns an empty key.
    if (!place)
        return QString();
    const QString key = GetNewFragmentKey();
    // The label takes the key's number, so key "E7" gives "Nouvel extrait 7".
    record.FragmentLabel = QStringLiteral("Nouvel extrait ") + key.mid(1);
    auto fragment = newFragmentNode(key, record);
    if (place->isDocument())
        insertNode(place, static_cast<int>(place->children.size()), std::move(fragment));
    else
        insertAfter(place, std::move(fragment));
    return key;
}

// --- Listing ---

QList<Fragment> NotesTree::AssembleFragments(const QString& key) const
{
    Procedure proc(m_errors, "DropTree", "AssembleFragments");
    QList<Fragment> listing;
    NotesNode* top = node(key);
    if (!top || !top->isDocument())
        return listing;
    // Each heading's OriginalDocURL holds the document's depth as text, "1" for a root document.
    // Children are pushed in reverse so that they pop in order, which gives pre-order.
    const int topDepth = depthOf(top);
    std::vector<std::pair<const NotesNode*, int>> pending{{top, topDepth}};
    while (!pending.empty()) {
        const auto [n, depth] = pending.back();
        pending.pop_back();
        if (!n->isDocument()) {
            listing.append(n->record);
            continue;
        }
        Fragment heading;
        heading.FragmentLabel = n->text;
        heading.OriginalDocURL = QString::number(depth);
        listing.append(heading);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            pending.emplace_back(it->get(), depth + 1);
    }
    return listing;
}

QString NotesTree::findDocument(const QString& title) const
{
    QString found;
    visitPreOrder(m_root.get(), [&](NotesNode* n) {
        // Once a match is found, every further node returns false, so no more children are pushed.
        if (!found.isEmpty())
            return false;
        if (n != m_root.get() && n->isDocument() && n->text == title) {
            found = n->key;
            return false;
        }
        // The search descends only through documents; the invisible root counts as one, so the
        // search starts at the roots.
        return n->isDocument();
    });
    return found;
}

// --- Current node and clicks ---

void NotesTree::select(const QString& key)
{
    // An empty key clears the current node; an unknown key is ignored.
    if (!key.isEmpty() && !contains(key))
        return;
    m_selected = key;
    Q_EMIT selectionMoved(indexOfKey(key));
}

void NotesTree::NodeClick(const QString& key)
{
    Procedure proc(m_errors, "DropTree", "NodeClick", {key});
    const NotesNode* n = node(key);
    // An unknown or empty key, as when no node is current, does nothing.
    if (!n)
        return;
    select(key);
    if (n->isDocument())
        Q_EMIT DocumentClick(n->text, AssembleFragments(key));
    else
        Q_EMIT FragmentClick(n->record.FragmentFileName);
}

void NotesTree::NodeCollapse(const QString& key)
{
    setExpanded(key, false);
    NodeClick(key);
}

void NotesTree::NodeExpand(const QString& key)
{
    setExpanded(key, true);
    // Expanding the current node does not repeat its click, while collapsing always clicks.
    if (key != m_selected)
        NodeClick(key);
}

int NotesTree::ActiveRootDocIndex() const
{
    const NotesNode* n = node(m_selected);
    if (!n)
        return -1;
    // Climbs to the ancestor whose parent is the invisible root, then reports that ancestor's row.
    while (n->parent != m_root.get())
        n = n->parent;
    return rowOf(n);
}

void NotesTree::SetActiveDoc(int index)
{
    // Choosing the root that is already active, or a row out of range, does nothing.
    if (index == ActiveRootDocIndex() || index < 0 ||
        index >= static_cast<int>(m_root->children.size()))
        return;
    NodeClick(m_root->children[index]->key);
}

void NotesTree::RefreshDigestViewAfterTemplateChange()
{
    NodeClick(m_selected);
}

void NotesTree::showNew(NotesNode* n)
{
    NodeClick(n->key);
    // The click comes first, so the new node is current before the view opens its label for
    // editing.
    Q_EMIT labelEditRequested(indexOf(n));
}

// --- Start-up, renaming, the timer ---

void NotesTree::Init()
{
    Procedure proc(m_errors, "DropTree", "Init");
    // The counters survive clearTree, so a second Init gives a new key such as "D1".
    clearTree();
    NodeClick(addStartDocument());
}

QString NotesTree::addStartDocument()
{
    const QString key = GetNewDocumentKey();
    insertNode(m_root.get(), 0, newDocumentNode(key, QStringLiteral("Nouveau Document")));
    return key;
}

bool NotesTree::Rename(const QString& key, const QString& newText)
{
    Procedure proc(m_errors, "DropTree", "TreeView1_AfterLabelEdit");
    NotesNode* n = node(key);
    if (!n)
        return false;
    if (newText.isEmpty()) {
        m_dialogs.beep();
        return false;
    }
    n->text = newText;
    // A renamed document starts the timer. A fragment's record label is kept equal to its text, so
    // listings show the new name.
    if (n->isDocument())
        startRootDocsTimer();
    else
        n->record.FragmentLabel = newText;
    const QModelIndex at = indexOf(n);
    Q_EMIT dataChanged(at, at);
    return true;
}

void NotesTree::startRootDocsTimer()
{
    m_timerPending = true;
    // Without an event loop (keo-admin, tests) the pending state alone is kept.
    if (QCoreApplication::instance())
        m_timer.start();
}

void NotesTree::Timer1_Timer()
{
    Procedure proc(m_errors, "DropTree", "Timer1_Timer");
    // Stopping covers a direct call while the timer still runs, so the same change is not reported
    // a second time.
    m_timer.stop();
    m_timerPending = false;
    // Re-clicking the current node sends its click signal again before RootDocsModified.
    NodeClick(m_selected);
    Q_EMIT RootDocsModified();
}

} // namespace keo
