/*
 * Tests the docking bar control on a real QWidget. DockedWindow answers the control's thickness
 * questions with fixed values and records the edges displayed, the edge refusals and the auto-hide
 * changes. Each test checks the window's geometry against rectangles derived from the primary
 * screen. Drags are simulated by sending press, move and release events straight to the window.
 */
#include "platform/capture/AppBarCtl.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <vector>

// PrintTo is declared in QRect's own namespace so that gtest's argument-dependent lookup finds it
// and prints a QRect in failure messages as its left and top corner and its width by height.
QT_BEGIN_NAMESPACE
static void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.left() << ',' << r.top() << ' ' << r.width() << 'x' << r.height() << ')';
}
QT_END_NAMESPACE

using namespace keo;

namespace {

// The thickness answered for the top and bottom edges; kWidth is answered for the left and right
// edges.
constexpr int kHeight = 30;
constexpr int kWidth = 40;

QRect screenRect()
{
    return QGuiApplication::primaryScreen()->geometry();
}

// A window holding a docking control, answering its thickness questions.
struct DockedWindow
{
    // The bar is made a child of the window, so the window's unique_ptr deletes both.
    DockedWindow() : window(std::make_unique<QWidget>()), bar(new AppBarCtl(window.get()))
    {
        QObject::connect(bar, &AppBarCtl::GetAppBarHeight, [](int& height) { height = kHeight; });
        QObject::connect(bar, &AppBarCtl::GetAppBarWidth, [](int& width) { width = kWidth; });
        QObject::connect(bar, &AppBarCtl::DisplayAppBar,
                         [this](int edge) { shown.push_back(edge); });
        QObject::connect(bar, &AppBarCtl::EdgeTaken,
                         [this](quint32 number, const QString& source, const QString& text) {
                             refusals.push_back({number, source, text});
                         });
        QObject::connect(bar, &AppBarCtl::AutoHideChanged, [this] { ++autoHideChanged; });
    }

    struct Refusal
    {
        quint32 number;
        QString source;
        QString description;
    };

    std::unique_ptr<QWidget> window;
    AppBarCtl* bar;
    std::vector<int> shown;
    std::vector<Refusal> refusals;
    int autoHideChanged = 0;
};

void sendMouse(QWidget* window, QEvent::Type type, const QPoint& global)
{
    // Only press and release name the left button as their cause; the press and move report it
    // held, and the release reports no button held.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    // The local position is mapped from the global one, so the event lands at the same screen
    // point wherever the window is.
    QMouseEvent event(type, QPointF(window->mapFromGlobal(global)), QPointF(global), button,
                      buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

void drag(QWidget* window, const QPoint& press, const QPoint& through, const QPoint& release)
{
    sendMouse(window, QEvent::MouseButtonPress, press);
    sendMouse(window, QEvent::MouseMove, through);
    sendMouse(window, QEvent::MouseButtonRelease, release);
}

} // namespace

TEST(AppBarCtl, DocksOnEachEdgeWithTheThicknessItsHolderGives)
{
    DockedWindow w;
    ASSERT_TRUE(w.bar->initBar());
    const QRect s = screenRect();
    EXPECT_EQ(w.window->geometry(), QRect(s.left(), s.top(), s.width(), kHeight));
    EXPECT_TRUE(w.window->isVisible());
    const Qt::WindowFlags flags = w.window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(w.shown, std::vector<int>{AppBarEdge::Top});

    // The bottom and right rectangles end on the screen's last pixel. For a screen 1080 pixels
    // tall at top 0, bottom() is 1079, so the bottom bar starts at 1079 + 1 - 30 = 1050.
    const struct
    {
        int edge;
        QRect rect;
    } cases[] = {
        {AppBarEdge::Bottom, QRect(s.left(), s.bottom() + 1 - kHeight, s.width(), kHeight)},
        {AppBarEdge::Left, QRect(s.left(), s.top(), kWidth, s.height())},
        {AppBarEdge::Right, QRect(s.right() + 1 - kWidth, s.top(), kWidth, s.height())},
        {AppBarEdge::Top, QRect(s.left(), s.top(), s.width(), kHeight)},
    };
    // Each edge change must move the window, report the new edge and emit DisplayAppBar for it;
    // Top comes last, so the bar ends where it started.
    for (const auto& c : cases) {
        w.bar->setBarPosition(c.edge);
        EXPECT_EQ(w.bar->BarPosition(), c.edge);
        EXPECT_EQ(w.window->geometry(), c.rect) << c.edge;
        EXPECT_EQ(w.shown.back(), c.edge);
    }
}

TEST(AppBarCtl, AutoHideSlidesOffWhenThePointerLeavesAndComesBackOnTheStrip)
{
    DockedWindow w;
    // A short interval makes the hiding checks quick enough for the waits below.
    w.bar->setInterval(20);
    ASSERT_TRUE(w.bar->initBar());
    const QRect s = screenRect();
    const QRect docked(s.left(), s.top(), s.width(), kHeight);
    // The pointer starts over the bar, so the bar does not hide as soon as auto-hide is turned on.
    QCursor::setPos(docked.center());
    w.bar->setAutoHide(true);
    EXPECT_TRUE(w.bar->isHidingTimerActive());

    // Over the bar it stays.
    QTest::qWait(100);
    EXPECT_EQ(w.window->geometry(), docked);

    QCursor::setPos(s.center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.bar->isHidden(); }, 2000));
    // Hidden at the top, the window moves up until only 2 pixels remain on screen: with a 30-pixel
    // bar on a screen at top 0, its top is 2 - 30 = -28.
    EXPECT_EQ(w.window->geometry(), QRect(s.left(), s.top() + 2 - kHeight, s.width(), kHeight));
    EXPECT_FALSE(w.bar->isHidingTimerActive());

    // A pointer on the screen's top row touches the 2-pixel strip that is left showing.
    QCursor::setPos(QPoint(s.center().x(), s.top()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.bar->isHidden(); }, 2000));
    EXPECT_EQ(w.window->geometry(), docked);
    EXPECT_TRUE(w.bar->isHidingTimerActive());

    // Auto-hide off: the bar stays, docked.
    QCursor::setPos(s.center());
    w.bar->setAutoHide(false);
    EXPECT_FALSE(w.bar->isHidingTimerActive());
    QTest::qWait(100);
    EXPECT_EQ(w.window->geometry(), docked);
}

TEST(AppBarCtl, OnlyOneAutoHideBarPerEdge)
{
    DockedWindow first;
    // Setting auto-hide before initBar takes the top edge for the first bar.
    first.bar->setAutoHide(true);
    ASSERT_TRUE(first.bar->initBar());

    DockedWindow second;
    ASSERT_TRUE(second.bar->initBar());
    // The second bar asks for the edge the first one holds and is refused once through EdgeTaken,
    // so it starts no hiding timer.
    second.bar->setAutoHide(true);
    ASSERT_EQ(second.refusals.size(), 1u);
    EXPECT_EQ(second.refusals[0].number, 2147746304u);
    EXPECT_EQ(second.refusals[0].source, QStringLiteral("AppBar Control"));
    EXPECT_EQ(second.refusals[0].description,
              QStringLiteral("Opération impossible : côté déjà occupé par une autre barre "
                             "auto-masquable."));
    EXPECT_FALSE(second.bar->isHidingTimerActive());
    // refresh also fails while the edge is held by the other bar.
    EXPECT_FALSE(second.bar->refresh());

    // Another edge is free, and so is the first one's once it stops docking.
    second.bar->setBarPosition(AppBarEdge::Bottom);
    // The move to the bottom records one more refusal, yet hiding starts there; once the first bar
    // ends, going back to the top adds no refusal.
    EXPECT_EQ(second.refusals.size(), 2u);
    EXPECT_TRUE(second.bar->isHidingTimerActive());
    first.bar->EndBar();
    second.bar->setBarPosition(AppBarEdge::Top);
    EXPECT_EQ(second.refusals.size(), 2u);
    EXPECT_TRUE(second.bar->isHidingTimerActive());
}

TEST(AppBarCtl, DraggingDocksOnTheNearestEdgeOnlyWhenTracking)
{
    const QRect s = screenRect();
    const QRect top(s.left(), s.top(), s.width(), kHeight);
    const QRect left(s.left(), s.top(), kWidth, s.height());
    const QPoint onBar = top.center();
    // 20 pixels from the left at mid-height is nearer the left edge than any other.
    const QPoint nearLeftMiddle(s.left() + 20, s.center().y());
    const struct
    {
        const char* name;
        bool tracking;
        QPoint through;
        QPoint release;
        int edge;
        QRect rect;
    } cases[] = {
        {"drag to the left", true, QPoint(s.left() + 100, s.center().y()), nearLeftMiddle,
         AppBarEdge::Left, left},
        {"click", true, onBar + QPoint(3, 3), onBar + QPoint(5, -5), AppBarEdge::Top, top},
        {"no tracking", false, QPoint(s.left() + 100, s.center().y()), nearLeftMiddle,
         AppBarEdge::Top, top},
    };
    // Each case uses a fresh bar. With tracking, a drag docks the bar on the left, and a small
    // move over the bar counts as a click that leaves it on top. Without tracking, the same drag
    // leaves the bar on top.
    for (const auto& c : cases) {
        DockedWindow w;
        w.bar->setFormTracking(c.tracking);
        ASSERT_TRUE(w.bar->initBar());
        drag(w.window.get(), onBar, c.through, c.release);
        EXPECT_EQ(w.bar->BarPosition(), c.edge) << c.name;
        EXPECT_EQ(w.window->geometry(), c.rect) << c.name;
        EXPECT_EQ(w.shown.back(), c.edge) << c.name;
    }
}

TEST(AppBarCtl, DraggedOntoAnotherAutoHideBarsEdgeItStopsHidingAndFreesItsOwn)
{
    DockedWindow other;
    other.bar->setBarPosition(AppBarEdge::Left);
    other.bar->setAutoHide(true);
    ASSERT_TRUE(other.bar->initBar());

    DockedWindow w;
    w.bar->setAutoHide(true);
    ASSERT_TRUE(w.bar->initBar());
    const QRect s = screenRect();
    // Dropped on the left edge, where the other bar already auto-hides, the dragged bar docks
    // there but turns its own auto-hide off and emits AutoHideChanged once.
    drag(w.window.get(), QPoint(s.center().x(), s.top() + 10),
         QPoint(s.left() + 100, s.center().y()), QPoint(s.left() + 20, s.center().y()));
    EXPECT_EQ(w.bar->BarPosition(), AppBarEdge::Left);
    EXPECT_FALSE(w.bar->AutoHide());
    EXPECT_EQ(w.autoHideChanged, 1);
    EXPECT_FALSE(w.bar->isHidingTimerActive());
    EXPECT_EQ(w.window->geometry(), QRect(s.left(), s.top(), kWidth, s.height()));

    // The top edge the dragged bar left is free again, so a third auto-hide bar is accepted there.
    DockedWindow third;
    third.bar->setAutoHide(true);
    EXPECT_TRUE(third.bar->initBar());
}

// The navigation bar cannot be dragged, but a click on it must not stop its hiding for good.
TEST(AppBarCtl, AClickOnABarThatCannotBeDraggedLetsItHideAgain)
{
    DockedWindow w;
    w.bar->setFormTracking(false);
    w.bar->setAutoHide(true);
    ASSERT_TRUE(w.bar->initBar());
    const QPoint onBar = w.window->geometry().center();
    // Pressing stops the hiding while the button is down; releasing restarts it even though this
    // bar cannot be dragged.
    sendMouse(w.window.get(), QEvent::MouseButtonPress, onBar);
    EXPECT_FALSE(w.bar->isHidingTimerActive());
    sendMouse(w.window.get(), QEvent::MouseButtonRelease, onBar);
    EXPECT_TRUE(w.bar->isHidingTimerActive());
}
