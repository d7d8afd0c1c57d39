/*
 * Gives each UI test executable one QApplication through a gtest global environment, registered
 * during static initialisation. It also provides helpers that handle modal windows, run deferred
 * deletions and pick items in combo boxes.
 */
#include "UiTestSupport.h"

#include "platform/help/HelpScheme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace keo::test {
namespace {

// One QApplication for the whole executable, offscreen.
class QtEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // argc and argv are static because QApplication keeps references to them for as long as it
        // lives.
        static int argc = 1;
        static char name[] = "keo-tests-ui";
        static char* argv[] = {name, nullptr};
        // The help scheme is registered before the QApplication is created.
        keo::registerHelpScheme();
        m_app = new QApplication(argc, argv);
        QCoreApplication::setApplicationVersion(QStringLiteral("4.3.1"));
        // Closing a test's last window must not quit the application that all the tests share.
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override
    {
        // Pending deferred deletions run while the application still exists.
        flushDeletes();
        delete m_app;
    }

private:
    QApplication* m_app = nullptr;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace

ModalWatch::ModalWatch(std::function<void(QWidget*)> handle) : m_timer(new QTimer)
{
    m_timer->setInterval(5);
    // The timer fires from whatever event loop is running, including a modal dialog's own loop.
    // The handler is called once a modal widget is visible, and the timer stops first, so the
    // handler runs at most once.
    QObject::connect(m_timer, &QTimer::timeout, [timer = m_timer, handle] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        handle(modal);
    });
    m_timer->start();
}

ModalWatch::~ModalWatch()
{
    // Deleting the timer also drops its connection, so a handler that has not fired yet never runs
    // after the watch is gone.
    delete m_timer;
}

void flushDeletes()
{
    // Deferred deletions are not delivered by a plain processEvents call made outside a running
    // loop, so they are sent explicitly first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void pickInCombo(QComboBox* combo, const QString& text)
{
    const int index = combo->findText(text);
    // An item that is not in the combo fails the test and returns before the popup opens.
    ASSERT_GE(index, 0) << text.toStdString();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    view->setCurrentIndex(combo->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
}

} // namespace keo::test
