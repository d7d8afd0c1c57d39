/*
 * End-to-end tests of the navigation bar's toolbar and of what each button does, driven through
 * the navigation fixture. Helpers read the toolbar's actions into Bouton records, turning
 * separators into a bar character, and compare them field by field with an expected list. The
 * tests trigger actions by their text through bar->button. They then watch the windows the bar
 * opens (browser, history, trace), the closed and helpRequested signals, and the trace lines
 * written, compared as LigneTrace values.
 */
#include "ui/capture/FormBar.h"

#include "NavigationFixture.h"
#include "core/capture/TraceEvent.h"
#include "platform/web/BrowserWindow.h"
#include "ui/capture/FormTrac.h"
#include "ui/history/FormHistorique.h"

#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

namespace keo::test {
namespace {

using FormBarTest = NavigationFixture;

// Holds one toolbar action as the tests see it: its text, its tooltip and whether it toggles.
struct Bouton
{
    QString caption;
    QString tooltip;
    bool checkable;
};

// Returns actions in display order; a separator becomes {"|", "", false} so expected lists mark
// where the groups split.
std::vector<Bouton> boutons(const FormBar& bar)
{
    std::vector<Bouton> result;
    for (QAction* action : bar.Toolbar()->actions())
        result.push_back(action->isSeparator()
                             ? Bouton{"|", "", false}
                             : Bouton{action->text(), action->toolTip(), action->isCheckable()});
    return result;
}

void expectBoutons(const FormBar& bar, const std::vector<Bouton>& expected)
{
    const auto actual = boutons(bar);
    // Sizes are checked with ASSERT first, so the loop never indexes past either list; each
    // mismatch reports its index.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].caption, expected[i].caption) << i;
        EXPECT_EQ(actual[i].tooltip, expected[i].tooltip) << i;
        EXPECT_EQ(actual[i].checkable, expected[i].checkable) << i;
    }
}

TEST_F(FormBarTest, TheToolbarOfThePupilAndOfTheAdministrator)
{
    const std::vector<Bouton> eleve{
        {"Fermer", "Mettre fin à la navigation", false},
        {"|", "", false},
        {"Naviguer", "Ouvrir une fenêtre Internet", false},
        {"Historique", "Afficher la fenêtre Historique", true},
        {"|", "", false},
        {"Barre masquable", "Masquer la barre sur le bord de l'écran", true},
        {"|", "", false},
        {"Notes", "Ouvrir la fenêtre des notes", false},
    };
    openBar();
    expectBoutons(*bar, eleve);
    // The pupil's bar is closed before AdminMode is set, so the next openBar shows the
    // administrator's toolbar.
    bar->Fermer();

    // The administrator has "Trace" after "Historique"; "Notes" moves to index 8.
    auto administrateur = eleve;
    // Index 4 sits just after Historique, at index 3, so the later separators and Notes each shift
    // one place.
    administrateur.insert(administrateur.begin() + 4,
                          {"Trace", "Afficher la fenêtre des traces", true});
    app.session.AdminMode = true;
    openBar();
    expectBoutons(*bar, administrateur);
    // The trace window shows and hides with its button, and goes with the bar.
    bar->Toolbar()->actions().at(4)->trigger();
    ASSERT_NE(bar->Trace(), nullptr);
    EXPECT_TRUE(bar->Trace()->isVisible());
    EXPECT_EQ(bar->Trace()->windowTitle(), QString::fromUtf8("Trace des événements de navigation"));
    bar->Toolbar()->actions().at(4)->trigger();
    EXPECT_FALSE(bar->Trace()->isVisible());
}

// The first trigger opens window 1 on the start page and renames the button; each later trigger
// opens the next numbered window.
TEST_F(FormBarTest, NaviguerOpensTheStartPageThenNewWindows)
{
    openBar();
    EXPECT_EQ(trace().back(), (LigneTrace{3, 0, ""}));
    QAction* naviguer = bar->button("Naviguer");
    ASSERT_NE(naviguer, nullptr);
    naviguer->trigger();
    EXPECT_EQ(naviguer->text(), QString::fromUtf8("Nouvelle fenêtre"));
    ASSERT_TRUE(
        attends([&] { return fenetre(1) && fenetre(1)->windowTitle() == "KEO - Page d'accueil"; }));
    naviguer->trigger();
    // After two triggers both the counter and the current window are 2.
    EXPECT_EQ(bar->WindowCounter(), 2);
    EXPECT_EQ(bar->CurrentWindow(), 2);
    EXPECT_TRUE(bar->Launched());
    ASSERT_TRUE(
        attends([&] { return fenetre(2) && fenetre(2)->windowTitle() == "KEO - Page d'accueil"; }));

    // A starting address is where the next window opens.
    app.settings.StartingURL = "http://www.site-un.test/page2.html";
    naviguer->trigger();
    ASSERT_TRUE(
        attends([&] { return fenetre(3) && fenetre(3)->windowTitle().startsWith("Site un"); }));
    EXPECT_EQ(
        trace(TraceCode::DNav).back(),
        (LigneTrace{10, 3, "origine : erreur;vers cadre : - ;http://www.site-un.test/page2.html"}));
}

TEST_F(FormBarTest, HistoriqueShowsTheHistoryWindowOfTheUser)
{
    openBar();
    QAction* historique = bar->button("Historique");
    historique->trigger();
    ASSERT_NE(bar->Historique(), nullptr);
    EXPECT_TRUE(bar->Historique()->isVisible());
    // The title carries the name of the fixture's user, anne here.
    EXPECT_EQ(bar->Historique()->windowTitle(), "Historique - anne");
    historique->trigger();
    EXPECT_FALSE(bar->Historique()->isVisible());
}

TEST_F(FormBarTest, TheHistoriqueButtonFollowsAHistoryWindowClosedByItsTitleBar)
{
    openBar();
    QAction* historique = bar->button("Historique");
    historique->trigger();
    ASSERT_NE(bar->Historique(), nullptr);
    ASSERT_TRUE(historique->isChecked());

    // Closing from the window itself must uncheck the button and clear the bar's pointer, so one
    // click reopens it.
    bar->Historique()->close();
    EXPECT_FALSE(historique->isChecked());
    EXPECT_EQ(bar->Historique(), nullptr);

    // One click shows it again.
    historique->trigger();
    ASSERT_NE(bar->Historique(), nullptr);
    EXPECT_TRUE(bar->Historique()->isVisible());
    EXPECT_TRUE(historique->isChecked());
}

TEST_F(FormBarTest, ClosingTheBarClosesItsWindowsAndEndsTheNavigation)
{
    ouvreFenetre("http://www.site-un.test/");
    // QPointer turns null when the window is destroyed, which lets the test wait for that
    // destruction.
    QPointer<BrowserWindow> window = fenetre(1);
    bar->button("Historique")->trigger();
    QPointer<FormHistorique> historique = bar->Historique();
    // The spy is attached before Fermer so the single emission is caught.
    QSignalSpy closed(bar.data(), &FormBar::closed);
    bar->button("Fermer")->trigger();
    ASSERT_EQ(closed.size(), 1);
    // closed carries MainWindow as the window to return to, unlike Notes.
    EXPECT_EQ(closed.at(0).at(0).value<FormBar::ReturnWindow>(), FormBar::ReturnWindow::MainWindow);
    // The history window is already gone when Fermer returns, while the browser window's
    // destruction is awaited.
    EXPECT_TRUE(historique.isNull());
    ASSERT_TRUE(attends([&] { return window.isNull(); }));
    const auto lines = trace();
    EXPECT_EQ(lines.back(), (LigneTrace{4, 0, ""}));
    // Windows closed with the bar give no closing line of their own after the bar's.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const LigneTrace& l) { return l.code == TraceCode::FNavig; }),
              1);
}

TEST_F(FormBarTest, FermerWritesTheClosingLineOfEveryWindowStillOpen)
{
    ouvreFenetre("http://www.site-un.test/");
    ouvreFenetre("http://www.site-un.test/page2.html");
    ouvreFenetre("http://www.site-deux.test/");
    for (const char* address : {"http://www.site-un.test/", "http://www.site-un.test/page2.html",
                                "http://www.site-deux.test/"})
        ASSERT_FALSE(attendCopie(address).isEmpty()) << address;
    // The pupil closes the second window himself.
    fenetre(2)->close();
    // The test waits for that first FFen line before Fermer, so the two closings cannot
    // interleave.
    ASSERT_TRUE(attends([&] { return trace(TraceCode::FFen).size() == 1; }));
    bar->button("Fermer")->trigger();

    const auto lines = trace();
    ASSERT_EQ(lines.back(), (LigneTrace{4, 0, ""}));
    std::vector<int> ouvertes;
    std::vector<int> fermees;
    for (const LigneTrace& line : lines) {
        if (line.code == TraceCode::OFen)
            ouvertes.push_back(line.fenetre);
        if (line.code == TraceCode::FFen)
            fermees.push_back(line.fenetre);
    }
    EXPECT_EQ(ouvertes, (std::vector<int>{1, 2, 3}));
    // Fermer closes the windows still open in opening order, 1 then 3, after the hand-closed 2.
    EXPECT_EQ(fermees, (std::vector<int>{2, 1, 3}));
    // Nothing of a window after its closing line.
    for (int window : {1, 2, 3}) {
        // After each window's {32, window, ""} line, no trace line may carry that window's number.
        const auto ferme = std::find(lines.begin(), lines.end(), LigneTrace{32, window, ""});
        EXPECT_TRUE(std::none_of(ferme + 1, lines.end(), [window](const LigneTrace& l) {
            return l.fenetre == window;
        })) << window;
    }
}

// With nothing connected to notesRequested, Notes only shows a message and the bar stays. Once a
// receiver is connected, the same button emits notesRequested and closes the bar with NotesWindow.
TEST_F(FormBarTest, NotesWithoutNoteTakingWindowKeepsTheBar)
{
    openBar();
    bar->button("Notes")->trigger();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).text,
              "Cette fonction n'est pas encore disponible dans cette version de KEO.");
    EXPECT_FALSE(bar.isNull());
    // The navigation was not ended: the last trace line is not an FNavig one.
    EXPECT_NE(trace().back().code, TraceCode::FNavig);

    // With a note-taking window to go to, Notes ends the navigation and asks for it.
    bool asked = false;
    QObject::connect(bar, &FormBar::notesRequested, [&] { asked = true; });
    QSignalSpy closed(bar.data(), &FormBar::closed);
    bar->button("Notes")->trigger();
    EXPECT_TRUE(asked);
    ASSERT_EQ(closed.size(), 1);
    EXPECT_EQ(closed.at(0).at(0).value<FormBar::ReturnWindow>(),
              FormBar::ReturnWindow::NotesWindow);
    EXPECT_EQ(trace().back(), (LigneTrace{4, 0, ""}));
}

TEST_F(FormBarTest, F1AsksForTheBarsHelpTopic)
{
    openBar();
    QSignalSpy help(bar.data(), &FormBar::helpRequested);
    // The bar sees the key before the control that has the focus.
    QTest::keyClick(bar->windowHandle(), Qt::Key_F1);
    ASSERT_EQ(help.size(), 1);
    // Each F1 emits helpRequested with its window's topic number: 12000 for the bar, then 13000
    // for the history window.
    EXPECT_EQ(help.at(0).at(0).toInt(), 12000);

    // The history window's F1 reaches the program through the bar, which the program wires.
    bar->button("Historique")->trigger();
    ASSERT_NE(bar->Historique(), nullptr);
    QTest::keyClick(bar->Historique()->windowHandle(), Qt::Key_F1);
    ASSERT_EQ(help.size(), 2);
    EXPECT_EQ(help.at(1).at(0).toInt(), 13000);
}

} // namespace
} // namespace keo::test
