#include "DropTree.h"
#include "DropTreeView.h"
#include "core/notes/FragmentCapture.h"
#include "core/notes/HtmlClipboard.h"
#include "core/notes/NotesTree.h"

#include <QDrag>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QWebEnginePage>
#include <QWebEngineView>

// The tree's drag and drop: its own nodes moved within it, and HTML captured from KEO's page
// views dropped on a node.
namespace keo {
namespace {

QString pageAddress(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

} // namespace

void DropTree::startDrag(const QModelIndex& index)
{
    const QByteArray data = m_tree->DragData(m_tree->keyOf(index));
    // A root document gives nothing: roots are not dragged.
    if (data.isEmpty())
        return;
    auto* mime = new QMimeData;
    mime->setData(kDropTreeMimeType, data);
    auto* drag = new QDrag(m_view);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

QString DropTree::addressOfDragSource(QObject* source)
{
    for (QObject* o = source; o; o = o->parent()) {
        if (const auto* view = qobject_cast<QWebEngineView*>(o))
            return pageAddress(view->url());
        if (const auto* page = qobject_cast<QWebEnginePage*>(o))
            return pageAddress(page->url());
    }
    // The engine may name the window that holds the view.
    if (const auto* widget = qobject_cast<QWidget*>(source)) {
        const QList<QWebEngineView*> views = widget->findChildren<QWebEngineView*>();
        if (views.size() == 1)
            return pageAddress(views.front()->url());
    }
    return QString();
}

void DropTree::dropOnNode(const QMimeData* data, QObject* source, const QModelIndex& target)
{
    if (!data || !target.isValid())
        return;
    const QString targetKey = m_tree->keyOf(target);
    if (data->hasHtml()) {
        const QByteArray htmlFormat = BuildHtmlFormat(data->html(), addressOfDragSource(source));
        {
            const QScopedValueRollback following(m_following, true);
            m_capture->DropHtml(htmlFormat, targetKey);
        }
        m_view->setDropTarget(QModelIndex());
        m_view->setFocus();
        return;
    }
    // Nodes travel within this tree only; text and files from elsewhere are no notes.
    if (data->hasFormat(kDropTreeMimeType) && source == m_view) {
        const QString key = NotesTree::KeyFromDropTreeData(data->data(kDropTreeMimeType));
        {
            const QScopedValueRollback following(m_following, true);
            m_tree->DropNode(key, targetKey);
        }
        m_view->setDropTarget(QModelIndex());
        m_view->setFocus();
    }
}

} // namespace keo
