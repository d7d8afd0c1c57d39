// The toolbar of the notes tree and the moving of nodes.

#include "FragmentsFile.h"
#include "NotesFiles.h"
#include "NotesNode.h"
#include "NotesTree.h"
#include "NotesTreeHost.h"
#include "core/base/ErrorHandler.h"

#include <QDir>

namespace keo {
namespace {

// The fixed width of a drag payload: longer keys are cut to ten characters, and shorter ones are
// padded with NUL bytes.
constexpr int kDropTreeDataSize = 10;

} // namespace

QString NotesTree::NewDocument()
{
    // Adds a document right after the selected node, as its sibling, and returns its key, or an
    // empty string when nothing is selected.
    Procedure proc(m_errors, "DropTree", "NewDocument");
    NotesNode* selected = node(m_selected);
    if (!selected)
        return QString();
    const QString key = GetNewDocumentKey();
    auto doc = newDocumentNode(key, QStringLiteral("Nouveau document ") + key.mid(1));
    NotesNode* added = doc.get();
    insertAfter(selected, std::move(doc));
    showNew(added);
    // The root-documents timer starts only when the new document sits directly under the root.
    if (added->parent == m_root.get())
        startRootDocsTimer();
    return key;
}

QString NotesTree::NewFragment()
{
    Procedure proc(m_errors, "DropTree", "NewFragment");
    NotesNode* selected = node(m_selected);
    if (!selected)
        return QString();
    const NewFragmentFile file = m_host.GetFragmentFileName(QString());
    // The empty fragment file is written first; when the write fails, no node is added. The page
    // is kAboutBlank, the same value InsertNewFragment gives HTML that names no page.
    if (!proc.step(1, [&] { notesfiles::writeBytes(file.FragmentName, kEmptyFragmentFile); }))
        return QString();

    Fragment record;
    record.FragmentFileName = file.FragmentName;
    record.LocalDocFileName = kAboutBlank;
    const QString key = addFragment(selected->key, record);
    showNew(node(key));
    return key;
}

QString NotesTree::Duplicate()
{
    Procedure proc(m_errors, "DropTree", "Duplicate");
    NotesNode* source = node(m_selected);
    // Only fragments can be duplicated; a document or an empty selection returns an empty string.
    if (!source || source->isDocument())
        return QString();
    const NewFragmentFile file = m_host.GetFragmentFileName(QString());
    // The comment and the pre-edit copy stay with the source.
    if (!proc.step(1, [&] {
            notesfiles::copyFileReplacing(source->record.FragmentFileName, file.FragmentName);
        }))
        return QString();

    const QString key = GetNewFragmentKey();
    Fragment record;
    record.FragmentFileName = file.FragmentName;
    record.LocalDocFileName = source->record.LocalDocFileName;
    record.OriginalDocURL = source->record.OriginalDocURL;
    // The label uses the source's displayed text, not its record's label.
    record.FragmentLabel = QStringLiteral("Copie de : ") + source->text;
    auto copy = newFragmentNode(key, record);
    NotesNode* added = copy.get();
    insertAfter(source, std::move(copy));
    showNew(added);
    return key;
}

// --- Deleting ---

void NotesTree::deleteFragmentFiles(const Fragment& record)
{
    // Only the user's own files: fragments.txt may name any path.
    const QString path = QDir::cleanPath(record.FragmentFileName);
    // cleanPath resolves ".." first, so "html/../x.htm" is judged by where it really lies and is
    // then skipped.
    if (!notesfiles::liesDirectlyIn(path, m_host.GetUserPathHTML()))
        return;
    Procedure proc(m_errors, "DropTree", "deleteNode", {path});
    // The fragment file, its ".org" copy and its ".cmt" file are each removed on their own, and
    // one failure does not stop the others.
    for (const QString& file : {path, path + QStringLiteral(".org"), path + QStringLiteral(".cmt")})
        proc.step(1, [&] { notesfiles::removeFileIfAny(file); });
}

NotesNode* NotesTree::deleteNode(NotesNode* n)
{
    NotesNode* parent = n->parent;
    const int row = rowOf(n);
    NotesNode* previous = row > 0 ? parent->children[row - 1].get() : nullptr;
    NotesNode* toSelect = previous ? previous : parent;
    if (parent == m_root.get()) {
        const bool hasNext = row + 1 < static_cast<int>(parent->children.size());
        // The last root document cannot be deleted.
        if (!previous && !hasNext)
            return nullptr;
        toSelect = previous ? previous : parent->children[row + 1].get();
    }
    // Files are removed for each fragment in the subtree while their records still exist, before
    // the nodes themselves are removed.
    visitPreOrder(n, [this](NotesNode* d) {
        if (!d->isDocument())
            deleteFragmentFiles(d->record);
        return true;
    });
    removeNode(n);
    return toSelect;
}

void NotesTree::Delete()
{
    Procedure proc(m_errors, "DropTree", "Delete");
    NotesNode* selected = node(m_selected);
    if (!selected)
        return;
    NotesNode* next = deleteNode(selected);
    // The timer starts on every delete, whatever the node's level.
    startRootDocsTimer();
    if (next)
        NodeClick(next->key);
}

// --- Up and down ---

void NotesTree::Up()
{
    Procedure proc(m_errors, "DropTree", "Up");
    NotesNode* selected = node(m_selected);
    if (!selected)
        return;
    const int row = rowOf(selected);
    // The move and the new selection happen only when the node has a sibling above it.
    if (row > 0 && moveNode(selected, selected->parent, row - 1))
        select(selected->key);
    // The timer starts for a root-level node whether or not it moved.
    if (selected->parent == m_root.get())
        startRootDocsTimer();
}

void NotesTree::Down()
{
    Procedure proc(m_errors, "DropTree", "Down");
    NotesNode* selected = node(m_selected);
    if (!selected)
        return;
    const int row = rowOf(selected);
    // Down asks for row + 2 so as to land after the next sibling: a node at row 1 of three asks
    // for 3.
    if (row + 1 < static_cast<int>(selected->parent->children.size()) &&
        moveNode(selected, selected->parent, row + 2))
        select(selected->key);
    if (selected->parent == m_root.get())
        startRootDocsTimer();
}

// --- Dragging nodes ---

QByteArray NotesTree::DropTreeData(const QString& key)
{
    // Key "D7" gives the bytes 'D', '7' and eight NULs. toLatin1 turns characters outside Latin-1
    // into '?'.
    QByteArray data(kDropTreeDataSize, '\0');
    const QByteArray ansi = key.toLatin1();
    for (int i = 0; i < kDropTreeDataSize && i < ansi.size(); ++i)
        data[i] = ansi.at(i);
    return data;
}

QString NotesTree::KeyFromDropTreeData(const QByteArray& data)
{
    // Reads up to the first NUL, or the whole array when there is none. A key comes back unchanged
    // only when it has at most ten Latin-1 characters.
    const qsizetype end = data.indexOf('\0');
    return QString::fromLatin1(end < 0 ? data : data.left(end));
}

QByteArray NotesTree::DragData(const QString& key) const
{
    const NotesNode* n = node(key);
    // Root-level nodes cannot be dragged: they get an empty payload.
    if (!n || n->parent == m_root.get())
        return QByteArray();
    return DropTreeData(key);
}

bool NotesTree::DropNode(const QString& draggedKey, const QString& targetKey)
{
    Procedure proc(m_errors, "DropTree", "TreeView1_OLEDragDrop");
    NotesNode* dragged = node(draggedKey);
    NotesNode* target = node(targetKey);
    // A root-level node is refused here too, so payloads from elsewhere cannot move it.
    if (!dragged || !target || dragged->parent == m_root.get())
        return false;
    // Never into itself or its own subtree.
    for (const NotesNode* p = target; p && p != m_root.get(); p = p->parent) {
        if (p == dragged)
            return false;
    }
    // Dropped on a document, the node becomes its last child; dropped on a fragment, it becomes
    // that fragment's next sibling.
    if (target->isDocument())
        moveNode(dragged, target, static_cast<int>(target->children.size()));
    else
        moveNode(dragged, target->parent, rowOf(target) + 1);
    NodeClick(dragged->key);
    return true;
}

} // namespace keo
