#include "NavigationFixture.h"
#include "core/capture/TraceEvent.h"
#include "platform/web/BrowserWindow.h"
#include "ui/capture/FormBar.h"
#include "ui/history/FormHistorique.h"
#include "ui/shell/EndWithMainWindow.h"
#include "ui/shell/FormUsers.h"

#include <QAction>
#include <QApplication>
#include <QTimer>

namespace keo::test {
namespace {

// Counts the requests to end the program, and keeps the test process from ending.
class QuitRequests : public QObject
{
public:
    QuitRequests() { qApp->installEventFilter(this); }
    ~QuitRequests() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::Quit)
            return false;
        ++count;
        return true;
    }
};

class ProgramLifetimeTest : public NavigationFixture
{
protected:
    void TearDown() override
    {
        QApplication::setQuitOnLastWindowClosed(false);
        NavigationFixture::TearDown();
    }

    // Runs the steps from the application's own event loop, where closing a last window ends
    // the program, until `fini` holds (or a guard against a hang ends it).
    void dansLaBoucle(const std::function<void()>& steps, const std::function<bool()>& fini)
    {
        QTimer::singleShot(0, steps);
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (fini())
                QCoreApplication::exit(0);
        });
        poll.start(10);
        QTimer::singleShot(120000, [] { QCoreApplication::exit(1); });
        QApplication::exec();
    }
};

TEST_F(ProgramLifetimeTest, ClosingTheLastWindowsLeavesTheBarAndQuitterEndsKeo)
{
    // Qt's default, as the program starts.
    QApplication::setQuitOnLastWindowClosed(true);
    QPointer<FormUsers> main =
        new FormUsers(app.errors, app.dialogs, app.settings, app.program, app.users, app.session);
    main->setAttribute(Qt::WA_DeleteOnClose);
    EndWithMainWindow(*main);
    QuitRequests quits;

    dansLaBoucle(
        [&] {
            main->show();
            // As "Naviguer" leaves it.
            main->hide();
            ouvreFenetre("http://www.site-un.test/");
            bar->button("Historique")->trigger();
            ASSERT_NE(bar->Historique(), nullptr);
            // The history window closed last, when it is the only one.
            fenetre(1)->close();
            attends([] { return false; }, 500);
            bar->Historique()->close();
            attends([] { return false; }, 500);
            EXPECT_EQ(quits.count, 0);
            EXPECT_FALSE(bar.isNull());
            EXPECT_TRUE(trace(TraceCode::FSess).empty());
            // Then the last browser window.
            bar->button("Naviguer")->trigger();
            ASSERT_TRUE(attends([&] { return fenetre(2) != nullptr && fenetre(2)->isVisible(); }));
            fenetre(2)->close();
            attends([] { return false; }, 500);
            EXPECT_EQ(quits.count, 0);
            ASSERT_FALSE(bar.isNull());
            EXPECT_TRUE(bar->isVisible());
            EXPECT_TRUE(trace(TraceCode::FSess).empty());

            // "Fermer" brings the main window back; closing it ends KEO.
            QObject::connect(bar, &FormBar::closed, main, &QWidget::show);
            bar->button("Fermer")->trigger();
            ASSERT_TRUE(main->isVisible());
            main->close();
        },
        [&] { return main.isNull() && quits.count > 0; });
    EXPECT_TRUE(main.isNull());
    EXPECT_EQ(quits.count, 1);
}

} // namespace
} // namespace keo::test
