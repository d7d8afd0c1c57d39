#include "core/capture/WindowPlacement.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

QT_BEGIN_NAMESPACE
static void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.left() << ',' << r.top() << ' ' << r.width() << 'x' << r.height() << ')';
}
QT_END_NAMESPACE

using namespace keo;

namespace {

const QRect kEcran(0, 0, 1024, 768);
// The bar docked at the top, 40 pixels deep.
const QRect kBarre(0, 0, 1024, 40);
// A second monitor to the right of a 1920 pixels wide one.
const QRect kEcranDroite(1920, 0, 1280, 1024);

TEST(WindowPlacement, TheFreeAreaLeavesTheBarsStripOnAnyEdge)
{
    struct Cas
    {
        QRect ecran, barre, zone;
    };
    const std::vector<Cas> cases = {
        {kEcran, kBarre, QRect(0, 40, 1024, 728)},
        {kEcran, QRect(0, 728, 1024, 40), QRect(0, 0, 1024, 728)},
        {kEcran, QRect(0, 0, 50, 768), QRect(50, 0, 974, 768)},
        {kEcran, QRect(974, 0, 50, 768), QRect(0, 0, 974, 768)},
        // Hidden against its edge, two pixels showing.
        {kEcran, QRect(0, -38, 1024, 40), QRect(0, 2, 1024, 766)},
        // No bar, or a bar the screen's work area leaves out already.
        {kEcran, QRect(), kEcran},
        {QRect(0, 40, 1024, 728), kBarre, QRect(0, 40, 1024, 728)},
        {kEcranDroite, QRect(1920, 0, 1280, 40), QRect(1920, 40, 1280, 984)},
    };
    for (const Cas& c : cases)
        EXPECT_EQ(WindowPlacement(c.ecran, c.barre).freeArea(), c.zone) << c.barre.y();
}

TEST(WindowPlacement, BrowserWindowsCascadeInsideTheScreen)
{
    struct Cas
    {
        QRect ecran;
        int numero;
        QSize taille;
        QRect fenetre;
    };
    const std::vector<Cas> cases = {
        {kEcran, 1, {800, 600}, QRect(0, 40, 800, 600)},
        {kEcran, 2, {800, 600}, QRect(30, 70, 800, 600)},
        {kEcran, 5, {800, 600}, QRect(120, 160, 800, 600)},
        // 128 pixels left below a 600 pixels window: five places, then the top left again.
        {kEcran, 6, {800, 600}, QRect(0, 40, 800, 600)},
        {kEcran, 7, {800, 600}, QRect(30, 70, 800, 600)},
        // Larger than the screen: the free area, always at its top left.
        {kEcran, 1, {1000, 720}, QRect(0, 40, 1000, 720)},
        {kEcran, 3, {1000, 720}, QRect(0, 40, 1000, 720)},
        {kEcran, 2, {2000, 2000}, QRect(0, 40, 1024, 728)},
        {kEcranDroite, 3, {1000, 720}, QRect(1980, 100, 1000, 720)},
    };
    for (const Cas& c : cases) {
        const QRect barre(c.ecran.topLeft(), QSize(c.ecran.width(), 40));
        const QRect fenetre = WindowPlacement(c.ecran, barre).browserWindow(c.numero, c.taille);
        EXPECT_EQ(fenetre, c.fenetre) << c.numero;
        EXPECT_TRUE(c.ecran.contains(fenetre)) << c.numero;
    }
}

TEST(WindowPlacement, TheHistoryWindowHidesNoButtonOfTheActiveToolbar)
{
    struct Cas
    {
        QSize taille;
        QRect barreOutils;
        QRect historique;
    };
    const std::vector<Cas> cases = {
        // No browser window: on the right edge, just below the bar.
        {{484, 450}, QRect(), QRect(540, 40, 484, 450)},
        // The toolbar of a window across the right edge: below it.
        {{484, 450}, QRect(4, 70, 1000, 36), QRect(540, 106, 484, 450)},
        // A toolbar that ends before the history window's left side is left alone.
        {{484, 450}, QRect(0, 70, 500, 36), QRect(540, 40, 484, 450)},
        // Too tall for what is left below the toolbar: it shrinks to the bottom of the screen.
        {{484, 700}, QRect(0, 70, 1024, 36), QRect(540, 106, 484, 662)},
        // A toolbar near the bottom: it keeps its least height and comes up over it.
        {{484, 450}, QRect(0, 640, 1024, 36), QRect(540, 568, 484, 200)},
        // Wider than the screen.
        {{1500, 450}, QRect(), QRect(0, 40, 1024, 450)},
    };
    const WindowPlacement placement(kEcran, kBarre);
    for (const Cas& c : cases) {
        const QRect historique = placement.historyWindow(c.taille, c.barreOutils);
        EXPECT_EQ(historique, c.historique) << c.barreOutils.y();
        EXPECT_TRUE(placement.freeArea().contains(historique));
    }
}

} // namespace

namespace {

// The screens of school rooms, with the navigation bar, 45 pixels deep, on each edge.
struct ScreenCase
{
    QSize screen;
    int edge;      // 1 top, 2 bottom, 3 left, 4 right
    QSize browser; // the first browser window's frame
    int places;    // browser windows before the cascade starts again at the top left
};

QRect barOn(const QSize& screen, int edge)
{
    constexpr int kDepth = 45;
    switch (edge) {
    case 1:
        return QRect(0, 0, screen.width(), kDepth);
    case 2:
        return QRect(0, screen.height() - kDepth, screen.width(), kDepth);
    case 3:
        return QRect(0, 0, kDepth, screen.height());
    default:
        return QRect(screen.width() - kDepth, 0, kDepth, screen.height());
    }
}

const std::vector<ScreenCase> kScreens = {
    {{1024, 768}, 1, {934, 633}, 4},    {{1024, 768}, 2, {934, 633}, 4},
    {{1024, 768}, 3, {889, 678}, 4},    {{1024, 768}, 4, {889, 678}, 4},
    {{1280, 800}, 1, {1002, 665}, 4},   {{1280, 800}, 2, {1002, 665}, 4},
    {{1280, 800}, 3, {1002, 710}, 4},   {{1280, 800}, 4, {1002, 710}, 4},
    {{1920, 1080}, 1, {1002, 742}, 10}, {{1920, 1080}, 2, {1002, 742}, 10},
    {{1920, 1080}, 3, {1002, 742}, 12}, {{1920, 1080}, 4, {1002, 742}, 12},
};

// A 1000 x 720 browser window in a frame of one pixel and a 20 pixels title.
const QSize kWantedBrowser(1002, 742);
const QSize kHistory(486, 471);

} // namespace

TEST(WindowPlacement, OnEachScreenEveryWindowFitsBesideTheBarAndBrowserWindowsCascade)
{
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(std::to_string(c.screen.width()) + "x" + std::to_string(c.screen.height()) +
                     " edge " + std::to_string(c.edge));
        const QRect bar = barOn(c.screen, c.edge);
        const WindowPlacement placement(QRect(QPoint(0, 0), c.screen), bar);
        const QRect area = placement.freeArea();
        EXPECT_FALSE(area.intersects(bar));

        const QSize size = placement.browserWindowSize(kWantedBrowser);
        EXPECT_EQ(size, c.browser);
        for (int number = 1; number <= 2 * c.places + 1; ++number) {
            const QRect window = placement.browserWindow(number, size);
            const int rank = (number - 1) % c.places;
            EXPECT_EQ(window, QRect(area.topLeft() + QPoint(30, 30) * rank, size)) << number;
            EXPECT_TRUE(area.contains(window)) << number;
            // Never exactly on the one opened before.
            if (number > 1) {
                EXPECT_NE(window, placement.browserWindow(number - 1, size)) << number;
            }
        }

        const QRect first = placement.browserWindow(1, size);
        const QRect toolbar(first.left() + 1, first.top() + 21, first.width() - 2, 36);
        EXPECT_TRUE(area.contains(placement.historyWindow(kHistory, toolbar)));
        EXPECT_TRUE(area.contains(placement.historyWindow(kHistory, QRect())));
    }
}
