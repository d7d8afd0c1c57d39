/*
 * End-to-end tests that drive real browser windows through the fixture and check the lines the
 * navigation writes to anne's trace. Each test opens a window on a local site, acts through
 * PageDriver's mouse and keyboard input or through the bar's own calls, and waits with attends
 * until the trace has grown. It then compares LigneTrace values read back from the trace file,
 * field by field. The last test also follows which window the bar treats as current while windows
 * close.
 */
#include "NavigationFixture.h"
#include "PageDriver.h"
#include "core/capture/TraceEvent.h"
#include "platform/web/BrowserWindow.h"
#include "support/LocalWebServer.h"
#include "ui/capture/FormBar.h"

#include <QFile>
#include <algorithm>

namespace keo::test {
namespace {

// Ends with a slash, so appending "page2.html" gives the page's full address.
const QString kSiteUn = QStringLiteral("http://www.site-un.test/");

using NavigationTest = NavigationFixture;

TEST_F(NavigationTest, ALinkClickedInThePageIsTracedWithItsOrigin)
{
    // Opened before the window, so the first lines of the trace compared below are the bar's, with
    // window 0.
    openBar();
    BrowserWindow* window = ouvreFenetre(kSiteUn);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(clique(window, QStringLiteral("a[href='page2.html']")));
    // Two navigations are needed: the opening one and the one the click starts; at(1) below relies
    // on it.
    ASSERT_TRUE(attends([&] { return trace(TraceCode::DNav).size() >= 2; }));

    const auto dnav = trace(TraceCode::DNav);
    // The opening navigation has no page to come from, so its origin reads "erreur"; the click's
    // reads "page courante".
    EXPECT_EQ(dnav.at(0), (LigneTrace{10, 1, "origine : erreur;vers cadre : - ;" + kSiteUn}));
    EXPECT_EQ(
        dnav.at(1),
        (LigneTrace{10, 1, "origine : page courante;vers cadre : - ;" + kSiteUn + "page2.html"}));
    // The window's lines in the order the navigation gives them.
    const auto lines = trace();
    // Only the first eight lines, from the bar's start to the end of the first page, are compared
    // in order; the mouse lines that follow are checked separately.
    const std::vector<LigneTrace> started(lines.begin(), lines.begin() + 8);
    EXPECT_EQ(started, (std::vector<LigneTrace>{
                           {1, 0, ""},
                           {3, 0, ""},
                           {30, 1, ""},
                           {10, 1, "origine : erreur;vers cadre : - ;" + kSiteUn},
                           {11, 1, ""},
                           {13, 1, kSiteUn},
                           {20, 1, "Site un - accueil"},
                           {12, 1, ""},
                       }));
    // The pointer passed over the link and pressed it, in the page's first document slot.
    const auto survol = trace(TraceCode::MOver);
    // back() on an empty vector is undefined, so emptiness is asserted first.
    ASSERT_FALSE(survol.empty());
    // The last hover line is the one over the clicked link. Mouse lines carry 0 in the window
    // field, where navigation lines carry the window number.
    EXPECT_EQ(survol.back(), (LigneTrace{40, 0, "1 A ;" + kSiteUn + "page2.html"}));
    EXPECT_EQ(trace(TraceCode::MDown).back(),
              (LigneTrace{41, 0, "1 A ;" + kSiteUn + "page2.html"}));

    // Closing the bar writes the session's closing line, which must then be the trace's last.
    bar->Fermer();
    EXPECT_EQ(trace().back(), (LigneTrace{4, 0, ""}));
}

TEST_F(NavigationTest, ATypedAddressHasNoKnownOrigin)
{
    BrowserWindow* window = ouvreFenetre(kSiteUn);
    tapeAdresse(window, QStringLiteral("http://www.site-deux.test/utf8.html"));
    // The first navigation line is the window's opening, so the typed address is the second.
    ASSERT_TRUE(attends([&] { return trace(TraceCode::DNav).size() >= 2; }));
    EXPECT_EQ(
        trace(TraceCode::DNav).at(1),
        (LigneTrace{10, 1,
                    "origine : inconnue;vers cadre : - ;http://www.site-deux.test/utf8.html"}));
}

TEST_F(NavigationTest, PagesOpeningWindowsGiveNewNumberedWindows)
{
    BrowserWindow* window = ouvreFenetre(kSiteUn);
    ASSERT_TRUE(clique(window, QStringLiteral("a[target='_blank']")));
    ASSERT_TRUE(attends([&] {
        // Waiting for window 2's loaded-page line keeps the next click from racing that window's
        // load.
        return bar->WindowCounter() == 2 && !trace(TraceCode::FCharg).empty() &&
               trace(TraceCode::FCharg).back().fenetre == 2;
    }));
    ASSERT_TRUE(clique(window, QStringLiteral("a[href='fenetre.html']")));
    ASSERT_TRUE(attends(
        [&] { return bar->WindowCounter() == 3 && trace(TraceCode::FCharg).back().fenetre == 3; }));

    // Each new window is opened in the trace before its first navigation, which has no page
    // to come from.
    const auto lines = trace();
    // Index of the first equal line, or lines.size() when none matches. The EXPECT_LT checks
    // against the size below therefore prove each navigation line is present, and the other two
    // prove its window was opened first.
    auto position = [&](const LigneTrace& wanted) {
        return std::find(lines.begin(), lines.end(), wanted) - lines.begin();
    };
    const auto ofen2 = position({30, 2, ""});
    const auto dnav2 =
        position({10, 2, "origine : erreur;vers cadre : - ;" + kSiteUn + "nouvelle.html"});
    const auto ofen3 = position({30, 3, ""});
    const auto dnav3 =
        position({10, 3, "origine : erreur;vers cadre : - ;" + kSiteUn + "fenetre.html"});
    EXPECT_LT(ofen2, dnav2);
    EXPECT_LT(dnav2, std::ptrdiff_t(lines.size()));
    EXPECT_LT(ofen3, dnav3);
    EXPECT_LT(dnav3, std::ptrdiff_t(lines.size()));

    // Closing window 2 makes window 1 the one that shows the addresses asked by KEO.
    fenetre(2)->close();
    // front() is window 2's line, since it is the only window closed so far.
    ASSERT_TRUE(attends([&] { return !trace(TraceCode::FFen).empty(); }));
    EXPECT_EQ(trace(TraceCode::FFen).front(), (LigneTrace{32, 2, ""}));
    EXPECT_EQ(bar->CurrentWindow(), 1);
    // The address goes to the current window: the navigation is traced for window 1 and the
    // counter stays at 3.
    bar->OuvrirURLExplorer(kSiteUn + "page2.html");
    ASSERT_TRUE(
        attends([&] { return trace(TraceCode::DNav).back().contenu.endsWith("page2.html"); }));
    EXPECT_EQ(trace(TraceCode::DNav).back().fenetre, 1);
    EXPECT_EQ(bar->WindowCounter(), 3);

    // With window 1 closed there is none: the next address opens window 4.
    fenetre(1)->close();
    // A second closing line, for window 1.
    ASSERT_TRUE(attends([&] { return trace(TraceCode::FFen).size() == 2; }));
    // 0 means no window is current.
    EXPECT_EQ(bar->CurrentWindow(), 0);
    bar->OuvrirURLExplorer(kSiteUn);
    // The counter keeps counting: numbers 1 and 2, now closed, are not given again.
    EXPECT_EQ(bar->WindowCounter(), 4);
    EXPECT_EQ(bar->CurrentWindow(), 4);
}

} // namespace
} // namespace keo::test
