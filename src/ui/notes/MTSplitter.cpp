/*
 * Applies a SplitterLayout to two attached children and a bar widget, all placed in the frame's
 * contents rectangle. The layout computes rectangles from a zero origin. resizeLayout fits it to
 * the contents size, then placeBar and layoutChildren shift the results by the contents origin.
 * Mouse input on the bar reaches eventFilter, which steps the layout's drag and moves either the
 * panes or a rubber-band outline. Tile mode, pane visibility and minimum lengths relayout at once
 * while attached; the bar size, percents and fixed pane are only stored in the layout.
 */
#include "MTSplitter.h"

#include "core/base/KeoError.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QRubberBand>

namespace keo {

// The bar stays hidden until children are attached. The filter installed here is the only route by
// which its mouse events reach eventFilter.
MTSplitter::MTSplitter(QWidget* parent) : QFrame(parent), m_bar(new QWidget(this))
{
    m_bar->setObjectName(QStringLiteral("PicSplit"));
    m_bar->installEventFilter(this);
    m_bar->hide();
    setBorderStyle(0);
}

MTSplitter::~MTSplitter() = default;

void MTSplitter::setBorderStyle(int style)
{
    m_borderStyle = style;
    // Any nonzero style draws the one-pixel box.
    if (style == 0) {
        setFrameStyle(QFrame::NoFrame);
    } else {
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setLineWidth(1);
    }
    update();
}

void MTSplitter::setTileMode(int mode)
{
    const int before = m_layout.tileMode();
    m_layout.setTileMode(mode);
    // The comparison uses the layout's mode after setting, so a value the layout maps to the
    // current mode causes no relayout.
    if (!m_attached || m_layout.tileMode() == before)
        return;
    setBarPointer();
    resizeLayout(false);
}

void MTSplitter::setTileBarSize(double twips)
{
    // The bar keeps its place until the next resizeLayout.
    m_layout.setTileBarSize(twips);
}

void MTSplitter::setMinTilePercent(int percent)
{
    m_layout.setMinTilePercent(percent);
}

void MTSplitter::setMaxTilePercent(int percent)
{
    m_layout.setMaxTilePercent(percent);
}

void MTSplitter::setTilePercent(double percent)
{
    m_layout.setTilePercent(percent);
}

void MTSplitter::setLeftOrTopVisible(bool visible)
{
    m_layout.setLeftOrTopVisible(visible);
    if (m_attached)
        layoutChildren();
}

void MTSplitter::setRightOrBottomVisible(bool visible)
{
    m_layout.setRightOrBottomVisible(visible);
    if (m_attached)
        layoutChildren();
}

QString MTSplitter::ToolTipText() const
{
    return m_bar->toolTip();
}

void MTSplitter::setToolTipText(const QString& text)
{
    m_bar->setToolTip(text);
}

void MTSplitter::setFixedPane(int pane)
{
    m_layout.setFixedPane(pane);
}

void MTSplitter::setMinimumLengths(int first, int second)
{
    m_layout.setMinimumLengths(first, second);
    // The share as set, only kept within the least lengths.
    if (m_attached)
        resizeLayout(false);
}

qulonglong MTSplitter::hwnd() const
{
    // winId may create the native window and is non-const, so the cast lets this read-only
    // property call it.
    return static_cast<qulonglong>(const_cast<MTSplitter*>(this)->winId());
}

void MTSplitter::AttachObjects(QWidget* first, QWidget* second)
{
    const auto isChild = [this](const QWidget* w) {
        // Null, the bar itself and widgets that are not direct children all fail.
        return w && w != m_bar && w->parentWidget() == this;
    };
    // The check comes before anything is stored, so a refused call leaves any earlier attachment
    // as it was.
    if (!isChild(first) || !isChild(second))
        throw KeoError(kNotAChildError,
                       QStringLiteral("Impossible d'attacher un contrôle non enfant"));
    m_first = first;
    m_second = second;
    m_attached = true;
    setBarPointer();
    // The sizes the children have now are not the split's.
    m_layout.forgetPaneSizes();
    resizeLayout(true);
}

void MTSplitter::DettachObjects()
{
    // The children are only forgotten, not hidden or moved.
    m_first = nullptr;
    m_second = nullptr;
    m_attached = false;
    m_bar->unsetCursor();
    m_bar->hide();
}

void MTSplitter::Refresh()
{
    if (m_attached)
        layoutChildren();
    update();
}

void MTSplitter::setBarPointer()
{
    // Side by side gives a left-right pointer; any other mode gives an up-down one.
    m_bar->setCursor(m_layout.tileMode() == SplitterLayout::SideBySide ? Qt::SplitHCursor
                                                                       : Qt::SplitVCursor);
}

void MTSplitter::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    if (m_attached)
        resizeLayout(true);
}

void MTSplitter::resizeLayout(bool keepFixedPane)
{
    // The contents size excludes the frame line, so with a border the panes sit inside it.
    m_layout.resize(contentsRect().size(), keepFixedPane);
    placeBar();
    layoutChildren();
}

void MTSplitter::placeBar()
{
    m_bar->setGeometry(m_layout.barRect().translated(contentsRect().topLeft()));
    m_bar->raise();
}

void MTSplitter::layoutChildren()
{
    const SplitterLayout::Panes panes = m_layout.layoutChildren();
    const QPoint origin = contentsRect().topLeft();
    // A child that went (deleted by its owner) is simply left out.
    if (m_first) {
        // Only a visible pane is moved; a hidden one keeps its old geometry.
        if (panes.firstVisible)
            m_first->setGeometry(panes.first.translated(origin));
        m_first->setVisible(panes.firstVisible);
    }
    if (m_second) {
        if (panes.secondVisible)
            m_second->setGeometry(panes.second.translated(origin));
        m_second->setVisible(panes.secondVisible);
    }
    // With one pane hidden, the other fills the area and no bar is shown.
    m_bar->setVisible(m_attached && panes.firstVisible && panes.secondVisible);
    m_bar->raise();
}

int MTSplitter::alongSplit(const QPointF& point) const
{
    // Takes x side by side and y otherwise, rounded: (12.6, 40.2) gives 13 side by side.
    return qRound(m_layout.tileMode() == SplitterLayout::SideBySide ? point.x() : point.y());
}

void MTSplitter::showOutline()
{
    if (!m_outline)
        m_outline = new QRubberBand(QRubberBand::Rectangle, this);
    m_outline->setGeometry(m_bar->geometry());
    m_outline->show();
    m_outline->raise();
}

void MTSplitter::hideOutline()
{
    // Deleting through data() nulls the QPointer, so showOutline builds a new outline next time.
    if (m_outline)
        delete m_outline.data();
}

bool MTSplitter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_bar)
        return QFrame::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A second press during a drag, or any press while detached, is swallowed.
        if (m_layout.dragging() || !m_attached)
            return true;
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Remembered so that only the same button's release ends the drag.
        m_dragButton = mouse->button();
        hideOutline();
        m_layout.beginDrag(alongSplit(mouse->position()));
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_layout.dragging())
            return true;
        // The bar's own coordinates: after each step the bar is under the grab again.
        const int pointer = alongSplit(static_cast<QMouseEvent*>(event)->position());
        const SplitterLayout::DragStep step = m_layout.dragTo(pointer);
        // Unchanged emits nothing. Every other step emits SplitBarMoving, but only Moved
        // repositions the bar.
        if (step == SplitterLayout::DragStep::Unchanged)
            return true;
        if (step == SplitterLayout::DragStep::Moved) {
            placeBar();
            // With HotSplit on, the panes follow live. Otherwise only the outline moves until
            // release.
            if (m_hotSplit)
                layoutChildren();
            else
                showOutline();
        }
        Q_EMIT SplitBarMoving();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A release of another button leaves the drag going.
        if (!m_layout.dragging() || mouse->button() != m_dragButton)
            return true;
        hideOutline();
        m_layout.endDrag();
        m_dragButton = Qt::NoButton;
        // Applies the final split to the panes, which in outline mode have not moved since the
        // press.
        layoutChildren();
        return true;
    }
    default:
        return QFrame::eventFilter(watched, event);
    }
}

} // namespace keo
