#pragma once

#include <QRect>

class QWidget;

namespace keo {

// The strip of the screen that a docked bar keeps for itself, as the window manager's strut
// properties (_NET_WM_STRUT_PARTIAL and the older _NET_WM_STRUT). Off X11 (offscreen tests,
// Wayland) these do nothing.

// Reserves `bar` (in screen pixels) on the edge `barPosition` for `window`.
void setX11Strut(QWidget* window, int barPosition, const QRect& bar);

// Gives the reserved strip back; nothing when the window has no native window yet.
void clearX11Strut(QWidget* window);

} // namespace keo
