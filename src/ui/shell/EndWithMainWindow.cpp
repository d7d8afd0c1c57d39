#include "EndWithMainWindow.h"

#include "FormUsers.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace keo {
namespace {

// Notes at the main window's closing whether it ends KEO, and ends it once the window is gone.
class MainWindowEndWatcher : public QObject
{
public:
    explicit MainWindowEndWatcher(FormUsers& main) : m_main(&main)
    {
        main.installEventFilter(this);
        connect(&main, &QObject::destroyed, this, [this] {
            if (m_fin)
                QCoreApplication::quit();
            deleteLater();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Compared as objects: the window being destroyed still sends events, and is then no
        // FormUsers any more.
        if (event->type() == QEvent::Close && watched == m_main.data())
            m_fin = static_cast<FormUsers*>(watched)->farewell();
        return false;
    }

private:
    QPointer<QObject> m_main;
    bool m_fin = false;
};

} // namespace

void EndWithMainWindow(FormUsers& main)
{
    QApplication::setQuitOnLastWindowClosed(false);
    new MainWindowEndWatcher(main);
}

} // namespace keo
