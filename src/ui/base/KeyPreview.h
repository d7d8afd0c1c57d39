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

} // namespace keo
