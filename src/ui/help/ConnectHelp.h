#pragma once

#include "core/help/HTMLHelp.h"

#include <QObject>
#include <type_traits>

namespace keo {

namespace detail {
template <class Window, class = void> struct ClosesHelp : std::false_type
{
};
template <class Window>
struct ClosesHelp<Window, std::void_t<decltype(&Window::closeHelpRequested)>> : std::true_type
{
};
} // namespace detail

// F1 in the window shows its topic; a window that closes help when it unloads does so.
// The window emits helpRequested(int topic) and, when it closes help, closeHelpRequested().
template <class Window> void connectHelp(Window* window, HTMLHelp& help)
{
    QObject::connect(window, &Window::helpRequested, window, [window, &help](int topic) {
        help.setHHTopicID(topic);
        help.HHDisplayTopicID(qintptr(window->window()->winId()));
    });
    if constexpr (detail::ClosesHelp<Window>::value)
        QObject::connect(window, &Window::closeHelpRequested, window, [&help] { help.HHClose(); });
}

} // namespace keo
