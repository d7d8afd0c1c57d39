/*
 * Tests the pure geometry of a dockable bar without any window or system bar. It covers the
 * rectangle the bar takes on each screen edge and how it is clamped to the screen, and where the
 * bar sits when auto-hidden along with the strip that reveals it. It also covers the slide that
 * hides it, which edge a drag or a preview lands on, and the defaults and error constants used
 * around it. Table tests share the EdgeCase, PointCase, HideCase and SlideCase rows. They use
 * SCOPED_TRACE so a failing row names its edge or point.
 */
#include "core/capture/AppBarGeometry.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// PrintTo sits in Qt's namespace so GoogleTest finds it by argument-dependent lookup for QRect. A
// failing rectangle then prints as left,top width x height instead of raw bytes.
QT_BEGIN_NAMESPACE
static void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.left() << ',' << r.top() << ' ' << r.width() << 'x' << r.height() << ')';
}
QT_END_NAMESPACE

using namespace keo;

namespace {

// The main test screen sits at the origin, so edges give simple numbers. For example, a 40-pixel
// bottom bar starts at 800 - 40 = 760.
const QRect kScreen(0, 0, 1280, 800);
// A second monitor to the right of a 1920 pixels wide one.
const QRect kRightScreen(1920, 0, 1280, 1024);

// Each row gives an AppBarEdge value, the screen, the bar thickness and the rectangle the function
// must return.
struct EdgeCase
{
    int position;
    QRect screen;
    int thickness;
    QRect expected;
};

// The docked rectangle spans the full screen along its edge and is as deep as the thickness. On
// the offset screen it keeps that screen's origin. The right bar starts at 1920 + 1280 - 50 = 3150
// and the bottom one at 1024 - 40 = 984.
TEST(AppBarGeometry, DockedRectangleOnEachEdge)
{
    const std::vector<EdgeCase> cases = {
        {AppBarEdge::Top, kScreen, 40, QRect(0, 0, 1280, 40)},
        {AppBarEdge::Bottom, kScreen, 40, QRect(0, 760, 1280, 40)},
        {AppBarEdge::Left, kScreen, 50, QRect(0, 0, 50, 800)},
        {AppBarEdge::Right, kScreen, 50, QRect(1230, 0, 50, 800)},
        {AppBarEdge::Top, kRightScreen, 40, QRect(1920, 0, 1280, 40)},
        {AppBarEdge::Bottom, kRightScreen, 40, QRect(1920, 984, 1280, 40)},
        {AppBarEdge::Left, kRightScreen, 50, QRect(1920, 0, 50, 1024)},
        {AppBarEdge::Right, kRightScreen, 50, QRect(3150, 0, 50, 1024)},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(edgeRectangle(c.position, c.screen, c.thickness), c.expected);
    }
}

// A thickness beyond the screen is clamped to the whole screen. A negative one leaves an empty
// rectangle on the far side, at y 800 for the bottom or x 1280 for the right. A null screen gives
// a zero rectangle at the origin.
TEST(AppBarGeometry, OversizedOrNegativeBarStaysOnTheScreen)
{
    const std::vector<EdgeCase> cases = {
        {AppBarEdge::Top, kScreen, 1000, QRect(0, 0, 1280, 800)},
        {AppBarEdge::Bottom, kScreen, 1000, QRect(0, 0, 1280, 800)},
        {AppBarEdge::Left, kScreen, 5000, QRect(0, 0, 1280, 800)},
        {AppBarEdge::Right, kScreen, 5000, QRect(0, 0, 1280, 800)},
        {AppBarEdge::Bottom, kScreen, -10, QRect(0, 800, 1280, 0)},
        {AppBarEdge::Right, kScreen, -10, QRect(1280, 0, 0, 800)},
        {AppBarEdge::Top, QRect(), 40, QRect(0, 0, 0, 0)},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(edgeRectangle(c.position, c.screen, c.thickness), c.expected);
    }
}

// The values 0, 5 and -1 match none of the four edges, and every function must refuse them. The
// rectangles come back null or empty, the edge code is -1, nothing counts as partly hidden, and
// backAgainstEdge returns the bar unchanged.
TEST(AppBarGeometry, UnknownPositionGivesNothingToPlace)
{
    for (int position : {0, 5, -1}) {
        SCOPED_TRACE(position);
        EXPECT_FALSE(isValidBarPosition(position));
        EXPECT_EQ(systemEdgeCode(position), -1);
        EXPECT_TRUE(edgeRectangle(position, kScreen, 40).isNull());
        EXPECT_TRUE(keepThickness(position, kScreen, 40).isNull());
        EXPECT_TRUE(hiddenRectangle(position, kScreen, 40, 2).isNull());
        EXPECT_TRUE(revealStrip(position, kScreen, 40, 2).isNull());
        EXPECT_TRUE(hidingSteps(position, kScreen, QRect(0, 0, 1280, 40), 2).isEmpty());
        EXPECT_FALSE(isPartlyHidden(position, kScreen, QRect(0, -38, 1280, 40)));
        EXPECT_EQ(backAgainstEdge(position, kScreen, QRect(0, -38, 1280, 40)),
                  QRect(0, -38, 1280, 40));
    }
}

// The system codes do not follow the AppBarEdge order: left is 0, top 1, right 2 and bottom 3.
// Only top and bottom bars count as horizontal.
TEST(AppBarGeometry, SystemEdgeCodes)
{
    EXPECT_EQ(systemEdgeCode(AppBarEdge::Top), 1);
    EXPECT_EQ(systemEdgeCode(AppBarEdge::Bottom), 3);
    EXPECT_EQ(systemEdgeCode(AppBarEdge::Left), 0);
    EXPECT_EQ(systemEdgeCode(AppBarEdge::Right), 2);
    EXPECT_TRUE(isHorizontalBar(AppBarEdge::Top));
    EXPECT_TRUE(isHorizontalBar(AppBarEdge::Bottom));
    EXPECT_FALSE(isHorizontalBar(AppBarEdge::Left));
    EXPECT_FALSE(isHorizontalBar(AppBarEdge::Right));
}

// A default-constructed AppBarProperties is not auto-hidden and has drag tracking on. It leaves 2
// pixels showing when hidden, uses a 1000 interval and docks at the top.
TEST(AppBarGeometry, DefaultsAreATopBarLeavingTwoPixels)
{
    const AppBarProperties props;
    EXPECT_FALSE(props.AutoHide);
    EXPECT_TRUE(props.FormTracking);
    EXPECT_EQ(props.Exposure, 2);
    EXPECT_EQ(props.Interval, 1000);
    EXPECT_EQ(props.BarPosition, AppBarEdge::Top);
}

// keepThickness takes the rectangle offered for an edge and brings it back to the bar's own
// thickness. Top and left keep their top-left corner, so (0,30) stays. Bottom and right keep their
// outer side. For example, the bottom becomes 760 + 10 - 40 = 730, and the right becomes 1200 + 50
// - 40 = 1210.
TEST(AppBarGeometry, OfferedPositionSetBackToTheBarsThickness)
{
    // Another bar already holds 30 pixels of each edge.
    const std::vector<EdgeCase> cases = {
        {AppBarEdge::Top, QRect(0, 30, 1280, 10), 40, QRect(0, 30, 1280, 40)},
        {AppBarEdge::Bottom, QRect(0, 760, 1280, 10), 40, QRect(0, 730, 1280, 40)},
        {AppBarEdge::Left, QRect(30, 0, 5, 800), 40, QRect(30, 0, 40, 800)},
        {AppBarEdge::Right, QRect(1200, 0, 50, 800), 40, QRect(1210, 0, 40, 800)},
    };
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(keepThickness(c.position, c.screen, c.thickness), c.expected);
    }
}

// Each row gives a point and the edge nearestEdge must pick for it.
struct PointCase
{
    QPoint point;
    int edge;
};

// The two diagonals split the screen into four triangles, and a point goes to the edge of its
// triangle. A tie on a diagonal goes to the top in the upper half and to the side in the lower
// half. That is why both bottom corners land on a side. Points off the screen are still classed,
// so (-50,400) counts as left.
TEST(AppBarGeometry, NearestEdgeByTheDiagonals)
{
    // 1200 x 800: the diagonals run through (300,200), (900,600) and (300,600), (900,200).
    const QRect screen(0, 0, 1200, 800);
    const std::vector<PointCase> cases = {
        {{600, 10}, AppBarEdge::Top},
        {{600, 790}, AppBarEdge::Bottom},
        {{10, 400}, AppBarEdge::Left},
        {{0, 400}, AppBarEdge::Left}, // middle of the left edge
        {{1190, 400}, AppBarEdge::Right},
        {{100, 50}, AppBarEdge::Top},
        {{50, 100}, AppBarEdge::Left},
        {{1100, 760}, AppBarEdge::Bottom},
        {{1150, 700}, AppBarEdge::Right},
        // On a diagonal: the top in the upper half, the side in the lower half.
        {{600, 400}, AppBarEdge::Top},
        {{300, 200}, AppBarEdge::Top},
        {{900, 200}, AppBarEdge::Top},
        {{900, 600}, AppBarEdge::Right},
        {{300, 600}, AppBarEdge::Left},
        // Corners.
        {{0, 0}, AppBarEdge::Top},
        {{1199, 0}, AppBarEdge::Top},
        {{0, 799}, AppBarEdge::Left},
        {{1199, 799}, AppBarEdge::Right},
        // Outside the screen.
        {{-50, 400}, AppBarEdge::Left},
        {{600, 900}, AppBarEdge::Bottom},
        {{600, -20}, AppBarEdge::Top},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << ',' << c.point.y());
        EXPECT_EQ(nearestEdge(screen, c.point), c.edge);
    }
}

TEST(AppBarGeometry, NearestEdgeOnAnOffsetScreenAndHugeOrEmptyScreens)
{
    // Points are measured against the offset screen itself. X 1930 lies 10 pixels from its left
    // side at 1920, and x 3190 lies 10 from its right side at 3200.
    EXPECT_EQ(nearestEdge(kRightScreen, QPoint(1930, 512)), AppBarEdge::Left);
    EXPECT_EQ(nearestEdge(kRightScreen, QPoint(3190, 512)), AppBarEdge::Right);
    EXPECT_EQ(nearestEdge(kRightScreen, QPoint(2560, 1020)), AppBarEdge::Bottom);
    // Products beyond 32 bits.
    const QRect huge(0, 0, 100000, 80000);
    EXPECT_EQ(nearestEdge(huge, QPoint(50000, 79000)), AppBarEdge::Bottom);
    EXPECT_EQ(nearestEdge(huge, QPoint(99000, 40000)), AppBarEdge::Right);
    // An empty screen has no triangles, and the expected fallback is the top edge.
    EXPECT_EQ(nearestEdge(QRect(), QPoint(10, 10)), AppBarEdge::Top);
}

// With FormTracking on, a release at least 6 pixels from the press in x or y is a drag. The bar
// then docks on the nearest edge of the release point on the given screen. A smaller move counts
// as a click and keeps BarPosition. With tracking off, the position never changes.
TEST(AppBarGeometry, DragDocksOnTheNearestEdgeUnlessItIsAClick)
{
    AppBarProperties props;
    props.BarPosition = AppBarEdge::Top;
    const QPoint press(600, 10);
    struct Case
    {
        bool tracking;
        QPoint release;
        int edge;
    };
    const std::vector<Case> cases = {
        {true, QPoint(0, 400), AppBarEdge::Left},  {true, QPoint(600, 790), AppBarEdge::Bottom},
        {true, QPoint(605, 15), AppBarEdge::Top},  // under 6 pixels both ways
        {true, QPoint(595, 5), AppBarEdge::Top},   // the same, backwards
        {true, QPoint(606, 200), AppBarEdge::Top}, // moved, nearest edge is still the top
        {false, QPoint(0, 400), AppBarEdge::Top},  // tracking off: never moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.release.x() << ',' << c.release.y());
        props.FormTracking = c.tracking;
        EXPECT_EQ(edgeAfterDrag(props, press, c.release, QRect(0, 0, 1200, 800)), c.edge);
    }

    // For a left bar, a 5-pixel move is a click. A 6-pixel move in x is a drag, but (26,400) is
    // still nearest the left edge. Only (1270,400) moves the bar to the right.
    props.BarPosition = AppBarEdge::Left;
    props.FormTracking = true;
    EXPECT_EQ(edgeAfterDrag(props, QPoint(20, 400), QPoint(20, 405), kScreen), AppBarEdge::Left);
    EXPECT_EQ(edgeAfterDrag(props, QPoint(20, 400), QPoint(26, 400), kScreen), AppBarEdge::Left);
    EXPECT_EQ(edgeAfterDrag(props, QPoint(20, 400), QPoint(1270, 400), kScreen), AppBarEdge::Right);
}

// A difference under 6 in both axes is a click, as with (+5,-5). Reaching 6 in either axis, in
// either direction, is a move.
TEST(AppBarGeometry, ClickThresholdIsSixPixelsInBothDirections)
{
    EXPECT_TRUE(isClickWithoutMove(QPoint(100, 100), QPoint(105, 95)));
    EXPECT_FALSE(isClickWithoutMove(QPoint(100, 100), QPoint(106, 100)));
    EXPECT_FALSE(isClickWithoutMove(QPoint(100, 100), QPoint(100, 94)));
}

// previewEdge gives an edge only while the second argument says a drag is on, tracking is enabled
// and the point lies outside the current bar. Otherwise its result tests false. The point (640,20)
// is inside the 40-pixel top bar, so it gives no preview.
TEST(AppBarGeometry, PreviewOnlyWhileDraggingOutsideTheBar)
{
    AppBarProperties props;
    const QRect bar(0, 0, 1280, 40);
    EXPECT_EQ(previewEdge(props, true, QPoint(0, 400), bar, kScreen), AppBarEdge::Left);
    EXPECT_EQ(previewEdge(props, true, QPoint(640, 790), bar, kScreen), AppBarEdge::Bottom);
    EXPECT_FALSE(previewEdge(props, true, QPoint(640, 20), bar, kScreen));
    EXPECT_FALSE(previewEdge(props, false, QPoint(0, 400), bar, kScreen));
    props.FormTracking = false;
    EXPECT_FALSE(previewEdge(props, true, QPoint(0, 400), bar, kScreen));
}

// Each row gives an edge, thickness and exposure, with the expected hidden rectangle and reveal
// strip.
struct HideCase
{
    int position;
    int thickness;
    int exposure;
    QRect hidden;
    QRect strip;
};

// The hidden rectangle is the docked one pushed off screen by thickness minus exposure. For
// example, a 40-pixel top bar with exposure 2 starts at y -38. The reveal strip is the part still
// on screen and is at least one pixel deep, so an exposure of zero or less keeps the edge's last
// row or column. An exposure at or above the thickness leaves the bar fully shown. The 1000-pixel
// bottom bar is first clamped to 800, so it sits at 800 - 2 = 798.
TEST(AppBarGeometry, HiddenRectangleAndRevealStrip)
{
    const std::vector<HideCase> cases = {
        {AppBarEdge::Top, 40, 2, QRect(0, -38, 1280, 40), QRect(0, 0, 1280, 2)},
        {AppBarEdge::Bottom, 40, 2, QRect(0, 798, 1280, 40), QRect(0, 798, 1280, 2)},
        {AppBarEdge::Left, 50, 2, QRect(-48, 0, 50, 800), QRect(0, 0, 2, 800)},
        {AppBarEdge::Right, 50, 2, QRect(1278, 0, 50, 800), QRect(1278, 0, 2, 800)},
        {AppBarEdge::Top, 40, 5, QRect(0, -35, 1280, 40), QRect(0, 0, 1280, 5)},
        // No exposure: fully off the screen, still reachable on the edge's last pixel row.
        {AppBarEdge::Top, 40, 0, QRect(0, -40, 1280, 40), QRect(0, 0, 1280, 1)},
        {AppBarEdge::Bottom, 40, 0, QRect(0, 800, 1280, 40), QRect(0, 799, 1280, 1)},
        {AppBarEdge::Left, 50, 0, QRect(-50, 0, 50, 800), QRect(0, 0, 1, 800)},
        {AppBarEdge::Right, 50, 0, QRect(1280, 0, 50, 800), QRect(1279, 0, 1, 800)},
        {AppBarEdge::Top, 40, -3, QRect(0, -40, 1280, 40), QRect(0, 0, 1280, 1)},
        // Exposure above the thickness: the bar stays where it is shown.
        {AppBarEdge::Top, 40, 100, QRect(0, 0, 1280, 40), QRect(0, 0, 1280, 40)},
        {AppBarEdge::Right, 50, 100, QRect(1230, 0, 50, 800), QRect(1230, 0, 50, 800)},
        // Oversized bar: as deep as the screen.
        {AppBarEdge::Bottom, 1000, 2, QRect(0, 798, 1280, 800), QRect(0, 798, 1280, 2)},
    };
    for (const HideCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " e=" << c.exposure);
        EXPECT_EQ(hiddenRectangle(c.position, kScreen, c.thickness, c.exposure), c.hidden);
        EXPECT_EQ(revealStrip(c.position, kScreen, c.thickness, c.exposure), c.strip);
    }
    // On the offset screen the hidden right bar starts at 1920 + 1280 - 2 = 3198.
    EXPECT_EQ(hiddenRectangle(AppBarEdge::Right, kRightScreen, 50, 2), QRect(3198, 0, 50, 1024));
    EXPECT_EQ(revealStrip(AppBarEdge::Right, kRightScreen, 50, 2), QRect(3198, 0, 2, 1024));
    // A null screen has no pixel row to reveal the bar on.
    EXPECT_TRUE(revealStrip(AppBarEdge::Top, QRect(), 40, 2).isEmpty());
}

// isPartlyHidden tells a bar pushed past its edge from one docked on it. backAgainstEdge turns the
// hidden rectangle back into the docked one and leaves a docked bar as it is.
TEST(AppBarGeometry, HiddenBarIsBroughtBackAgainstItsEdge)
{
    for (int position :
         {AppBarEdge::Top, AppBarEdge::Bottom, AppBarEdge::Left, AppBarEdge::Right}) {
        SCOPED_TRACE(position);
        const QRect shown = edgeRectangle(position, kScreen, 40);
        const QRect hidden = hiddenRectangle(position, kScreen, 40, 2);
        EXPECT_FALSE(isPartlyHidden(position, kScreen, shown));
        EXPECT_TRUE(isPartlyHidden(position, kScreen, hidden));
        EXPECT_EQ(backAgainstEdge(position, kScreen, hidden), shown);
        EXPECT_EQ(backAgainstEdge(position, kScreen, shown), shown);
    }
}

// Each row gives an edge, the starting bar, the exposure, the number of steps and the expected
// first and last rectangles.
struct SlideCase
{
    int position;
    QRect bar;
    int exposure;
    int count;
    QRect first;
    QRect last;
};

// hidingSteps slides the bar to the hidden rectangle for the full screen width, and step i reaches
// i thirtieths of the distance. A 38-pixel distance gives a first step of -1 and a last step of
// -38. A distance under 30 moves one pixel per step, so a 10-pixel bar with exposure 2 takes 8
// steps. A narrower bar takes the full width from its first step, while its left side slides too,
// from 100 to 97 to 0.
TEST(AppBarGeometry, HidingSlidesInThirtiethsOfTheDistance)
{
    const std::vector<SlideCase> cases = {
        {AppBarEdge::Top, QRect(0, 0, 1280, 40), 2, 30, QRect(0, -1, 1280, 40),
         QRect(0, -38, 1280, 40)},
        {AppBarEdge::Top, QRect(0, 0, 1280, 62), 2, 30, QRect(0, -2, 1280, 62),
         QRect(0, -60, 1280, 62)},
        {AppBarEdge::Bottom, QRect(0, 760, 1280, 40), 2, 30, QRect(0, 761, 1280, 40),
         QRect(0, 798, 1280, 40)},
        {AppBarEdge::Left, QRect(0, 0, 92, 800), 2, 30, QRect(-3, 0, 92, 800),
         QRect(-90, 0, 92, 800)},
        {AppBarEdge::Right, QRect(1188, 0, 92, 800), 2, 30, QRect(1191, 0, 92, 800),
         QRect(1278, 0, 92, 800)},
        // Under 30 pixels to go: one pixel at a time.
        {AppBarEdge::Top, QRect(0, 0, 1280, 10), 2, 8, QRect(0, -1, 1280, 10),
         QRect(0, -8, 1280, 10)},
        // A bar narrower than the screen slides at the full width.
        {AppBarEdge::Top, QRect(100, 0, 600, 40), 2, 30, QRect(97, -1, 1280, 40),
         QRect(0, -38, 1280, 40)},
        {AppBarEdge::Top, QRect(0, 0, 1280, 40), 0, 30, QRect(0, -1, 1280, 40),
         QRect(0, -40, 1280, 40)},
    };
    for (const SlideCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << ' ' << c.bar.height());
        const QList<QRect> steps = hidingSteps(c.position, kScreen, c.bar, c.exposure);
        ASSERT_EQ(steps.size(), c.count);
        EXPECT_EQ(steps.first(), c.first);
        EXPECT_EQ(steps.last(), c.last);
        // Every move goes the same way, by about a thirtieth, never back.
        QRect previous = c.bar;
        // Every step must differ from the one before and move by no more than a thirtieth of the
        // bar's size, plus a small margin for rounding.
        for (const QRect& step : steps) {
            EXPECT_NE(step, previous);
            EXPECT_LE(std::abs(step.top() - previous.top()), 2 + c.bar.height() / 30);
            EXPECT_LE(std::abs(step.left() - previous.left()), 4 + c.bar.width() / 30);
            previous = step;
        }
    }
}

// 60 pixels in 30 steps is exactly 2 per step, so step i sits at -2(i+1).
TEST(AppBarGeometry, SlideStepsAreExactThirtieths)
{
    const QList<QRect> steps = slideSteps(QRect(0, 0, 1280, 62), QRect(0, -60, 1280, 62));
    ASSERT_EQ(steps.size(), 30);
    for (int i = 0; i < steps.size(); ++i)
        EXPECT_EQ(steps.at(i).top(), -2 * (i + 1)) << i;
}

TEST(AppBarGeometry, NothingToSlideWhenAlreadyHidden)
{
    // A bar already at its hidden rectangle gives no steps at all.
    const QRect hidden = hiddenRectangle(AppBarEdge::Top, kScreen, 40, 2);
    EXPECT_TRUE(hidingSteps(AppBarEdge::Top, kScreen, hidden, 2).isEmpty());
    EXPECT_TRUE(slideSteps(hidden, hidden).isEmpty());
    // Only the size changes: one move.
    EXPECT_EQ(slideSteps(QRect(0, -38, 600, 40), hidden), QList<QRect>{hidden});
    // Degenerate bars and screens give no crash.
    EXPECT_TRUE(hidingSteps(AppBarEdge::Top, QRect(), QRect(), 2).isEmpty());
    // The 5000-pixel left bar is clamped to the 1280-pixel screen width, so it ends at 2 - 1280 =
    // -1278.
    const QList<QRect> oversized =
        hidingSteps(AppBarEdge::Left, kScreen, QRect(0, 0, 5000, 800), 2);
    ASSERT_FALSE(oversized.isEmpty());
    EXPECT_EQ(oversized.last(), QRect(-1278, 0, 1280, 800));
}

// hidingTimerEnabled needs three things: AutoHide, a non-zero Interval and a true second argument.
// Without any one of them the timer is off.
TEST(AppBarGeometry, HidingTimerNeedsAutoHideAnIntervalAndARunningProgram)
{
    AppBarProperties props;
    EXPECT_FALSE(hidingTimerEnabled(props, true));
    props.AutoHide = true;
    EXPECT_TRUE(hidingTimerEnabled(props, true));
    EXPECT_FALSE(hidingTimerEnabled(props, false));
    props.Interval = 0;
    EXPECT_FALSE(hidingTimerEnabled(props, true));
}

TEST(AppBarGeometry, TwipsAndTheEdgeTakenError)
{
    // pixelsToTwips multiplies each coordinate by 15, so 760 becomes 11400 and 40 becomes 600. The
    // description is compared as UTF-8 bytes.
    EXPECT_EQ(pixelsToTwips(QRect(0, 760, 1280, 40)), QRect(0, 11400, 19200, 600));
    EXPECT_EQ(kEdgeTakenNumber, 2147746304u);
    EXPECT_EQ(kEdgeTakenSource.toUtf8(), QByteArray("AppBar Control"));
    EXPECT_EQ(kEdgeTakenDescription.toUtf8(),
              QByteArray("Op\xc3\xa9ration impossible : c\xc3\xb4t\xc3\xa9 d\xc3\xa9j\xc3\xa0 "
                         "occup\xc3\xa9 par une autre barre auto-masquable."));
}

} // namespace
