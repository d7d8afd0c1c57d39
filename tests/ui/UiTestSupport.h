#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QComboBox;
class QTimer;

namespace keo::test {

// Runs `handle` once on the next modal window as soon as it shows, while the watch lives;
// the caller then starts the code that opens it. The handler must close the window.
class ModalWatch
{
public:
    explicit ModalWatch(std::function<void(QWidget*)> handle);
    ~ModalWatch();
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

private:
    QTimer* m_timer;
};

// Deletes the windows that asked to be deleted.
void flushDeletes();

// Picks a name in a combo box the way the pupil does: popup, item, Enter.
void pickInCombo(QComboBox* combo, const QString& text);

} // namespace keo::test
