#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace keo {

// The edges of the bar, as the BarPosition property stores them.
namespace AppBarEdge {
constexpr int Top = 1;
constexpr int Bottom = 2;
constexpr int Left = 3;
constexpr int Right = 4;
} // namespace AppBarEdge

// The docking control's properties, with their defaults. The navigation bar turns
// FormTracking off.
struct AppBarProperties
{
    bool AutoHide = false;
    bool FormTracking = true;
    qint16 Exposure = 2;
    qint32 Interval = 1000;
    qint32 BarPosition = AppBarEdge::Top;
};

constexpr int kTwipsPerPixel = 15;
// A release closer than this to the press, in both directions, is a click, not a drag.
constexpr int kDragThreshold = 6;
// The hiding slide takes at most this many moves.
constexpr int kSlideSteps = 30;

// Refused auto-hide: the edge already holds another window's auto-hide bar.
constexpr quint32 kEdgeTakenNumber = 0x80040200u; // 2147746304
inline const QString kEdgeTakenSource = QStringLiteral("AppBar Control");
inline const QString kEdgeTakenDescription =
    QStringLiteral("Opération impossible : côté déjà occupé par une autre barre auto-masquable.");

bool isValidBarPosition(int barPosition);
// True for the top and bottom edges, whose thickness is the bar's height.
bool isHorizontalBar(int barPosition);
// The system's code of an edge (left 0, top 1, right 2, bottom 3); -1 for an unknown position.
int systemEdgeCode(int barPosition);

// All rectangles are in pixels; `screen` is the screen (or work area) the bar docks on.
// Unknown positions give a null rectangle. A thickness is kept between 0 and the screen's
// extent across the edge, so an oversized bar still fits on the screen.

// The bar docked on its edge: the full length of the edge, `thickness` deep.
QRect edgeRectangle(int barPosition, const QRect& screen, int thickness);

// The rectangle the system offered for the edge, set back to `thickness` from its edge side.
QRect keepThickness(int barPosition, const QRect& offered, int thickness);

// The edge nearest to a point, split by the screen's two diagonals. Points on a diagonal go
// to the top in the upper half, to the right or left in the lower half.
int nearestEdge(const QRect& screen, const QPoint& point);

// True when the pointer moved less than kDragThreshold pixels in both directions.
bool isClickWithoutMove(const QPoint& press, const QPoint& release);

// While dragging: the edge to preview the bar on, or nothing when no preview is due
// (tracking off, button up, or the pointer still over the bar).
std::optional<int> previewEdge(const AppBarProperties& props, bool buttonDown,
                               const QPoint& pointer, const QRect& bar, const QRect& screen);

// The bar's edge once the button is released: the nearest edge after a drag, otherwise
// the current BarPosition.
int edgeAfterDrag(const AppBarProperties& props, const QPoint& press, const QPoint& release,
                  const QRect& screen);

// The bar hidden against its edge with only `exposure` pixels left on the screen; it keeps
// the full length of the edge. The exposure is kept between 0 and the thickness.
QRect hiddenRectangle(int barPosition, const QRect& screen, int thickness, int exposure);

// Where the pointer brings the hidden bar back: the visible part of the hidden bar, or the
// screen's outermost pixel row along the edge when nothing of it is visible, so that a bar
// hidden with no exposure can still be reached.
QRect revealStrip(int barPosition, const QRect& screen, int thickness, int exposure);

// True when the bar lies partly beyond its edge of the screen (it is hidden or sliding).
bool isPartlyHidden(int barPosition, const QRect& screen, const QRect& bar);

// The bar moved back fully against its edge, keeping its size.
QRect backAgainstEdge(int barPosition, const QRect& screen, const QRect& bar);

// The moves from one rectangle to another: steps of one thirtieth of the distance, rounded
// to whole pixels, a step that would not move the window left out; the last is `to`. Each
// move has the size of `to`. Empty when there is nothing to move.
QList<QRect> slideSteps(const QRect& from, const QRect& to);

// The moves that hide the bar from where it is now (see hiddenRectangle, slideSteps).
QList<QRect> hidingSteps(int barPosition, const QRect& screen, const QRect& bar, int exposure);

// The hiding timer runs only while the program runs, with auto-hide and a non-zero interval.
bool hidingTimerEnabled(const AppBarProperties& props, bool running);

QRect pixelsToTwips(const QRect& pixels);

} // namespace keo
