/*
 * Draws the notes tree with its node pictures and handles mouse and drag events itself, passing on
 * what the user does as signals: a second click on the current node, a drag from the node under
 * the last mouse-down, and a drop with its data, source and target. The drop target is a
 * persistent index set on drag-enter and drag-move, read on drop, and painted as selected by the
 * delegate. Only HTML, or the node type coming from this same view, is accepted; what a drop means
 * is left to the receiver of dropped.
 */
#include "DropTreeView.h"

#include "DropTreeImages.h"
#include "core/notes/NotesTree.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyledItemDelegate>

namespace keo {
namespace {

// The node pictures, and the drop target drawn as selected, as the system's trees show it.
class NodeDelegate : public QStyledItemDelegate
{
public:
    explicit NodeDelegate(DropTreeView* view)
        : QStyledItemDelegate(view), m_view(view), m_document(notesNodeImage(1)),
          m_fragment(notesNodeImage(2))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const int image = index.data(NotesTree::ImageRole).toInt();
        // Any image other than the fragment one, a missing role (0) included, shows the document
        // picture.
        option->icon = image == NotesTree::FragmentImage ? m_fragment : m_document;
        option->features |= QStyleOptionViewItem::HasDecoration;
        // The highlight is read again on each paint, so setDropTarget must repaint both the old
        // and the new row for it to move.
        if (index == m_view->dropTarget())
            option->state |= QStyle::State_Selected;
    }

private:
    DropTreeView* m_view;
    QIcon m_document;
    QIcon m_fragment;
};

} // namespace

DropTreeView::DropTreeView(QWidget* parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("TreeView1"));
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    setItemDelegate(new NodeDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // The line between rows is hidden because a drop always lands on a node, which the highlight
    // shows instead.
    setDropIndicatorShown(false);
}

void DropTreeView::setDropTarget(const QModelIndex& index)
{
    // An unchanged target returns before any repaint, which keeps a drag-move that stays on one
    // row from redrawing it.
    if (QModelIndex(m_dropTarget) == index)
        return;
    const QModelIndex before = m_dropTarget;
    m_dropTarget = index;
    if (before.isValid())
        viewport()->update(visualRect(before));
    if (index.isValid())
        viewport()->update(visualRect(index));
}

void DropTreeView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    m_dragSource = at;
    // On the label, not on the branch sign: that one expands or collapses.
    const bool again = at.isValid() && at == currentIndex() &&
                       visualRect(at).contains(event->position().toPoint());
    QTreeView::mousePressEvent(event);
    if (again && event->button() == Qt::LeftButton)
        Q_EMIT currentClicked(at);
}

void DropTreeView::mouseMoveEvent(QMouseEvent* event)
{
    // A node that cannot be dragged (a root document) is not pulled over the others either:
    // the selection stays where the button went down.
    if ((event->buttons() & Qt::LeftButton) && m_dragSource.isValid() &&
        !(m_dragSource.flags() & Qt::ItemIsDragEnabled))
        return;
    QTreeView::mouseMoveEvent(event);
}

// The base class would build the drag data from the model; here the receiver of dragRequested
// builds and runs the drag, and the offered actions go unused.
void DropTreeView::startDrag(Qt::DropActions)
{
    if (m_dragSource.isValid())
        Q_EMIT dragRequested(m_dragSource);
}

bool DropTreeView::accepts(const QMimeData* data, QObject* source) const
{
    if (!data)
        return false;
    // Nodes come from this tree only.
    return data->hasHtml() || (data->hasFormat(kDropTreeMimeType) && source == this);
}

void DropTreeView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!accepts(event->mimeData(), event->source())) {
        event->ignore();
        return;
    }
    // Over empty space indexAt gives an invalid index, which clears the highlight.
    setDropTarget(indexAt(event->position().toPoint()));
    event->acceptProposedAction();
}

void DropTreeView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!accepts(event->mimeData(), event->source())) {
        event->ignore();
        return;
    }
    const QModelIndex target = indexAt(event->position().toPoint());
    setDropTarget(target);
    const QRect area = viewport()->rect();
    const QPoint at = event->position().toPoint();
    // Within autoScrollMargin pixels of the top or bottom edge the view scrolls, so a node out of
    // sight can still be reached.
    if (at.y() < autoScrollMargin() || at.y() > area.height() - autoScrollMargin())
        startAutoScroll();
    // Over empty space the drop is refused, so the cursor shows it cannot land there.
    if (target.isValid())
        event->acceptProposedAction();
    else
        event->ignore();
}

void DropTreeView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropTarget(QModelIndex());
    stopAutoScroll();
    event->accept();
}

void DropTreeView::dropEvent(QDropEvent* event)
{
    stopAutoScroll();
    // The target is the node highlighted by the last drag-move, not one computed again from the
    // drop position.
    const QModelIndex target = m_dropTarget;
    if (!target.isValid() || !accepts(event->mimeData(), event->source())) {
        setDropTarget(QModelIndex());
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // The highlight is still set while the signal runs, and cleared only after its receivers
    // return.
    Q_EMIT dropped(event->mimeData(), event->source(), target);
    setDropTarget(QModelIndex());
}

} // namespace keo
