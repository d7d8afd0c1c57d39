/*
 * Filters key presses on a window's native handle and hands them to the handler as classic codes;
 * when the handler takes a key, the filter stops it before the focused control sees it.
 */
#include "KeyPreview.h"

#include "KeyCodes.h"

#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace keo {

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler))
{
    // The native window exists once shown, and is made again when the flags change.
    window->installEventFilter(this);
    if (QWindow* handle = window->windowHandle())
        handle->installEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    // On each Show the filter is put on the handle again, removed first so it is never installed
    // twice, since the handle may have been made anew.
    if (watched == m_window && event->type() == QEvent::Show) {
        if (QWindow* handle = m_window->windowHandle()) {
            handle->removeEventFilter(this);
            handle->installEventFilter(this);
        }
    } else if (watched == m_window->windowHandle() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        return m_handler(classicKeyCode(key->key()), classicShiftState(key->modifiers()));
    }
    return QObject::eventFilter(watched, event);
}

} // namespace keo
