#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace keo {

// Lets a window see every key before the control that has the focus, as KEO's windows have
// always done: the handler gets the classic key code and shift state and says whether it
// took the key.
class KeyPreview : public QObject
{
public:
    using Handler = std::function<bool(int keyCode, int shift)>;

    // Belongs to the window it watches.
    KeyPreview(QWidget* window, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    Handler m_handler;
};

// The window's key handler, written as KEO's windows write it (`Form_KeyDown(keyCode, shift,
// handled)`), sees every key first.
template <class Window>
void previewKeys(Window* window, void (Window::*keyDown)(int, int, bool&))
{
    new KeyPreview(window, [window, keyDown](int keyCode, int shift) {
        bool handled = false;
        (window->*keyDown)(keyCode, shift, handled);
        return handled;
    });
}

} // namespace keo
