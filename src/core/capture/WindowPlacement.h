#pragma once

#include <QRect>
#include <QSize>

namespace keo {

// Where KEO's windows open while the pupil navigates. Browser windows cascade inside the
// screen, below the navigation bar, and start again at the top left before they would leave
// it; the history window stands on the right edge, below the bar and below the toolbar of the
// active browser window, so that it hides none of its buttons. Rectangles are window frames
// in pixels; sizes shrink to what the screen holds.
class WindowPlacement
{
public:
    // Each browser window is this much right of and below the previous one.
    static constexpr int kDecalage = 30;
    // The history window keeps at least this height, even over a toolbar.
    static constexpr int kMinHistoryHeight = 200;

    // `ecran`: the screen's available area; `barre`: the navigation bar's frame, or a null
    // rectangle when there is none.
    WindowPlacement(const QRect& ecran, const QRect& barre);

    // The screen without the bar's strip, whichever edge the bar is docked on.
    QRect zoneLibre() const { return m_zone; }

    // The frame of browser window `numero` (the first is 1).
    QRect browserWindow(int numero, const QSize& taille) const;

    // The frame of the history window; `barreOutils` is the active browser window's toolbar
    // on the screen, or a null rectangle.
    QRect historyWindow(const QSize& taille, const QRect& barreOutils) const;

private:
    QSize ajustee(const QSize& taille) const;

    QRect m_zone;
};

} // namespace keo
