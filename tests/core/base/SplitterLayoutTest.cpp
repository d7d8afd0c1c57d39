/*
 * Checks SplitterLayout, which splits an inner area into two panes and a bar from a share in
 * percent. The tests cover how it refuses out-of-range limits and settings, places the bar and
 * panes, and moves the bar while dragging. They also check that on a resize it keeps a fixed
 * pane's pixel size and each pane's least length. A layoutChildren call records the pane sizes
 * that later resizes start from, so tests run setters, resize, then layoutChildren.
 */
#include "core/base/SplitterLayout.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

using namespace keo;

// gtest picks up this PrintTo for QRect, so a failed comparison prints the rectangle's numbers.
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << ", " << r.height() << ")";
}

namespace {

using Step = SplitterLayout::DragStep;

TEST(SplitterLayout, LimitsOutsideTheRulesAreIgnored)
{
    struct Case
    {
        const char* name;
        bool setMax;
        int value;
        bool taken;
        int min;
        int max;
    };
    // From defaults of 10 and 90, a maximum is taken only above the minimum and below 100, and a
    // minimum only from 1 up to below the maximum; a refused value returns false and leaves both
    // limits unchanged.
    const std::vector<Case> cases = {
        {"max 100", true, 100, false, 10, 90},   {"max 0", true, 0, false, 10, 90},
        {"max = min", true, 10, false, 10, 90},  {"max below min", true, 5, false, 10, 90},
        {"max 50", true, 50, true, 10, 50},      {"max 99", true, 99, true, 10, 99},
        {"min 0", false, 0, false, 10, 90},      {"min 100", false, 100, false, 10, 90},
        {"min = max", false, 90, false, 10, 90}, {"min above max", false, 95, false, 10, 90},
        {"min -5", false, -5, false, 10, 90},    {"min 20", false, 20, true, 20, 90},
        {"min 1", false, 1, true, 1, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplitterLayout layout;
        EXPECT_EQ(c.setMax ? layout.setMaxTilePercent(c.value) : layout.setMinTilePercent(c.value),
                  c.taken);
        EXPECT_EQ(layout.minTilePercent(), c.min);
        EXPECT_EQ(layout.maxTilePercent(), c.max);
    }
}

TEST(SplitterLayout, TheShareIsClampedToTheLimits)
{
    const struct
    {
        double set;
        double kept;
    } cases[] = {{5, 20}, {20, 20}, {33.5, 33.5}, {50, 50}, {75, 50}, {-1, 20}};
    // With limits of 20 and 50, a lower or higher share is raised or lowered to the limit, while
    // 33.5 is kept without rounding.
    for (const auto& c : cases) {
        SplitterLayout layout;
        ASSERT_TRUE(layout.setMinTilePercent(20));
        ASSERT_TRUE(layout.setMaxTilePercent(50));
        layout.setTilePercent(c.set);
        EXPECT_EQ(layout.tilePercent(), c.kept) << c.set;
    }
}

TEST(SplitterLayout, BarAndPanesInTheInnerArea)
{
    struct Case
    {
        const char* name;
        int mode;
        double barTwips;
        double percent;
        bool firstVisible;
        bool secondVisible;
        QRect bar;
        QRect first;
        QRect second;
    };
    const QSize inner(400, 300);
    // Mode 1 places the panes side by side and mode 0 stacks them. The bar starts at share × full
    // length, rounded, so 33.3 % of 400 gives 133. Its thickness is the twips at 15 per pixel: 120
    // gives 8 and 90 gives 6. The second pane takes what is left after the bar: 400 − 141 = 259. A
    // hidden pane gets an empty rectangle and the other pane the whole area, while the bar keeps
    // its place.
    const std::vector<Case> cases = {
        {"side by side", 1, 120, 50, true, true, QRect(200, 0, 8, 300), QRect(0, 0, 200, 300),
         QRect(208, 0, 192, 300)},
        {"stacked", 0, 120, 50, true, true, QRect(0, 150, 400, 8), QRect(0, 0, 400, 150),
         QRect(0, 158, 400, 142)},
        {"tree bar of 90 twips", 0, 90, 30, true, true, QRect(0, 90, 400, 6), QRect(0, 0, 400, 90),
         QRect(0, 96, 400, 204)},
        {"share rounded", 1, 120, 33.3, true, true, QRect(133, 0, 8, 300), QRect(0, 0, 133, 300),
         QRect(141, 0, 259, 300)},
        {"first hidden", 1, 120, 30, false, true, QRect(120, 0, 8, 300), QRect(),
         QRect(0, 0, 400, 300)},
        {"second hidden", 0, 120, 30, true, false, QRect(0, 90, 400, 8), QRect(0, 0, 400, 300),
         QRect()},
        {"none visible", 1, 120, 30, false, false, QRect(120, 0, 8, 300), QRect(), QRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplitterLayout layout;
        layout.setTileMode(c.mode);
        layout.setTileBarSize(c.barTwips);
        layout.setTilePercent(c.percent);
        layout.setLeftOrTopVisible(c.firstVisible);
        layout.setRightOrBottomVisible(c.secondVisible);
        layout.resize(inner);
        EXPECT_EQ(layout.barRect(), c.bar);
        const SplitterLayout::Panes panes = layout.layoutChildren();
        EXPECT_EQ(panes.firstVisible, c.firstVisible);
        EXPECT_EQ(panes.secondVisible, c.secondVisible);
        EXPECT_EQ(panes.first, c.first);
        EXPECT_EQ(panes.second, c.second);
    }
}

TEST(SplitterLayout, DraggingStopsAtTheLastPlaceInsideTheLimits)
{
    // 400 pixels side by side: one pixel is a quarter of a percent; the bar starts at 200.
    struct Move
    {
        int pointer; // in the bar's own coordinates; the grab was at 3
        Step step;
        double percent;
        int barLeft;
    };
    // The pointer is measured from the bar's current left edge, so each move shifts the bar by
    // pointer − 3: from 240, −37 returns it to 200. A step that lands on a limit or passes it is
    // refused whole. From 320, 43 would reach 360, which is 90 %, while 42 reaches 359, which is
    // 89.75 %. From 41, 1000 is refused rather than cut down to the maximum.
    const struct
    {
        const char* name;
        std::vector<Move> moves;
    } cases[] = {
        {"follows the pointer",
         {{3, Step::Unchanged, 50, 200}, {43, Step::Moved, 60, 240}, {-37, Step::Moved, 50, 200}}},
        {"a step reaching the maximum exactly is refused",
         {{123, Step::Moved, 80, 320},
          {43, Step::Refused, 80, 320},
          {42, Step::Moved, 89.75, 359},
          {4, Step::Refused, 89.75, 359}}},
        {"beyond the minimum",
         {{-157, Step::Refused, 50, 200},
          {-156, Step::Moved, 10.25, 41},
          {2, Step::Refused, 10.25, 41},
          {1000, Step::Refused, 10.25, 41},
          {4, Step::Moved, 10.5, 42}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SplitterLayout layout;
        layout.setTileMode(SplitterLayout::SideBySide);
        layout.resize(QSize(400, 300));
        // dragTo moves the bar only between beginDrag and endDrag, as the Unchanged after endDrag
        // shows.
        layout.beginDrag(3);
        for (const Move& m : c.moves) {
            SCOPED_TRACE(m.pointer);
            EXPECT_EQ(layout.dragTo(m.pointer), m.step);
            EXPECT_DOUBLE_EQ(layout.tilePercent(), m.percent);
            EXPECT_EQ(layout.barRect().left(), m.barLeft);
        }
        // The panes follow the bar where it stopped.
        EXPECT_EQ(layout.layoutChildren().second.left(), c.moves.back().barLeft + 8);
        layout.endDrag();
        EXPECT_EQ(layout.dragTo(50), Step::Unchanged);
    }
}

TEST(SplitterLayout, TheFixedPaneKeepsItsSizeWhenTheAreaIsResized)
{
    struct Case
    {
        const char* name;
        int fixedPane;
        int newWidth;
        int firstWidth;
        int secondWidth;
    };
    // Side by side, 400 pixels at 30 %: 120 | bar 8 | 272.
    const std::vector<Case> cases = {
        {"both keep their shares", 0, 600, 180, 412},
        {"first kept on enlarging", 1, 600, 120, 472},
        {"first kept on shrinking", 1, 200, 120, 72},
        {"first within the maximum", 1, 130, 117, 5},
        {"second kept on enlarging", 2, 600, 320, 272},
        {"second within the minimum", 2, 250, 25, 217},
    };
    // fixedPane 0 keeps the share, so 30 % of 600 is 180; 1 keeps the first pane's pixels and 2
    // the second's, and the other pane takes the rest minus the 8-pixel bar. When the kept width
    // would push the share past a limit, the share is clamped: 120 of 130 exceeds 90 %, giving 117
    // and 5. Keeping 272 of 250 would leave the first pane below 10 %, so it gets 25 and the
    // second 217.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplitterLayout layout;
        layout.setTileMode(SplitterLayout::SideBySide);
        layout.setFixedPane(c.fixedPane);
        layout.setTilePercent(30);
        layout.resize(QSize(400, 100));
        // This first layoutChildren records the widths that the next resize keeps.
        layout.layoutChildren();
        layout.resize(QSize(c.newWidth, 100));
        const SplitterLayout::Panes panes = layout.layoutChildren();
        EXPECT_EQ(panes.first.width(), c.firstWidth);
        EXPECT_EQ(panes.second.width(), c.secondWidth);
    }
}

TEST(SplitterLayout, EachPaneGetsBackItsLeastLengthOnAResize)
{
    struct Case
    {
        const char* name;
        int minFirst;
        int minSecond;
        int firstLaidOut; // the width the first layout was given
        int maxPercent;
        int firstWidth;
        int secondWidth;
    };
    // The first pane keeps its width, at 30 %; then the area is 1020 pixels wide, bar 8.
    const std::vector<Case> cases = {
        {"a pane first laid out narrow", 250, 0, 567, 90, 250, 762},
        {"wider than its least length, it keeps its width", 250, 0, 1020, 90, 306, 706},
        {"the second's least length", 0, 800, 1020, 90, 212, 800},
        {"the first before the second", 250, 800, 1020, 90, 250, 762},
        {"over the limit in percent", 600, 0, 1020, 50, 600, 412},
        {"none", 0, 0, 567, 90, 170, 842},
    };
    // The first layout gives 30 % of its width, which is 170 at 567 and 306 at 1020. At 1020 a
    // pane below its least length is raised to it and the other shrinks. When both cannot be met,
    // the first pane's length wins: 250 and 762, though the second asked for 800. A least length
    // also beats the percent limit: 600 is kept despite a 50 % maximum.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SplitterLayout layout;
        layout.setTileMode(SplitterLayout::SideBySide);
        layout.setMaxTilePercent(c.maxPercent);
        layout.setTilePercent(30);
        layout.resize(QSize(c.firstLaidOut, 100));
        layout.layoutChildren();
        layout.setFixedPane(SplitterLayout::FixedFirst);
        layout.setMinimumLengths(c.minFirst, c.minSecond);
        layout.resize(QSize(1020, 100));
        const SplitterLayout::Panes panes = layout.layoutChildren();
        EXPECT_EQ(panes.first.width(), c.firstWidth);
        EXPECT_EQ(panes.second.width(), c.secondWidth);
    }
}

TEST(SplitterLayout, TheBarIsNotDraggedPastALeastLength)
{
    // 400 pixels side by side, the bar at 200; each pane needs 100 pixels.
    struct Move
    {
        int pointer; // in the bar's own coordinates; the grab was at 3
        Step step;
        int barLeft;
    };
    const std::vector<std::vector<Move>> cases = {
        {{-98, Step::Refused, 200}, {-97, Step::Moved, 100}, {2, Step::Refused, 100}},
        {{96, Step::Refused, 200}, {95, Step::Moved, 292}, {4, Step::Refused, 292}},
    };
    // With 100 pixels needed by each pane, the bar's left may range from 100 to 292 (400 − 8 −
    // 100); −98 would put it at 99 and +93 at 293, so both are refused.
    for (const std::vector<Move>& moves : cases) {
        SplitterLayout layout;
        layout.setTileMode(SplitterLayout::SideBySide);
        layout.setMinimumLengths(100, 100);
        layout.resize(QSize(400, 300));
        layout.beginDrag(3);
        for (const Move& m : moves) {
            SCOPED_TRACE(m.pointer);
            EXPECT_EQ(layout.dragTo(m.pointer), m.step);
            EXPECT_EQ(layout.barRect().left(), m.barLeft);
        }
    }
}

TEST(SplitterLayout, ChildrenNotYetPlacedKeepTheShareAsSet)
{
    SplitterLayout layout;
    layout.setFixedPane(SplitterLayout::FixedFirst);
    layout.setTilePercent(30);
    layout.resize(QSize(100, 400));
    // No layoutChildren has run yet, so no pane size is recorded, and the fixed first pane does
    // not turn this resize into a new share.
    EXPECT_EQ(layout.tilePercent(), 30);
    layout.layoutChildren();
    // forgetPaneSizes drops the recorded sizes, so the new share gives 40 % of 800 = 320 instead
    // of the first pane's earlier height; the default mode stacks the panes, which is why heights
    // are measured.
    layout.forgetPaneSizes();
    layout.setTilePercent(40);
    layout.resize(QSize(100, 800));
    EXPECT_EQ(layout.layoutChildren().first.height(), 320);
}

TEST(SplitterLayout, AHiddenPaneLeavesTheWholeAreaAndTheSplitComesBack)
{
    SplitterLayout layout;
    layout.setFixedPane(SplitterLayout::FixedFirst);
    layout.setTilePercent(25);
    layout.resize(QSize(200, 400));
    layout.layoutChildren();

    layout.setLeftOrTopVisible(false);
    SplitterLayout::Panes panes = layout.layoutChildren();
    EXPECT_EQ(panes.second, QRect(0, 0, 200, 400));
    // The hidden pane is not moved, and keeps its place when the area grows.
    layout.resize(QSize(200, 500));
    panes = layout.layoutChildren();
    EXPECT_EQ(panes.second, QRect(0, 0, 200, 500));

    // Shown again, the first pane keeps the 100 pixels it had before it was hidden, and the second
    // takes 500 − 108 = 392.
    layout.setLeftOrTopVisible(true);
    panes = layout.layoutChildren();
    EXPECT_EQ(panes.first, QRect(0, 0, 200, 100));
    EXPECT_EQ(panes.second, QRect(0, 108, 200, 392));
}

TEST(SplitterLayout, ChangingTheModeKeepsTheShareWithoutTheFixedPaneRule)
{
    SplitterLayout layout;
    layout.setTileMode(SplitterLayout::SideBySide);
    layout.setFixedPane(SplitterLayout::FixedFirst);
    layout.setTilePercent(30);
    layout.resize(QSize(400, 200));
    layout.layoutChildren();

    layout.setTileMode(SplitterLayout::Stacked);
    // With false, the share survives the mode change: the first pane gets 30 % of 200 = 60 instead
    // of keeping its 120 pixels.
    layout.resize(QSize(400, 200), false);
    EXPECT_EQ(layout.tilePercent(), 30);
    EXPECT_EQ(layout.barRect(), QRect(0, 60, 400, 8));
    const SplitterLayout::Panes panes = layout.layoutChildren();
    EXPECT_EQ(panes.first, QRect(0, 0, 400, 60));
    EXPECT_EQ(panes.second, QRect(0, 68, 400, 132));

    // Values that are no mode, no pane and no size are ignored.
    layout.setTileMode(2);
    layout.setFixedPane(3);
    layout.setTileBarSize(-15);
    EXPECT_EQ(layout.tileMode(), SplitterLayout::Stacked);
    EXPECT_EQ(layout.fixedPane(), SplitterLayout::FixedFirst);
    // 8 is the default thickness that the drag tests also assume.
    EXPECT_EQ(layout.barThickness(), 8);
}

} // namespace
