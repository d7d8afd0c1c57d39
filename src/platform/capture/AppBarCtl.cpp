/*
 * Docks its holder window on one edge of the primary screen and, with auto-hide, slides it off
 * that edge when the pointer leaves and brings it back when the pointer reaches the part left
 * showing. initBar turns the holder into a frameless top-level tool window, installs the mouse
 * filter and registers the bar; refresh places and shows it; EndBar gives the registration back
 * and stops both timers. A program-wide table from edge to bar allows one auto-hide bar per edge,
 * while a normal bar reserves its strip through X11 struts. The hiding timer slides the bar off,
 * then the reveal watch polls the pointer until the bar should return.
 */
#include "platform/capture/AppBarCtl.h"

#include "platform/capture/X11Strut.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <map>

namespace keo {

namespace {

// Polling period of the reveal watch; the hiding timer uses Interval instead.
constexpr int kRevealWatchMs = 100;

// The auto-hide bar of each edge, for the whole program.
std::map<int, AppBarCtl*>& autoHideBars()
{
    // Entries are raw pointers erased only by releaseAutoHideEdge; for a docked auto-hide bar,
    // EndBar in the destructor does that.
    static std::map<int, AppBarCtl*> bars;
    return bars;
}

// Uses find rather than operator[], so asking about a free edge does not insert a null entry.
AppBarCtl* autoHideBarOf(int edge)
{
    const auto it = autoHideBars().find(edge);
    return it == autoHideBars().end() ? nullptr : it->second;
}

} // namespace

// The holder is the QObject parent, so the control goes with the window; m_holder, a QPointer,
// reads null once the window is destroyed.
AppBarCtl::AppBarCtl(QWidget* holder) : QObject(holder), m_holder(holder)
{
    m_hidingTimer.setInterval(m_props.Interval);
    connect(&m_hidingTimer, &QTimer::timeout, this, &AppBarCtl::hideOnTick);
    m_revealWatch.setInterval(kRevealWatchMs);
    connect(&m_revealWatch, &QTimer::timeout, this, &AppBarCtl::watchReveal);
}

AppBarCtl::~AppBarCtl()
{
    EndBar();
}

void AppBarCtl::setAutoHide(bool autoHide)
{
    // unregisterBar reads the current AutoHide to choose between the edge table and the strut, so
    // the flag may change only between unregistering and registering again.
    if (m_docking && autoHide != m_props.AutoHide) {
        unregisterBar();
        m_props.AutoHide = autoHide;
        registerBar();
        refresh();
        return;
    }
    m_props.AutoHide = autoHide;
}

void AppBarCtl::setFormTracking(bool formTracking)
{
    m_props.FormTracking = formTracking;
}

void AppBarCtl::setExposure(qint16 exposure)
{
    m_props.Exposure = exposure;
}

void AppBarCtl::setInterval(qint32 interval)
{
    m_props.Interval = interval;
    updateHidingTimer();
}

void AppBarCtl::setBarPosition(qint32 barPosition)
{
    if (!isValidBarPosition(barPosition))
        return;
    // Same order as in setAutoHide: unregisterBar must still see the old edge.
    if (m_docking && barPosition != m_props.BarPosition) {
        unregisterBar();
        m_props.BarPosition = barPosition;
        registerBar();
        refresh();
        return;
    }
    m_props.BarPosition = barPosition;
}

bool AppBarCtl::initBar()
{
    if (!m_holder)
        return false;
    // A second call only places the bar again; flags and filter are set once.
    if (m_docking)
        return refresh();
    // Changing the flags hides the window; refresh shows it again.
    m_holder->setWindowFlags(m_holder->windowFlags() | Qt::WindowStaysOnTopHint |
                             Qt::FramelessWindowHint | Qt::Tool);
    m_holder->installEventFilter(this);
    m_docking = true;
    // When the edge is already taken, registerBar leaves the table alone and the refresh below
    // finds the other owner and refuses.
    registerBar();
    return refresh();
}

void AppBarCtl::EndBar()
{
    if (!m_docking)
        return;
    unregisterBar();
    m_hidingTimer.stop();
    m_revealWatch.stop();
    if (m_holder)
        m_holder->removeEventFilter(this);
    m_docking = false;
    m_buttonDown = false;
}

bool AppBarCtl::refresh()
{
    if (!m_docking || !m_holder)
        return true;
    const int edge = m_props.BarPosition;
    const QRect rect = rectangle(edge);
    if (m_props.AutoHide) {
        // Example: bars A and B both auto-hide on Top; A's refresh claims Top, then B's refresh
        // finds A and returns false through refuseAutoHide.
        if (AppBarCtl* owner = autoHideBarOf(edge); owner && owner != this)
            return refuseAutoHide();
        autoHideBars()[edge] = this;
        placeBar(edge, rect);
        display(edge);
        updateHidingTimer();
    } else {
        m_hidingTimer.stop();
        placeBar(edge, rect);
        display(edge);
    }
    return true;
}

bool AppBarCtl::isHidden() const
{
    // Decided from geometry rather than a flag: the holder's rectangle lies partly outside the
    // screen on its own edge.
    return m_docking && m_holder &&
           isPartlyHidden(m_props.BarPosition, screen(), m_holder->geometry());
}

QRect AppBarCtl::screen() const
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry() : QRect();
}

int AppBarCtl::thickness(int edge)
{
    if (isHorizontalBar(edge)) {
        int height = m_holder->height();
        Q_EMIT GetAppBarHeight(height);
        return height;
    }
    int width = m_holder->width();
    Q_EMIT GetAppBarWidth(width);
    return width;
}

QRect AppBarCtl::rectangle(int edge)
{
    return edgeRectangle(edge, screen(), thickness(edge));
}

// An auto-hide bar only takes its edge in the table; a normal bar reserves its strip when
// it is placed.
void AppBarCtl::registerBar()
{
    // A taken edge is not reported here; refresh finds it and refuses.
    if (m_props.AutoHide && !autoHideBarOf(m_props.BarPosition))
        autoHideBars()[m_props.BarPosition] = this;
}

void AppBarCtl::unregisterBar()
{
    if (m_props.AutoHide)
        releaseAutoHideEdge(m_props.BarPosition);
    else
        clearX11Strut(m_holder);
}

void AppBarCtl::releaseAutoHideEdge(int edge)
{
    // The owner check keeps a refused bar from erasing the claim of the bar that holds the edge.
    if (autoHideBarOf(edge) == this)
        autoHideBars().erase(edge);
}

// The refused bar stops hiding and stays where it is, but never half off the screen, where
// nothing would bring it back.
bool AppBarCtl::refuseAutoHide()
{
    m_hidingTimer.stop();
    m_revealWatch.stop();
    QRect bar = m_holder->geometry();
    // Every edge from Top to Right is checked, so a bar sticking out on any side is pulled back
    // onto the screen.
    for (int edge = AppBarEdge::Top; edge <= AppBarEdge::Right; ++edge) {
        if (isPartlyHidden(edge, screen(), bar))
            bar = backAgainstEdge(edge, screen(), bar);
    }
    m_holder->setGeometry(bar);
    Q_EMIT EdgeTaken(kEdgeTakenNumber, kEdgeTakenSource, kEdgeTakenDescription);
    return false;
}

// Only a bar that stays on its edge keeps the strip from the other windows: the strip of a
// hiding bar would stay empty while it is hidden.
void AppBarCtl::placeBar(int edge, const QRect& rect)
{
    // A bar set against its edge is no longer hidden, so nothing is left to watch for.
    m_revealWatch.stop();
    m_holder->setGeometry(rect);
    if (m_props.AutoHide)
        clearX11Strut(m_holder);
    else
        setX11Strut(m_holder, edge, rect);
}

void AppBarCtl::display(int edge)
{
    Q_EMIT DisplayAppBar(edge);
    m_holder->raise();
    m_holder->show();
}

void AppBarCtl::updateHidingTimer()
{
    if (hidingTimerEnabled(m_props, m_docking))
        m_hidingTimer.start(m_props.Interval);
    else
        m_hidingTimer.stop();
}

void AppBarCtl::hideOnTick()
{
    if (!m_holder)
        return;
    const QRect bar = m_holder->geometry();
    // With the pointer over the bar nothing happens; the timer keeps running and tries again on
    // the next tick.
    if (bar.contains(QCursor::pos()))
        return;
    // Stopped first: painting between the moves must not start another slide.
    m_hidingTimer.stop();
    const int edge = m_props.BarPosition;
    for (const QRect& step : hidingSteps(edge, screen(), bar, m_props.Exposure)) {
        m_holder->setGeometry(step);
        // repaint rather than update paints each step at once, so the slide is seen before the
        // next move.
        m_holder->repaint();
    }
    display(edge);
    m_revealWatch.start();
}

void AppBarCtl::watchReveal()
{
    // Also stops when something else, such as a mouse move over the bar, has already brought it
    // back.
    if (!m_holder || !isHidden()) {
        m_revealWatch.stop();
        return;
    }
    const int edge = m_props.BarPosition;
    const QRect bar = m_holder->geometry();
    const int depth = isHorizontalBar(edge) ? bar.height() : bar.width();
    if (revealStrip(edge, screen(), depth, m_props.Exposure).contains(QCursor::pos()))
        reveal();
}

void AppBarCtl::reveal()
{
    m_revealWatch.stop();
    // Restarting the hiding timer lets the bar hide again once the pointer leaves it.
    m_holder->setGeometry(backAgainstEdge(m_props.BarPosition, screen(), m_holder->geometry()));
    m_holder->raise();
    updateHidingTimer();
}

bool AppBarCtl::eventFilter(QObject* watched, QEvent* event)
{
    // Every path returns false, so the holder still receives all its mouse events.
    if (watched != m_holder || !m_docking)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_buttonDown = true;
            mouseDown(mouse->globalPosition().toPoint());
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        mouseMove(mouse->globalPosition().toPoint(), m_buttonDown);
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // A release without a press recorded here is ignored.
        if (mouse->button() == Qt::LeftButton && m_buttonDown) {
            m_buttonDown = false;
            mouseUp(mouse->globalPosition().toPoint());
        }
        break;
    }
    default:
        break;
    }
    return false;
}

void AppBarCtl::mouseDown(const QPoint& pointer)
{
    if (m_props.FormTracking)
        m_pressPosition = pointer;
    // No hiding while the button is down.
    if (m_props.AutoHide)
        m_hidingTimer.stop();
}

void AppBarCtl::mouseMove(const QPoint& pointer, bool buttonDown)
{
    // Besides the reveal watch, any move over the hidden bar brings it back.
    if (m_props.AutoHide && isHidden())
        reveal();
    const std::optional<int> edge =
        previewEdge(m_props, buttonDown, pointer, m_holder->geometry(), screen());
    // The preview only moves and shows the holder; BarPosition, the edge table and the struts
    // change on release.
    if (edge) {
        m_holder->setGeometry(rectangle(*edge));
        display(*edge);
    }
}

void AppBarCtl::mouseUp(const QPoint& pointer)
{
    // A click, or any release when the bar cannot be dragged, only lets the bar hide again.
    if (!m_props.FormTracking || isClickWithoutMove(m_pressPosition, pointer)) {
        updateHidingTimer();
        return;
    }
    const int oldEdge = m_props.BarPosition;
    const int edge = edgeAfterDrag(m_props, m_pressPosition, pointer, screen());
    // The new edge is stored first; oldEdge is kept so its claim can be given back below.
    m_props.BarPosition = edge;
    if (!m_props.AutoHide) {
        placeBar(edge, rectangle(edge));
        display(edge);
        return;
    }
    // The old edge is given back in both cases, so that it never stays held by a bar that
    // has left it.
    releaseAutoHideEdge(oldEdge);
    // The new edge belongs to another auto-hide bar: this one falls back to a normal bar there,
    // and refresh reserves its strut.
    if (AppBarCtl* owner = autoHideBarOf(edge); owner && owner != this) {
        m_props.AutoHide = false;
        refresh();
        Q_EMIT AutoHideChanged();
        m_holder->raise();
        return;
    }
    autoHideBars()[edge] = this;
    placeBar(edge, rectangle(edge));
    display(edge);
    updateHidingTimer();
}

} // namespace keo
