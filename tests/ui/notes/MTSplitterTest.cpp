/*
 * Checks MTSplitter, a widget that lays two child panes on either side of a bar that the mouse can
 * drag, inside a 400 by 300 window. The tests cover attaching the panes, the tile and border
 * modes, hiding a pane, a fixed pane on resize, dragging with and without live resizing, and the
 * limits on its properties. Each test gets a fresh fixture whose two panes are children of the
 * splitter. Drags are driven by sending synthetic mouse events straight to the bar that PicSplit
 * returns. Only the error test builds a TestProgram, to see error 50000 reported through a
 * Procedure's dialogs.
 */
#include "ui/notes/MTSplitter.h"

#include "TestProgram.h"
#include "core/base/ErrorHandler.h"

#include <QApplication>
#include <QMouseEvent>
#include <QRubberBand>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <ostream>

using namespace keo;
using namespace keo::test;

// When an EXPECT_EQ on two QRect values fails, gtest uses this overload to print x, y, width and
// height instead of raw bytes.
static void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

namespace {

// A splitter of 400 x 300 pixels with two panes of its own, shown offscreen.
class MTSplitterTest : public ::testing::Test
{
protected:
    MTSplitterTest()
    {
        // Every expected geometry below comes from this size; for example, half of 300 gives a top
        // pane 150 high.
        splitter.resize(400, 300);
        // The splitter is shown so that isVisible on the panes and the bar reflects the splitter's
        // own hide and show decisions.
        splitter.show();
    }

    // The person's mouse on the bar, in the bar's own coordinates.
    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* bar = splitter.PicSplit();
        // During a press or a move the button counts as held; after a release nothing is held, as
        // a real mouse would report.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
        // The global position is mapped from the bar so that the event carries both coordinates
        // consistently; a move names no button, by Qt's convention.
        QMouseEvent event(type, at, bar->mapToGlobal(at),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        // sendEvent delivers the event synchronously, so the caller can check geometries right
        // after each call.
        QApplication::sendEvent(bar, &event);
    }

    // The splitter is declared before the panes because members are built in declaration order,
    // and the panes need it as their parent; as parent it also deletes them.
    MTSplitter splitter;
    QWidget* first = new QWidget(&splitter);
    QWidget* second = new QWidget(&splitter);
};

// Four widgets that are not direct children must each be refused: an unparented widget, a child of
// a pane, null, and the bar itself.
TEST_F(MTSplitterTest, AttachingAControlThatIsNotAChildRaisesError50000)
{
    QWidget stranger;
    QWidget* grandChild = new QWidget(first);
    for (QWidget* other :
         {&stranger, grandChild, static_cast<QWidget*>(nullptr), splitter.PicSplit()}) {
        try {
            splitter.AttachObjects(first, other);
            // Reached only if AttachObjects returned normally instead of throwing.
            ADD_FAILURE() << "attached";
        } catch (const KeoError& error) {
            EXPECT_EQ(error.number(), 50000);
            EXPECT_EQ(error.description(),
                      QStringLiteral("Impossible d'attacher un contrôle non enfant"));
        }
        // A refused attach must leave the splitter unattached after each of the four tries.
        EXPECT_FALSE(splitter.attached());
    }

    // Through the uniform handler of the procedure that attaches. Only this test needs a
    // program, so it builds its own rather than every splitter test.
    TestProgram program(QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7)), [] {});
    ScriptedDialogs& dialogs = program.dialogs;
    ProgramServices& app = program.app;
    // The queued Ignore answers the error dialog so that the step does not block.
    dialogs.queueAnswer(DialogAnswer::Ignore);
    Procedure proc(app.errors, "Digest", "Form_Load");
    // step returns false because the lambda threw; the 4 passed to it is the line number quoted in
    // the message.
    EXPECT_FALSE(proc.step(4, [&] { splitter.AttachObjects(&stranger, second); }));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().front().text,
              QStringLiteral("Erreur 50000 à la ligne 4.\r\nImpossible d'attacher un contrôle "
                             "non enfant"));
}

// In the default tile mode the panes stack: the top takes 300 / 2 = 150, the 8-pixel bar sits at y
// = 150, and the bottom starts at 158 with 300 - 158 = 142.
TEST_F(MTSplitterTest, AttachingLaysOutAndSetsTheSizingPointer)
{
    splitter.AttachObjects(first, second);
    EXPECT_TRUE(splitter.attached());
    EXPECT_EQ(first->geometry(), QRect(0, 0, 400, 150));
    EXPECT_EQ(splitter.PicSplit()->geometry(), QRect(0, 150, 400, 8));
    EXPECT_EQ(second->geometry(), QRect(0, 158, 400, 142));
    EXPECT_EQ(splitter.PicSplit()->cursor().shape(), Qt::SplitVCursor);

    // A new mode swaps the bar and its pointer at once.
    splitter.setTileMode(1);
    // Mode 1 splits side by side: the bar moves to x = 400 / 2 = 200 and the second pane gets 400
    // - 208 = 192.
    EXPECT_EQ(splitter.PicSplit()->cursor().shape(), Qt::SplitHCursor);
    EXPECT_EQ(splitter.PicSplit()->geometry(), QRect(200, 0, 8, 300));
    EXPECT_EQ(second->geometry(), QRect(208, 0, 192, 300));

    splitter.DettachObjects();
    EXPECT_FALSE(splitter.attached());
    // After detaching, the bar no longer has a cursor of its own and the splitter holds no first
    // pane.
    EXPECT_FALSE(splitter.PicSplit()->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(splitter.firstChild(), nullptr);
}

// Border style 1 insets everything by one pixel, leaving 398 by 298 at (1, 1). The bar stays at x
// = 200, so the first pane spans 1 to 199 (width 199) and the second spans 208 to 398 (width 191).
TEST_F(MTSplitterTest, WithABorderThePanesStayInside)
{
    splitter.setBorderStyle(1);
    splitter.setTileMode(1);
    splitter.AttachObjects(first, second);
    EXPECT_EQ(first->geometry(), QRect(1, 1, 199, 298));
    EXPECT_EQ(splitter.PicSplit()->geometry(), QRect(200, 1, 8, 298));
    EXPECT_EQ(second->geometry(), QRect(208, 1, 191, 298));
}

TEST_F(MTSplitterTest, AHiddenPaneLeavesTheWholeAreaToTheOther)
{
    splitter.AttachObjects(first, second);
    // Hiding the first pane also hides the bar, and the second pane takes the whole 400 by 300.
    splitter.setLeftOrTopVisible(false);
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(splitter.PicSplit()->isVisible());
    EXPECT_EQ(second->geometry(), QRect(0, 0, 400, 300));
    // Showing the pane again restores the 150 / 8 / 142 layout from before.
    splitter.setLeftOrTopVisible(true);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(splitter.PicSplit()->isVisible());
    EXPECT_EQ(first->geometry(), QRect(0, 0, 400, 150));
    EXPECT_EQ(second->geometry(), QRect(0, 158, 400, 142));
}

// Thirty percent of 400 gives a first pane of 120. With FixedPane 1 it keeps that width when the
// window doubles to 800, and the second pane gets 800 - 128 = 672.
TEST_F(MTSplitterTest, TheFirstPaneKeepsItsWidthWhenTheWindowGrows)
{
    splitter.setTileMode(1);
    splitter.setMaxTilePercent(50);
    splitter.setTilePercent(30);
    splitter.setFixedPane(1);
    splitter.AttachObjects(first, second);
    EXPECT_EQ(first->width(), 120);
    splitter.resize(800, 300);
    EXPECT_EQ(first->width(), 120);
    EXPECT_EQ(second->geometry(), QRect(128, 0, 672, 300));
}

TEST_F(MTSplitterTest, WithoutHotSplitAnOutlineFollowsTheBarUntilTheRelease)
{
    splitter.setHotSplit(false);
    splitter.AttachObjects(first, second);
    QSignalSpy moving(&splitter, &MTSplitter::SplitBarMoving);

    mouse(QEvent::MouseButtonPress, QPoint(100, 3));
    // The move from y = 3 to y = 33 is a 30-pixel step, so the outline lands at 150 + 30 = 180
    // while the panes keep their place.
    mouse(QEvent::MouseMove, QPoint(100, 33));
    ASSERT_NE(splitter.dragOutline(), nullptr);
    EXPECT_TRUE(splitter.dragOutline()->isVisible());
    EXPECT_EQ(splitter.dragOutline()->geometry(), QRect(0, 180, 400, 8));
    EXPECT_EQ(first->height(), 150); // the panes wait for the release
    EXPECT_EQ(moving.count(), 1);

    // A step that would reach the maximum (90 %) is refused, yet reported.
    mouse(QEvent::MouseMove, QPoint(100, 3 + 90));
    // Even the refused step emits SplitBarMoving, so the count goes up while the outline stays at
    // 180.
    EXPECT_EQ(moving.count(), 2);
    EXPECT_EQ(splitter.dragOutline()->geometry(), QRect(0, 180, 400, 8));

    // Another button's release does not end the drag.
    mouse(QEvent::MouseButtonRelease, QPoint(100, 3), Qt::RightButton);
    EXPECT_NE(splitter.dragOutline(), nullptr);

    // The left release commits the outline: the first pane becomes 180 high, the second becomes
    // 300 - 188 = 112, and the percentage becomes 180 / 300 = 60.
    mouse(QEvent::MouseButtonRelease, QPoint(100, 3));
    EXPECT_EQ(splitter.dragOutline(), nullptr);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 400, 180));
    EXPECT_EQ(second->geometry(), QRect(0, 188, 400, 112));
    EXPECT_DOUBLE_EQ(splitter.TilePercent(), 60);

    // No drag any more: moves do nothing.
    mouse(QEvent::MouseMove, QPoint(100, 50));
    EXPECT_EQ(moving.count(), 2);
    EXPECT_EQ(splitter.PicSplit()->y(), 180);
}

TEST_F(MTSplitterTest, WithHotSplitThePanesFollowTheBar)
{
    splitter.setTileMode(1);
    splitter.AttachObjects(first, second);
    mouse(QEvent::MouseButtonPress, QPoint(4, 100));
    // The move from x = 4 to x = -36 is -40 pixels, so the bar goes from 200 to 160. The panes
    // follow at once (widths 160 and 400 - 168 = 232) and no outline is created.
    mouse(QEvent::MouseMove, QPoint(-36, 100));
    EXPECT_EQ(splitter.dragOutline(), nullptr);
    EXPECT_EQ(first->width(), 160);
    EXPECT_EQ(second->geometry(), QRect(168, 0, 232, 300));
    mouse(QEvent::MouseButtonRelease, QPoint(4, 100));
    // On release the percentage becomes 160 / 400 = 40.
    EXPECT_DOUBLE_EQ(splitter.TilePercent(), 40);
}

// Properties are read and written through Qt's property system by name, so the clamping rules
// apply on that path too.
TEST_F(MTSplitterTest, PropertiesKeepTheirRules)
{
    EXPECT_EQ(splitter.property("TileMode").toInt(), 0);
    EXPECT_EQ(splitter.property("TileBarSize").toDouble(), 120);
    EXPECT_EQ(splitter.property("FixedPane").toInt(), 0);
    EXPECT_TRUE(splitter.property("HotSplit").toBool());
    // The maximum is clamped to 90 and the minimum to 10, and TilePercent is then held under that
    // maximum: 95 becomes 90.
    splitter.setProperty("maxTilePercent", 100);
    splitter.setProperty("minTilePercent", 0);
    EXPECT_EQ(splitter.maxTilePercent(), 90);
    EXPECT_EQ(splitter.minTilePercent(), 10);
    splitter.setProperty("TilePercent", 95.0);
    EXPECT_EQ(splitter.TilePercent(), 90);
    // The splitter's tooltip text is passed on to the bar.
    splitter.setToolTipText(QStringLiteral("Glisser pour redimensionner"));
    EXPECT_EQ(splitter.PicSplit()->toolTip(), QStringLiteral("Glisser pour redimensionner"));
}

} // namespace
