#pragma once

#include <QRect>
#include <QSize>

namespace keo {

// Where KEO's windows open while the pupil navigates. Browser windows cascade inside the
// screen, beside the navigation bar, and start again at the top left before they would leave
// it; the history window stands on the right edge, below the bar and below the toolbar of the
// active browser window, so that it hides none of its buttons. Rectangles are window frames
// in pixels; sizes shrink to what the screen holds.
class WindowPlacement
{
public:
    // Each browser window is this much right of and below the previous one.
    static constexpr int kCascadeStep = 30;
    // A browser window leaves room for this many steps, so that the next ones show beside it.
    static constexpr int kCascadeRoom = 3;
    // The history window keeps at least this height, even over a toolbar.
    static constexpr int kMinHistoryHeight = 200;

    // `screen`: the screen's available area; `bar`: the navigation bar's frame, or a null
    // rectangle when there is none.
    WindowPlacement(const QRect& screen, const QRect& bar);

    // The screen without the bar's strip, whichever edge the bar is docked on.
    QRect freeArea() const { return m_area; }

    // The frame size of a new browser window that would like `wanted`: smaller on a screen
    // that has not the room for it and a few steps of the cascade.
    QSize browserWindowSize(const QSize& wanted) const;

    // The frame of browser window `number` (the first is 1).
    QRect browserWindow(int number, const QSize& size) const;

    // The frame of the history window; `toolbar` is the active browser window's toolbar on
    // the screen, or a null rectangle.
    QRect historyWindow(const QSize& size, const QRect& toolbar) const;

private:
    QSize fitted(const QSize& size) const;

    QRect m_area;
};

} // namespace keo
