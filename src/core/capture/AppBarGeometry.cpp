/*
 * Geometry of a bar docked on a screen edge: where it sits, which edge a drag leads to, where it
 * hides and how it slides there. Positions are the AppBarEdge values 1 to 4. Each function
 * switches on them and gives a null rectangle, -1 or false for any other value. While the button
 * is down previewEdge gives the edge to show, and edgeAfterDrag settles it on release, both by
 * nearestEdge. Hiding uses hiddenRectangle and slideSteps, and revealStrip gives the area that
 * brings the bar back.
 */
#include "core/capture/AppBarGeometry.h"

#include <QSize>
#include <algorithm>
#include <cstdlib>

namespace keo {

namespace {

// Depth across the edge, kept on the screen.
int boundedThickness(int barPosition, const QRect& screen, int thickness)
{
    // Example: a top bar 2000 pixels thick on a screen 1080 high is cut to 1080; a negative
    // thickness becomes 0.
    const int extent = isHorizontalBar(barPosition) ? screen.height() : screen.width();
    return std::clamp(thickness, 0, std::max(0, extent));
}

// n / 30 rounded to the nearest pixel, halves away from zero.
int thirtieths(qint64 n)
{
    const qint64 half = kSlideSteps / 2;
    // With half = 15: 45 gives (45 + 15) / 30 = 2, 44 gives 1, and -45 gives -2, symmetric around
    // zero.
    return static_cast<int>(n >= 0 ? (n + half) / kSlideSteps : -((-n + half) / kSlideSteps));
}

} // namespace

bool isValidBarPosition(int barPosition)
{
    return barPosition >= AppBarEdge::Top && barPosition <= AppBarEdge::Right;
}

bool isHorizontalBar(int barPosition)
{
    return barPosition == AppBarEdge::Top || barPosition == AppBarEdge::Bottom;
}

int systemEdgeCode(int barPosition)
{
    // Example: Top gives 1 and Left gives 0; any other position gives -1.
    switch (barPosition) {
    case AppBarEdge::Top:
        return 1;
    case AppBarEdge::Bottom:
        return 3;
    case AppBarEdge::Left:
        return 0;
    case AppBarEdge::Right:
        return 2;
    default:
        return -1;
    }
}

QRect edgeRectangle(int barPosition, const QRect& screen, int thickness)
{
    const int t = boundedThickness(barPosition, screen, thickness);
    const int x = screen.left();
    const int y = screen.top();
    const int w = screen.width();
    const int h = screen.height();
    switch (barPosition) {
    case AppBarEdge::Top:
        return QRect(x, y, w, t);
    case AppBarEdge::Bottom:
        return QRect(x, y + h - t, w, t);
    case AppBarEdge::Left:
        return QRect(x, y, t, h);
    case AppBarEdge::Right:
        return QRect(x + w - t, y, t, h);
    default:
        return QRect();
    }
}

QRect keepThickness(int barPosition, const QRect& offered, int thickness)
{
    // Unlike edgeRectangle, the thickness is only kept from going below zero, not bounded by the
    // offered rectangle.
    const int t = std::max(0, thickness);
    switch (barPosition) {
    case AppBarEdge::Top:
        return QRect(offered.left(), offered.top(), offered.width(), t);
    case AppBarEdge::Bottom:
        return QRect(offered.left(), offered.top() + offered.height() - t, offered.width(), t);
    case AppBarEdge::Left:
        return QRect(offered.left(), offered.top(), t, offered.height());
    case AppBarEdge::Right:
        return QRect(offered.left() + offered.width() - t, offered.top(), t, offered.height());
    default:
        return QRect();
    }
}

int nearestEdge(const QRect& screen, const QPoint& point)
{
    // 64-bit products: screen coordinates times screen sizes overflow an int on large desktops.
    const qint64 x = qint64(point.x()) - screen.left();
    const qint64 y = qint64(point.y()) - screen.top();
    const qint64 w = screen.width();
    const qint64 h = screen.height();
    // Signs of cross products against each diagonal. Screen 1000 by 500, point (100, 400): 400000
    // > 50000 so it lies below the falling diagonal, and (400 - 500) * 1000 + 100 * 500 = -50000
    // so not below the rising one, giving Left.
    const bool belowFalling = y * w > x * h;          // diagonal from the top-left corner
    const bool belowRising = (y - h) * w + x * h > 0; // diagonal from the bottom-left corner
    if (belowFalling && belowRising)
        return AppBarEdge::Bottom;
    if (belowFalling)
        return AppBarEdge::Left;
    if (belowRising)
        return AppBarEdge::Right;
    return AppBarEdge::Top;
}

bool isClickWithoutMove(const QPoint& press, const QPoint& release)
{
    // The test is strict: a move of exactly kDragThreshold pixels in either direction counts as a
    // drag.
    return std::abs(qint64(release.x()) - press.x()) < kDragThreshold &&
           std::abs(qint64(release.y()) - press.y()) < kDragThreshold;
}

std::optional<int> previewEdge(const AppBarProperties& props, bool buttonDown,
                               const QPoint& pointer, const QRect& bar, const QRect& screen)
{
    // No preview while the pointer is still over the bar, so a press on the bar does not jump it
    // to an edge.
    if (!buttonDown || !props.FormTracking || bar.contains(pointer))
        return std::nullopt;
    return nearestEdge(screen, pointer);
}

int edgeAfterDrag(const AppBarProperties& props, const QPoint& press, const QPoint& release,
                  const QRect& screen)
{
    // A click, or tracking turned off, keeps the edge the bar already has.
    if (!props.FormTracking || isClickWithoutMove(press, release))
        return props.BarPosition;
    return nearestEdge(screen, release);
}

QRect hiddenRectangle(int barPosition, const QRect& screen, int thickness, int exposure)
{
    const int t = boundedThickness(barPosition, screen, thickness);
    // The exposure cannot pass the bounded thickness, so the bar is never pushed off the screen
    // nor further onto it.
    const int e = std::clamp(exposure, 0, t);
    const int x = screen.left();
    const int y = screen.top();
    const int w = screen.width();
    const int h = screen.height();
    switch (barPosition) {
    case AppBarEdge::Top:
        // Example: screen top 0, thickness 40, exposure 2 puts the bar's top at -38, leaving its
        // rows 38 and 39 on screen.
        return QRect(x, y + e - t, w, t);
    case AppBarEdge::Bottom:
        return QRect(x, y + h - e, w, t);
    case AppBarEdge::Left:
        return QRect(x + e - t, y, t, h);
    case AppBarEdge::Right:
        return QRect(x + w - e, y, t, h);
    default:
        return QRect();
    }
}

QRect revealStrip(int barPosition, const QRect& screen, int thickness, int exposure)
{
    if (!isValidBarPosition(barPosition))
        return QRect();
    // Only the part inside the screen can catch the pointer.
    const QRect visible = hiddenRectangle(barPosition, screen, thickness, exposure) & screen;
    if (!visible.isEmpty())
        return visible;
    // Nothing left on the screen: the pointer still stops on the edge's last pixel row.
    return edgeRectangle(barPosition, screen, 1);
}

bool isPartlyHidden(int barPosition, const QRect& screen, const QRect& bar)
{
    switch (barPosition) {
    case AppBarEdge::Top:
        return bar.top() < screen.top();
    case AppBarEdge::Bottom:
        return bar.top() + bar.height() > screen.top() + screen.height();
    case AppBarEdge::Left:
        return bar.left() < screen.left();
    case AppBarEdge::Right:
        return bar.left() + bar.width() > screen.left() + screen.width();
    default:
        return false;
    }
}

QRect backAgainstEdge(int barPosition, const QRect& screen, const QRect& bar)
{
    QRect r = bar;
    switch (barPosition) {
    case AppBarEdge::Top:
        r.moveTop(screen.top());
        break;
    case AppBarEdge::Bottom:
        r.moveTop(screen.top() + screen.height() - bar.height());
        break;
    case AppBarEdge::Left:
        r.moveLeft(screen.left());
        break;
    case AppBarEdge::Right:
        r.moveLeft(screen.left() + screen.width() - bar.width());
        break;
    default:
        break;
    }
    return r;
}

QList<QRect> slideSteps(const QRect& from, const QRect& to)
{
    QList<QRect> steps;
    const qint64 dx = qint64(to.left()) - from.left();
    const qint64 dy = qint64(to.top()) - from.top();
    QRect previous = from;
    // Example: a move of dx = 3 gives offsets 0 for i up to 4, then 1 at i = 5, 2 at i = 15, and 3
    // at i = 25 onward; only those three moves are kept.
    for (int i = 1; i <= kSlideSteps; ++i) {
        const QRect step(QPoint(from.left() + thirtieths(dx * i), from.top() + thirtieths(dy * i)),
                         to.size());
        // A step equal to the one before would not move the window, so it is dropped; a size
        // change alone still counts as a move.
        if (step != previous)
            steps.append(step);
        previous = step;
    }
    return steps;
}

QList<QRect> hidingSteps(int barPosition, const QRect& screen, const QRect& bar, int exposure)
{
    if (!isValidBarPosition(barPosition))
        return {};
    // The thickness is read from the bar's present size across its edge.
    const int thickness = isHorizontalBar(barPosition) ? bar.height() : bar.width();
    return slideSteps(bar, hiddenRectangle(barPosition, screen, thickness, exposure));
}

bool hidingTimerEnabled(const AppBarProperties& props, bool running)
{
    // An interval of 0 keeps the timer off even with auto-hide on.
    return props.Interval != 0 && running && props.AutoHide;
}

QRect pixelsToTwips(const QRect& pixels)
{
    // Example: a 100 by 30 pixel rectangle at (2, 4) becomes 1500 by 450 twips at (30, 60).
    return QRect(pixels.left() * kTwipsPerPixel, pixels.top() * kTwipsPerPixel,
                 pixels.width() * kTwipsPerPixel, pixels.height() * kTwipsPerPixel);
}

} // namespace keo
