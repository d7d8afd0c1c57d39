/*
 * Tests how a browser window reports a page whose renderer stops answering or ends. The fixture
 * shortens ResponsivenessWatch's delay to 1500 ms before the base setup and restores the default
 * after the base teardown. ouvreBoucle opens an endless-loop page and waits for the "not
 * answering" notice. The tests then stop the page, type another address, or kill the renderer and
 * reload.
 */
#include "NavigationFixture.h"
#include "PageDriver.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserWindow.h"
#include "platform/web/PageNotice.h"
#include "platform/web/ResponsivenessWatch.h"
#include "ui/capture/FormBar.h"

#include <QAction>
#include <QPushButton>
#include <csignal>

namespace keo::test {
namespace {

const QString kHostile = QStringLiteral("http://hostile.test/");
const QString kNotAnswering = QString::fromUtf8(
    "Cette page ne répond plus. Vous pouvez l'arrêter, puis taper une autre adresse.");
const QString kStopped = QString::fromUtf8(
    "La page a été arrêtée. Tapez une autre adresse ou cliquez sur « Précédent ».");
const QString kEnded = QString::fromUtf8(
    "La page s'est arrêtée brusquement. Cliquez sur « Actualiser » pour la charger de nouveau.");
const QString kCalme = QStringLiteral("Hostile - page calme");

// The silence that makes a page hung, shortened for the tests.
class HungPageTest : public NavigationFixture
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp so that every window the fixture creates uses the short delay.
        ResponsivenessWatch::setDelay(1500);
        NavigationFixture::SetUp();
    }
    void TearDown() override
    {
        NavigationFixture::TearDown();
        // Restored after the base TearDown so later tests see the default delay.
        ResponsivenessWatch::setDelay(ResponsivenessWatch::kDefaultDelayMs);
    }

    BrowserWindow* ouvreBoucle()
    {
        openBar();
        bar->CreateAndLaunchIESink(kHostile + "boucle-sans-fin.html", false);
        // The window launched from the bar is looked up as window 1.
        BrowserWindow* window = fenetre(1);
        EXPECT_TRUE(attends([&] { return window->notice()->text() == kNotAnswering; }))
            << qPrintable(window->notice()->text());
        return window;
    }
};

TEST_F(HungPageTest, APageThatNoLongerAnswersIsSaidAndStoppedAndItsSiteShowsAgain)
{
    BrowserWindow* window = ouvreBoucle();
    QPushButton* arreter = window->notice()->button();
    ASSERT_TRUE(arreter->isVisible());
    EXPECT_EQ(arreter->text(), QString::fromUtf8("Arrêter la page"));

    // Stopping the page changes the notice to the stopped message and hides its button.
    arreter->click();
    ASSERT_TRUE(attends([&] { return window->notice()->text() == kStopped; }))
        << qPrintable(window->notice()->text());
    EXPECT_FALSE(window->notice()->button()->isVisible());
    tapeAdresse(window, kHostile + "calme.html");
    EXPECT_TRUE(attends([&] {
        return window->windowTitle() == kCalme && window->notice()->isHidden();
    })) << qPrintable(window->notice()->text());
}

TEST_F(HungPageTest, AnAddressTypedInTheWindowOfAHungPageShowsInANewRenderer)
{
    BrowserWindow* window = ouvreBoucle();
    // The hung page's renderer process id, compared after the new address loads.
    const qint64 hungRenderer = window->page()->renderProcessPid();
    tapeAdresse(window, kHostile + "calme.html");
    ASSERT_TRUE(attends([&] {
        return window->windowTitle() == kCalme && window->notice()->isHidden();
    })) << qPrintable(window->notice()->text());
    // The new page must run in a different renderer process than the hung one.
    EXPECT_NE(window->page()->renderProcessPid(), hungRenderer);
}

TEST_F(HungPageTest, ARendererThatEndsOfItselfIsSaidUntilThePageShowsAgain)
{
    BrowserWindow* window = ouvreFenetre(kHostile + "calme.html");
    ASSERT_GT(window->page()->renderProcessPid(), 0);
    ::kill(pid_t(window->page()->renderProcessPid()), SIGKILL);
    ASSERT_TRUE(attends([&] { return window->notice()->text() == kEnded; }))
        << qPrintable(window->notice()->text());

    // Reloading through "Actualiser" brings the page back, and the notice is hidden again.
    window->button("Actualiser")->trigger();
    ASSERT_TRUE(attends([&] { return window->notice()->isHidden(); }));
    EXPECT_EQ(window->windowTitle(), kCalme);
}

} // namespace
} // namespace keo::test
