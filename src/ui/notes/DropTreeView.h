#pragma once

#include <QPersistentModelIndex>
#include <QTreeView>

class QMimeData;

namespace keo {

// The tree view of the notes tree: the node pictures, a click on the current node, the node
// remembered at the mouse-down as the drag source, and the drop target highlighted while
// something is dragged over it. What a drag carries and what a drop does are the tree's.
class DropTreeView : public QTreeView
{
    Q_OBJECT

public:
    explicit DropTreeView(QWidget* parent = nullptr);

    // The node highlighted as the drop target; invalid when none.
    QModelIndex dropTarget() const { return m_dropTarget; }
    void setDropTarget(const QModelIndex& index);
    // The node under the pointer at the last mouse-down.
    QModelIndex dragSource() const { return m_dragSource; }

Q_SIGNALS:
    // The current node was clicked again (a click on another node changes the current one).
    void currentClicked(const QModelIndex& index);
    // A drag starts from the node of the last mouse-down.
    void dragRequested(const QModelIndex& index);
    // Something was dropped on the highlighted node.
    void dropped(const QMimeData* data, QObject* source, const QModelIndex& target);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool accepts(const QMimeData* data, QObject* source) const;

    QPersistentModelIndex m_dragSource;
    QPersistentModelIndex m_dropTarget;
};

// The private type of KEO's node drags: the dragged node's key, as "DropTree Format" has it.
inline const QString kDropTreeMimeType = QStringLiteral("application/x-keo-droptree");

} // namespace keo
