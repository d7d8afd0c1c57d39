/*
 * Computes window frames from the screen's available area minus the navigation bar's strip, which
 * the constructor cuts off once and every later call reads as m_area. fitted clamps a size to that
 * area, and browserWindowSize also leaves room for a few cascade steps. browserWindow places a
 * numbered window on a diagonal that wraps back to the top left. historyWindow pins the history
 * window to the right edge, below any toolbar it would overlap.
 */
#include "WindowPlacement.h"

#include <algorithm>

namespace keo {

WindowPlacement::WindowPlacement(const QRect& screen, const QRect& bar) : m_area(screen)
{
    // Only the part of the bar that lies on this screen counts, so a null or off-screen bar leaves
    // the whole screen free.
    const QRect strip = bar.intersected(screen);
    if (strip.isEmpty())
        return;
    // A bar lies along the longer of its sides: across the screen's width, it takes the top
    // or the bottom; across its height, the left or the right.
    if (strip.width() >= strip.height()) {
        if (strip.center().y() < screen.center().y())
            m_area.setTop(strip.bottom() + 1);
        else
            m_area.setBottom(strip.top() - 1);
    } else if (strip.center().x() < screen.center().x()) {
        m_area.setLeft(strip.right() + 1);
    } else {
        m_area.setRight(strip.left() - 1);
    }
}

QSize WindowPlacement::fitted(const QSize& size) const
{
    return {std::clamp(size.width(), 1, std::max(1, m_area.width())),
            std::clamp(size.height(), 1, std::max(1, m_area.height()))};
}

QSize WindowPlacement::browserWindowSize(const QSize& wanted) const
{
    const int room = kCascadeRoom * kCascadeStep;
    // On a very small screen the window keeps at least half of it, cascade or not.
    const auto within = [room](int wantedLength, int areaLength) {
        // With room 90, a 1000-pixel area allows up to 910 pixels, while a 150-pixel area allows
        // max(60, 75) = 75.
        return std::min(wantedLength, std::max(areaLength - room, areaLength / 2));
    };
    return fitted(
        {within(wanted.width(), m_area.width()), within(wanted.height(), m_area.height())});
}

QRect WindowPlacement::browserWindow(int number, const QSize& wanted) const
{
    const QSize size = fitted(wanted);
    const int stepsX = (m_area.width() - size.width()) / kCascadeStep;
    const int stepsY = (m_area.height() - size.height()) / kCascadeStep;
    // For example, an area 1000 wide holding a window 900 wide gives stepsX 3; with stepsY 5 there
    // are 4 places, so window 5 goes back to rank 0. A window as large as the area still has one
    // place.
    const int places = std::max(0, std::min(stepsX, stepsY)) + 1;
    const int rank = (std::max(number, 1) - 1) % places;
    return {m_area.topLeft() + QPoint(rank * kCascadeStep, rank * kCascadeStep), size};
}

QRect WindowPlacement::historyWindow(const QSize& wanted, const QRect& toolbar) const
{
    QSize size = fitted(wanted);
    const int left = m_area.right() - size.width() + 1;
    int top = m_area.top();
    if (!toolbar.isNull() && toolbar.right() >= left && toolbar.left() <= m_area.right() &&
        toolbar.bottom() >= top && toolbar.top() <= m_area.bottom())
        top = toolbar.bottom() + 1;
    const int below = m_area.bottom() - top + 1;
    // When the window does not fit below the toolbar, it shrinks but keeps kMinHistoryHeight, or
    // its own height if that is smaller. It is then moved up so its bottom stays on the area,
    // which may put it over the toolbar.
    if (below < size.height()) {
        const int least = std::min(kMinHistoryHeight, size.height());
        size.setHeight(std::max(below, least));
        top = std::min(top, m_area.bottom() - size.height() + 1);
    }
    return {QPoint(left, top), size};
}

} // namespace keo
