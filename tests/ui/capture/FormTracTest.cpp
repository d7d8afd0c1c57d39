/*
 * Tests the trace window. The fixture builds the test program, creates a user with trace files
 * under a Users folder, and loads the user the way the main window does. trace() builds events on
 * the test clock and feeds them to the session's recorder. The window is built over the session
 * and read back row by row, each row's cells joined with '|', so the tests compare what it lists
 * with what was recorded, reloaded or cleared.
 */
#include "ui/capture/FormTrac.h"

#include "TestProgram.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceEvents.h"
#include "core/capture/TraceRecorder.h"
#include "core/shell/UserOpening.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace keo;
using namespace keo::test;

namespace {

// A navigation content with ';' characters inside, which the address column must show whole.
const QString kNav = QStringLiteral("A;vers cadre : - ;http://a.fr/p?x=1;y=2");

// Anne, a pupil with a trace file, opened as the main window opens her.
class FormTracTest : public ::testing::Test, public TestProgram
{
protected:
    FormTracTest()
    {
        app.settings.UsersFolder = folder.file("Users");
        QDir().mkpath(folder.file("Users/anne"));
        User(app.users).CreateFilesTraceAndHisto(QStringLiteral("anne"));
        // A user that cannot be loaded throws, which fails the test before its body runs.
        if (!LoadUser(app.session, app.users, QStringLiteral("anne")))
            throw std::runtime_error("anne cannot be opened");
    }

    void trace(int code, qint16 fen, const QString& contenu)
    {
        // Each event takes the clock's current time, so clock.set changes the time of the events
        // that follow.
        TraceEvent event = CreateEventTrace(app.errors, app.clock, code, fen, contenu);
        app.session.Recorder().ProcessTrace(event);
    }

    FormTrac& open()
    {
        // Each call builds a new window and deletes any earlier one.
        form = std::make_unique<FormTrac>(app.errors, app.session);
        return *form;
    }

    QStringList rows() const
    {
        QStringList out;
        // Only top-level items are read, as the list has no nested rows.
        QTreeWidget* liste = form->ListView();
        for (int i = 0; i < liste->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < liste->columnCount(); ++c)
                cells << liste->topLevelItem(i)->text(c);
            out << cells.join(u'|');
        }
        return out;
    }

    // The newest row is the selected one, and the only one.
    void expectLastSelected() const
    {
        QTreeWidget* liste = form->ListView();
        ASSERT_GT(liste->topLevelItemCount(), 0);
        QTreeWidgetItem* last = liste->topLevelItem(liste->topLevelItemCount() - 1);
        EXPECT_EQ(liste->currentItem(), last);
        // Both the current item and the selection are checked, so a second selected row also
        // fails.
        EXPECT_EQ(liste->selectedItems(), QList<QTreeWidgetItem*>{last});
    }

    std::unique_ptr<FormTrac> form;
};

} // namespace

TEST_F(FormTracTest, AHiddenWindowOfFiveColumnsWithoutControlBox)
{
    open();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Trace des événements de navigation"));
    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    // The window keeps a title bar but has no system menu and no close, minimise or maximise
    // button.
    EXPECT_FALSE(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    QTreeWidget* liste = form->ListView();
    QStringList captions;
    for (int c = 0; c < liste->columnCount(); ++c)
        captions << liste->headerItem()->text(c);
    EXPECT_EQ(captions, QStringList({"Action", "Adresse", "Date", "Heure", "Fen"}));
    const QFontMetrics texte(liste->font());
    // Column widths are measured in the list's font from sample digit strings, except the address
    // column, which takes three quarters of the list's width.
    EXPECT_EQ(liste->columnWidth(0), texte.horizontalAdvance(QStringLiteral("0123456789")));
    EXPECT_EQ(liste->columnWidth(1), liste->width() * 3 / 4);
    EXPECT_EQ(liste->columnWidth(2), texte.horizontalAdvance(QStringLiteral("0123456789")));
    EXPECT_EQ(liste->columnWidth(3), texte.horizontalAdvance(QStringLiteral("01234567890")));
    EXPECT_EQ(liste->columnWidth(4), texte.horizontalAdvance(QStringLiteral("01234")));

    // The list follows the window's size.
    form->show();
    form->resize(800, 500);
    QCoreApplication::processEvents();
    EXPECT_LE(liste->width(), 800);
    // The list fills the window less a small margin: at most 14 pixels across and 27 down.
    EXPECT_GE(liste->width(), 800 - 14);
    EXPECT_LE(liste->height(), 500);
    EXPECT_GE(liste->height(), 500 - 27);
}

TEST_F(FormTracTest, OpeningShowsTheTraceFileWithTheLastEventSelected)
{
    // Opening the session records an OSess event first, which is why five rows show after four
    // trace calls.
    OpenSession(app.session, app.dialogs);
    trace(TraceCode::ONavig, 0, QString());
    trace(TraceCode::OFen, 1, QString());
    trace(TraceCode::DNav, 1, kNav);
    clock.set(QDateTime(QDate(2026, 3, 5), QTime(9, 8, 0)));
    trace(TraceCode::Titre, 1, QStringLiteral("Une page"));
    // The administrator inspects her recorded trace.
    app.session.AdminMode = true;
    ASSERT_TRUE(LoadUser(app.session, app.users, QStringLiteral("anne")));
    ASSERT_EQ(app.session.Recorder().trace()->Count(), 5);

    open();
    // The first four events share the fixture's starting time; only the title, traced after
    // clock.set, shows the later time.
    EXPECT_EQ(rows(), QStringList({
                          "OSess||05/03/2026|09:07:03|0",
                          "ONavig||05/03/2026|09:07:03|0",
                          "OFen||05/03/2026|09:07:03|1",
                          "DNav|" + kNav + "|05/03/2026|09:07:03|1",
                          "Titre|Une page|05/03/2026|09:08:00|1",
                      }));
    expectLastSelected();

    // Nothing is traced in administrator mode, so nothing shows.
    trace(TraceCode::FNavig, 0, QString());
    EXPECT_EQ(rows().size(), 5);
}

TEST_F(FormTracTest, FollowsTheTraceAddedLoadedAndCleared)
{
    OpenSession(app.session, app.dialogs);
    open();
    form->show();
    // A newly opened session already lists its OSess event when the window opens.
    EXPECT_EQ(rows(), QStringList({"OSess||05/03/2026|09:07:03|0"}));

    trace(TraceCode::DNav, 2, kNav);
    EXPECT_EQ(rows().last(), "DNav|" + kNav + "|05/03/2026|09:07:03|2");
    expectLastSelected();
    // A title repeated in its window is dropped by the filters and never shows.
    trace(TraceCode::Titre, 2, QStringLiteral("Une page"));
    trace(TraceCode::Titre, 2, QStringLiteral("Une page"));
    // Three rows: OSess, DNav and one Titre; the second identical title adds none.
    EXPECT_EQ(rows().size(), 3);
    expectLastSelected();
    // More rows than the window holds: the newest stays in sight.
    for (int i = 0; i < 60; ++i)
        trace(TraceCode::DNav, 1, kNav);
    // Lets the list scroll to its newest item before visibility is checked.
    QCoreApplication::processEvents();
    QTreeWidget* liste = form->ListView();
    QTreeWidgetItem* last = liste->topLevelItem(liste->topLevelItemCount() - 1);
    const auto enVue = [liste](QTreeWidgetItem* item) {
        const QRect rect = liste->visualItemRect(item);
        // An item counts as in sight when its rectangle lies between the viewport's top and
        // bottom.
        return rect.top() >= 0 && rect.bottom() <= liste->viewport()->rect().bottom();
    };
    EXPECT_TRUE(enVue(last));
    EXPECT_FALSE(enVue(liste->topLevelItem(0)));

    // Reloaded from the file: the same rows, rebuilt.
    app.session.Recorder().LoadTrace();
    // 63 rows: the 3 rows before the loop plus its 60 DNav events.
    EXPECT_EQ(rows().size(), 63);
    EXPECT_EQ(rows().at(1), "DNav|" + kNav + "|05/03/2026|09:07:03|2");
    expectLastSelected();

    // Emitting TraceCleared alone empties the list.
    Q_EMIT app.session.Recorder().trace()->TraceCleared();
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(FormTracTest, WithoutATraceTheListIsEmpty)
{
    // With the recorder's trace dropped, the window has no trace to list and shows no rows.
    app.session.Recorder().dropTrace();
    open();
    EXPECT_EQ(form->ListView()->topLevelItemCount(), 0);
}
