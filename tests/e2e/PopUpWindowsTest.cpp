/*
 * Checks that scripts opening windows are held back. Windows a page asks for while loading are all
 * refused. One click opens at most BrowserPage::kWindowsPerGesture windows, and the window's
 * notice counts the ones refused. refused builds the expected notice text.
 */
#include "NavigationFixture.h"
#include "PageDriver.h"
#include "core/capture/TraceEvent.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserWindow.h"
#include "platform/web/PageNotice.h"
#include "ui/capture/FormBar.h"

namespace keo::test {
namespace {

const QString kHostile = QStringLiteral("http://hostile.test/");

// The singular sentence for one; otherwise the count is inserted, e.g. refused(7) reads "KEO a
// bloqué 7 fenêtres …".
QString refused(int count)
{
    if (count == 1)
        return QString::fromUtf8("KEO a bloqué une fenêtre que cette page voulait ouvrir sans que "
                                 "vous l'ayez demandé.");
    return QString::fromUtf8("KEO a bloqué %1 fenêtres que cette page voulait ouvrir sans que vous "
                             "l'ayez demandé.")
        .arg(count);
}

using PopUpWindowsTest = NavigationFixture;

TEST_F(PopUpWindowsTest, APageOpeningWindowsAtLoadOpensNoneAndSaysSo)
{
    BrowserWindow* window = ouvreFenetre(kHostile + "fenetres-au-chargement.html");
    // All fifty asked windows are refused: the counter stays at 1, and the only window-opening
    // line is window 1's own.
    ASSERT_TRUE(attends([&] { return window->notice()->text() == refused(50); }))
        << qPrintable(window->notice()->text());
    EXPECT_EQ(bar->WindowCounter(), 1);
    EXPECT_EQ(trace(TraceCode::OFen), (std::vector<LigneTrace>{{30, 1, ""}}));

    // The next page starts with nothing to tell.
    tapeAdresse(window, kHostile + "fenetres-au-clic.html");
    // The title shows that the new page has loaded before its notice is checked.
    ASSERT_TRUE(attends(
        [&] { return window->windowTitle() == QString::fromUtf8("Hostile - fenêtres au clic"); }));
    EXPECT_TRUE(window->notice()->isHidden());
}

TEST_F(PopUpWindowsTest, AClickOpensItsWindowAndAFloodFromOneClickIsCut)
{
    BrowserWindow* window = ouvreFenetre(kHostile + "fenetres-au-clic.html");
    // A click is a user gesture, so its single window opens and no notice is shown.
    ASSERT_TRUE(clique(window, QStringLiteral("#une")));
    ASSERT_TRUE(attends([&] {
        return bar->WindowCounter() == 2 && fenetre(2) &&
               fenetre(2)->windowTitle() == QString::fromUtf8("Hostile - fenêtre surgie");
    }));
    EXPECT_TRUE(window->notice()->isHidden());

    // Ten windows asked by one click: a few open, the others are refused and said.
    ASSERT_TRUE(clique(window, QStringLiteral("#dix")));
    int opened = 0;
    // Windows beyond the first two are the ones this click opened, and the notice must count the
    // rest of the ten: 3 opened gives a counter of 5 and a notice of 7.
    ASSERT_TRUE(attends([&] {
        opened = bar->WindowCounter() - 2;
        return opened > 0 && window->notice()->text() == refused(10 - opened);
    })) << opened
        << " " << qPrintable(window->notice()->text());
    EXPECT_LE(opened, BrowserPage::kWindowsPerGesture);
}

} // namespace
} // namespace keo::test
