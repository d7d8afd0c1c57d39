/*
 * Drives browser windows and the form bar against a local web server with awkward input: a page
 * whose load never ends, left or closed before it finishes, pages with many images or a large
 * size, a download and a plain-text file, and scripts that raise errors. Each test waits through
 * attends on the trace, the copies, the window title or the server's counters. It then checks the
 * trace lines, saved copies and message boxes.
 */
#include "NavigationFixture.h"
#include "PageDriver.h"
#include "core/capture/LocalCopy.h"
#include "core/capture/TraceEvent.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserWindow.h"
#include "support/E2eEnvironment.h"
#include "support/LocalWebServer.h"
#include "ui/capture/FormBar.h"

#include <QDir>
#include <QFileInfo>

namespace keo::test {
namespace {

const QString kSiteUn = QStringLiteral("http://www.site-un.test/");

class BadInputTest : public NavigationFixture
{
};

TEST_F(BadInputTest, APageLeftBeforeItsLoadEndsIsTracedAndTheBarGoesOn)
{
    openBar();
    const QString sansFin = kSiteUn + QString::fromLatin1(LocalWebServer::kPageSansFin).mid(1);
    bar->CreateAndLaunchIESink(sansFin, false);
    // Waits until the server holds the endless page open, so the next address is typed while that
    // load is still running.
    ASSERT_TRUE(attends([&] { return webServer().pagesSansFinOuvertes() > 0; }));
    BrowserWindow* window = fenetre(1);
    // The title arrives though the load never finishes; window 1 is the one the bar just launched.
    ASSERT_TRUE(attends([&] { return window->windowTitle() == "Page sans fin"; }));

    tapeAdresse(window, kSiteUn + "page2.html");
    ASSERT_TRUE(attends([&] { return !copie(kSiteUn + "page2.html").isEmpty(); }));
    // Leaving the unfinished page is traced as a navigation whose origin reads "erreur", toward
    // the endless address.
    EXPECT_TRUE(traced(TraceCode::DNav, "origine : erreur;vers cadre : - ;" + sansFin));
    EXPECT_FALSE(attendCopie(kSiteUn + "page2.html").isEmpty());
    bar->Fermer();
    // After Fermer the last trace line carries window 0 and no text.
    EXPECT_EQ(trace().back(), (LigneTrace{4, 0, ""}));
}

TEST_F(BadInputTest, AWindowClosedDuringItsLoadIsTracedClosed)
{
    openBar();
    bar->CreateAndLaunchIESink(kSiteUn + QString::fromLatin1(LocalWebServer::kPageSansFin).mid(1),
                               false);
    ASSERT_TRUE(attends([&] { return webServer().pagesSansFinOuvertes() > 0; }));
    // Closed while the endless load is still running.
    fenetre(1)->close();
    ASSERT_TRUE(attends([&] { return !trace(TraceCode::FFen).empty(); }));
    // The closing line names window 1; afterwards the bar reports no current window.
    EXPECT_EQ(trace(TraceCode::FFen).back(), (LigneTrace{32, 1, ""}));
    EXPECT_EQ(bar->CurrentWindow(), 0);
}

TEST_F(BadInputTest, LargePagesAreSavedWithoutStoppingKeo)
{
    ouvreFenetre(kSiteUn + QString::fromLatin1(LocalWebServer::kImages500).mid(1));
    // The image page gets a longer wait than the default because its 500 images are saved with it.
    const QString path =
        attendCopie(kSiteUn + QString::fromLatin1(LocalWebServer::kImages500).mid(1), 60000);
    ASSERT_FALSE(path.isEmpty());
    // The images go to a folder named after the copy's base name plus ".img", one file per image.
    EXPECT_EQ(QDir(CopyBase(path) + ".img").entryList(QDir::Files).size(), 500);

    const QString grande = kSiteUn + QString::fromLatin1(LocalWebServer::kGrandePage).mid(1);
    tapeAdresse(fenetre(1), grande);
    const QString big = attendCopie(grande, 60000);
    ASSERT_FALSE(big.isEmpty());
    // Only a lower bound: the copy must hold at least half the size of the page the server sent.
    EXPECT_GT(QFileInfo(big).size(), LocalWebServer::kTailleGrandePage / 2);
}

TEST_F(BadInputTest, ADownloadAndPlainTextAreTracedWithoutCopy)
{
    BrowserWindow* window = ouvreFenetre(kSiteUn);
    ASSERT_TRUE(clique(window, "a[href='docs/dossier.zip']"));
    ASSERT_TRUE(attends([&] {
        return traced(TraceCode::DNav,
                      "origine : page courante;vers cadre : - ;" + kSiteUn + "docs/dossier.zip");
    }));
    ASSERT_TRUE(clique(window, "a[href='docs/lisezmoi.txt']"));
    ASSERT_TRUE(attends([&] { return window->windowTitle().contains("lisezmoi"); }));
    // A condition that never holds, used only to let a second pass before the copies are counted.
    attends([] { return false; }, 1000);
    const QStringList copies = QDir(htmlFolder()).entryList({"*.htm"}, QDir::Files);
    // Only the site's own page left a .htm copy; neither the zip nor the text file did.
    EXPECT_EQ(copies.size(), 1) << qPrintable(copies.join(' '));
    EXPECT_FALSE(copie(kSiteUn).isEmpty());

    // Neither holds a save that the next page would wait for: the window goes on at once.
    EXPECT_FALSE(window->page()->saving());
    tapeAdresse(window, kSiteUn + "page2.html");
    ASSERT_FALSE(attendCopie(kSiteUn + "page2.html").isEmpty());
}

TEST_F(BadInputTest, ScriptErrorsOfAPageStayQuiet)
{
    ouvreFenetre(kSiteUn + "erreurs.html");
    EXPECT_FALSE(attendCopie(kSiteUn + "erreurs.html").isEmpty());
    // The page's script errors raised no message box.
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

} // namespace
} // namespace keo::test
