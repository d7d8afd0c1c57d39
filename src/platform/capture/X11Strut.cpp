/*
 * Writes and removes the window manager's strut properties on a widget's native X11 window through
 * the xcb connection Qt already holds. setX11Strut converts the bar from device-independent to
 * device pixels, fills the twelve values of the partial strut for its edge and writes both the
 * partial and the four-value older property; clearX11Strut deletes both. Without an X11
 * connection, a window or an atom they return or skip that property.
 */
#include "platform/capture/X11Strut.h"

#include "core/capture/AppBarGeometry.h"

#include <QGuiApplication>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace keo {

namespace {

xcb_connection_t* x11Connection()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    // only_if_exists is 0, so the server creates the atom when it does not know it yet; errors are
    // discarded through the null error pointer.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return XCB_ATOM_NONE;
    const xcb_atom_t atom = reply->atom;
    // xcb hands the reply to the caller, who must free it.
    std::free(reply);
    return atom;
}

// The root window's size: struts count from the root's edges, not the monitor's.
QSize rootSize(xcb_connection_t* connection)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    // Only the first root screen of the setup is used.
    return screen ? QSize(screen->width_in_pixels, screen->height_in_pixels) : QSize();
}

} // namespace

void setX11Strut(QWidget* window, int barPosition, const QRect& bar)
{
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window || bar.isEmpty())
        return;
    const QSize root = rootSize(connection);
    // Qt geometry is in device-independent pixels, X11 in device pixels: with ratio 2, a bar 40
    // high at top 0 becomes 80.
    const qreal ratio = window->devicePixelRatioF();
    const QRect r(qRound(bar.left() * ratio), qRound(bar.top() * ratio),
                  qRound(bar.width() * ratio), qRound(bar.height() * ratio));

    // left, right, top, bottom, then the start and end of each along its edge.
    std::array<uint32_t, 12> partial{};
    switch (barPosition) {
    case AppBarEdge::Top:
        // The top strut is the thickness measured from the root's top: a bar at y 0 and 40 high
        // gives 40.
        partial[2] = static_cast<uint32_t>(std::max(0, r.top() + r.height()));
        partial[8] = static_cast<uint32_t>(std::max(0, r.left()));
        // QRect::right() is inclusive, left + width - 1.
        partial[9] = static_cast<uint32_t>(std::max(0, r.right()));
        break;
    case AppBarEdge::Bottom:
        // Counted up from the root's bottom: root 1080 high, bar top at 1040, strut 40.
        partial[3] = static_cast<uint32_t>(std::max(0, root.height() - r.top()));
        partial[10] = static_cast<uint32_t>(std::max(0, r.left()));
        partial[11] = static_cast<uint32_t>(std::max(0, r.right()));
        break;
    case AppBarEdge::Left:
        partial[0] = static_cast<uint32_t>(std::max(0, r.left() + r.width()));
        partial[4] = static_cast<uint32_t>(std::max(0, r.top()));
        partial[5] = static_cast<uint32_t>(std::max(0, r.bottom()));
        break;
    case AppBarEdge::Right:
        partial[1] = static_cast<uint32_t>(std::max(0, root.width() - r.left()));
        partial[6] = static_cast<uint32_t>(std::max(0, r.top()));
        partial[7] = static_cast<uint32_t>(std::max(0, r.bottom()));
        break;
    default:
        // An unknown edge leaves the window's properties untouched.
        return;
    }

    // winId() creates the native window when there is none yet, unlike internalWinId in
    // clearX11Strut.
    const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t strutPartial = internAtom(connection, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t strut = internAtom(connection, "_NET_WM_STRUT");
    if (strutPartial != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, strutPartial, XCB_ATOM_CARDINAL,
                            32, 12, partial.data());
    // Window managers that know only the older property reserve the whole edge.
    if (strut != XCB_ATOM_NONE)
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, strut, XCB_ATOM_CARDINAL, 32, 4,
                            partial.data());
    // Flushed so the requests reach the server now rather than with the next batch.
    xcb_flush(connection);
}

void clearX11Strut(QWidget* window)
{
    xcb_connection_t* connection = x11Connection();
    // internalWinId is 0 before the native window exists; nothing is created just to delete
    // properties.
    if (!connection || !window || !window->internalWinId())
        return;
    const xcb_window_t id = static_cast<xcb_window_t>(window->internalWinId());
    for (const char* name : {"_NET_WM_STRUT_PARTIAL", "_NET_WM_STRUT"}) {
        const xcb_atom_t atom = internAtom(connection, name);
        if (atom != XCB_ATOM_NONE)
            xcb_delete_property(connection, id, atom);
    }
    xcb_flush(connection);
}

} // namespace keo
