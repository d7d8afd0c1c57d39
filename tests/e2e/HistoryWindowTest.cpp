/*
 * End-to-end tests of the history window opened from the bar. Each test opens it through the bar's
 * Historique action, navigates a fixture browser window, and checks that the sessions tree, the
 * simple tree and the chronological list all take every new line together. The helpers flatten a
 * tree depth first with two spaces per level, and a list into its item texts, so a whole view
 * compares as one string list. HistoriqueOuvert keeps a guarded pointer to the form, so a test can
 * see it destroyed. The later tests cover the context menu's remote-document entry and the order
 * in which closing the bar destroys the window and writes the closing trace line.
 */
#include "NavigationFixture.h"
#include "PageDriver.h"
#include "core/capture/TraceEvent.h"
#include "core/history/Histo.h"
#include "platform/web/BrowserWindow.h"
#include "ui/capture/FormBar.h"
#include "ui/history/FormHistorique.h"
#include "ui/history/HistoryCtl2.h"

#include <QAction>
#include <QDate>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <variant>

namespace keo::test {
namespace {

// The sessions tree is expected to name this page's node "... chat - 1", which matches the query's
// q=chat and page=1.
const QString kResultats = QStringLiteral("http://www.cherche.test/recherche?q=chat&page=1");
const QString kSiteUn = QStringLiteral("http://www.site-un.test/");

using HistoryWindowTest = NavigationFixture;

// Every node of a tree, depth first, indented by level.
void textes(const QTreeWidgetItem* node, int level, QStringList& out)
{
    // A top-level item reads "text", a child "  text", a grandchild "    text", so expected trees
    // can be written as indented lines.
    out.append(QString(2 * level, u' ') + node->text(0));
    for (int i = 0; i < node->childCount(); ++i)
        textes(node->child(i), level + 1, out);
}

// Each top-level item comes with its whole subtree before the next one; an empty tree gives an
// empty list.
QStringList arbre(const QTreeWidget* tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        textes(tree->topLevelItem(i), 0, out);
    return out;
}

// The item texts from top to bottom; an empty list widget gives an empty list.
QStringList liste(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

// The navigation lines of the address.
std::vector<LigneTrace> navigations(const std::vector<LigneTrace>& dnav, const QString& address)
{
    std::vector<LigneTrace> found;
    for (const LigneTrace& line : dnav)
        if (line.contenu.endsWith(u';' + address))
            found.push_back(line);
    return found;
}

// Triggers the bar's Historique action and takes the form it shows. If the bar has no such action,
// or no form results, form and ctl stay null, and the tests stop on their ASSERT_NE checks.
class HistoriqueOuvert
{
public:
    explicit HistoriqueOuvert(FormBar* bar)
    {
        QAction* bouton = bar->button(QStringLiteral("Historique"));
        if (!bouton)
            return;
        bouton->trigger();
        form = bar->Historique();
        ctl = form ? form->HistoryCtl() : nullptr;
    }
    // QPointer turns null once the form is destroyed; the closing test relies on this.
    QPointer<FormHistorique> form;
    // A plain pointer taken from the form, usable only while the form is alive.
    HistoryCtl2* ctl = nullptr;
};

// The session line anne's opening wrote.
const RequeteSession& ligneSession(const ProgramServices& app)
{
    // std::get throws std::bad_variant_access if this history item holds any other alternative
    // than RequeteSession.
    return std::get<RequeteSession>(app.session.CurrentHisto()->Item(1));
}

// Opens the window and then visits a results page, one of its results and a second page of that
// site, checking all three views after each step.
TEST_F(HistoryWindowTest, EachNavigationShowsAtOnceInTheThreeViews)
{
    openBar();
    HistoriqueOuvert historique(bar);
    ASSERT_NE(historique.ctl, nullptr);
    EXPECT_TRUE(historique.form->isVisible());
    EXPECT_EQ(historique.form->windowTitle(), "Historique - anne");
    EXPECT_TRUE(bar->button("Historique")->isChecked());
    HistoryCtl2* ctl = historique.ctl;
    QTreeWidget* sessions = ctl->SessionsTree();
    ASSERT_EQ(app.session.CurrentHisto()->Count(), 1);

    const RequeteSession& ouverture = ligneSession(app);
    const QString sessionListe = "Session du " + ouverture.Jour + " " + ouverture.Heure;
    // The session line's day is parsed only to rebuild the sessions node's text; a Jour in another
    // format fails here rather than later.
    const QDate jour = QDate::fromString(ouverture.Jour, "dd/MM/yyyy");
    ASSERT_TRUE(jour.isValid()) << qPrintable(ouverture.Jour);
    // Day without its leading zero, the month's short name, then hours and minutes.
    const QString debutSession = "session :  " + QString::number(jour.day()) + " ";
    // Only the first five characters of Heure appear in the sessions node.
    const QString finSession = " " + QString::number(jour.year()) + " - " + ouverture.Heure.left(5);
    ASSERT_NE(ctl->Node("sess1"), nullptr);
    const QString texteSession = ctl->Node("sess1")->text(0);
    // The month's name between the two parts is not checked literally; the size check only
    // requires that something stands between them.
    EXPECT_TRUE(texteSession.startsWith(debutSession) && texteSession.endsWith(finSession) &&
                texteSession.size() > debutSession.size() + finSession.size())
        << qPrintable(texteSession);
    // The session sits one level under the "Sessions" root, hence its two leading spaces.
    EXPECT_EQ(arbre(sessions), (QStringList{"Sessions", "  " + texteSession}));
    EXPECT_EQ(arbre(ctl->SimpleTree()), (QStringList{"Debut d'historique", "  " + sessionListe}));
    EXPECT_EQ(liste(ctl->ChronologicalList()), QStringList{sessionListe});

    // The engine's results page: a search under the session.
    BrowserWindow* window = ouvreFenetre(kResultats);
    ASSERT_NE(window, nullptr);
    // The search node appears only once the navigation is recorded, so the test waits for its id
    // rather than reading it at once.
    ASSERT_TRUE(attends([&] { return ctl->Node("sess1rech1") != nullptr; }));
    EXPECT_EQ(ctl->Node("sess1rech1")->text(0), "Cherche rech Simple - equ : chat - 1");
    EXPECT_EQ(arbre(ctl->SimpleTree()), (QStringList{"Debut d'historique", "  " + sessionListe,
                                                     "    Cherche Simple chat  1"}));
    EXPECT_EQ(liste(ctl->ChronologicalList()),
              (QStringList{sessionListe, "Cherche\t Simple\t chat\t \t 1\t"}));
    // Waiting here for the search page's copy is what makes "1 copie" appear on the search node
    // after the next click.
    ASSERT_FALSE(attendCopie(kResultats).isEmpty());

    // A result: the site's first page, in the search's branch.
    ASSERT_TRUE(clique(window, "a[href='" + kSiteUn + "']"));
    ASSERT_TRUE(attends([&] { return ctl->Node("sess1rech1site1page1") != nullptr; }));
    // Ten spaces, the host, then a tab-separated empty page field and the word "Appel".
    const QString ligneSiteUn = QString(10, u' ') + "www.site-un.test\t   \t   Appel";
    // The three views took the line together.
    EXPECT_EQ(ctl->ChronologicalList()->count(), 3);
    EXPECT_EQ(liste(ctl->ChronologicalList()).last(), ligneSiteUn);
    EXPECT_EQ(arbre(ctl->SimpleTree()).last(), "      www.site-un.test  ");
    EXPECT_EQ(ctl->Node("sess1rech1site1")->text(0), "www.site-un.test");
    EXPECT_EQ(ctl->Node("sess1rech1site1page1")->text(0), "/");
    // The search's copy, saved since, is counted with the new line.
    EXPECT_EQ(ctl->Node("sess1rech1")->text(0), "Cherche rech Simple - equ : chat - 1 - 1 copie");
    // Along with its copy count, the search node is expected in bold.
    EXPECT_TRUE(ctl->Node("sess1rech1")->font(0).bold());
    // The site's copy is awaited only after its title shows, so the next step starts from a loaded
    // page.
    ASSERT_TRUE(attends([&] { return window->windowTitle() == "Site un - accueil"; }));
    ASSERT_FALSE(attendCopie(kSiteUn).isEmpty());

    // A link of the site: a second page of the same site.
    ASSERT_TRUE(clique(window, "a[href='page2.html']"));
    ASSERT_TRUE(attends([&] { return ctl->Node("sess1rech1site1page2") != nullptr; }));
    EXPECT_EQ(ctl->ChronologicalList()->count(), 4);
    // Five lines: the root, the session, the search, the site and "/page2.html". The first page
    // does not get a line of its own in this view.
    EXPECT_EQ(arbre(ctl->SimpleTree()).size(), 5);
    EXPECT_EQ(ctl->Node("sess1rech1site1page2")->text(0), "/page2.html");
    // The first page's copy shows when the visit it ends is counted.
    EXPECT_EQ(ctl->Node("sess1rech1site1page1")->text(0), "/ - 1 copie");
    EXPECT_TRUE(ctl->Node("sess1rech1site1page1")->font(0).bold());
    EXPECT_TRUE(ctl->Node("sess1rech1site1")->font(0).bold());

    // The sessions tree holds every level: the search, then the site, then each page with its copy
    // count.
    EXPECT_EQ(arbre(sessions), (QStringList{
                                   "Sessions",
                                   "  " + texteSession,
                                   "    Cherche rech Simple - equ : chat - 1 - 1 copie",
                                   "      www.site-un.test",
                                   "        / - 1 copie",
                                   "        /page2.html",
                               }));
    EXPECT_EQ(arbre(ctl->SimpleTree()), (QStringList{
                                            "Debut d'historique",
                                            "  " + sessionListe,
                                            "    Cherche Simple chat  1",
                                            "      www.site-un.test  ",
                                            "        . /page2.html ",
                                        }));
    EXPECT_EQ(liste(ctl->ChronologicalList()),
              (QStringList{sessionListe, "Cherche\t Simple\t chat\t \t 1\t", ligneSiteUn,
                           QString(26, u' ') + "\t   /page2.html\t   Appel"}));
    // The four history items are the session, the search, the site's first page and page2.
    EXPECT_EQ(app.session.CurrentHisto()->Count(), 4);
}

// Right-clicks the first page's node, chooses to show the remote document, and checks that this
// gives exactly one navigation, in the existing window 1.
TEST_F(HistoryWindowTest, TheRemoteDocumentIsOpenedOnceInTheCurrentWindow)
{
    openBar();
    HistoriqueOuvert historique(bar);
    ASSERT_NE(historique.ctl, nullptr);
    HistoryCtl2* ctl = historique.ctl;
    BrowserWindow* window = ouvreFenetre(kResultats);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(clique(window, "a[href='" + kSiteUn + "']"));
    // The link is clicked once the page is fully loaded, its layout done.
    ASSERT_TRUE(attends([&] { return trace(TraceCode::FCharg).size() == 2; }));
    ASSERT_TRUE(clique(window, "a[href='page2.html']"));
    ASSERT_TRUE(attends([&] { return trace(TraceCode::FCharg).size() == 3; }));
    ASSERT_TRUE(attends([&] { return ctl->Node("sess1rech1site1page2") != nullptr; }));

    QTreeWidgetItem* accueil = ctl->Node("sess1rech1site1page1");
    ASSERT_NE(accueil, nullptr);
    // A right click on a node of the sessions tree shows the context menu checked below.
    ctl->ClickSessionsTree(accueil, Qt::RightButton);
    QMenu* menu = ctl->ContextMenu();
    ASSERT_TRUE(attends([&] { return menu->isVisible(); }));
    QStringList entrees;
    for (QAction* action : menu->actions())
        entrees.append(action->text());
    EXPECT_EQ(entrees, (QStringList{"Afficher le document local", "Afficher le document distant",
                                    "Marquer/Démarquer", "Supprimer"}));
    // Index 1 is "Afficher le document distant" in the order just checked; the local entry at
    // index 0 is expected hidden.
    QAction* distant = menu->actions().value(1);
    ASSERT_TRUE(distant->isVisible() && distant->isEnabled());
    EXPECT_FALSE(menu->actions().value(0)->isVisible());

    // Counts the form's requests to open an address, which go to the bar.
    QSignalSpy demandes(historique.form.data(), &FormHistorique::OuvrirURLExplorer);
    const auto dnavAvant = trace(TraceCode::DNav);
    const int lignesAvant = ctl->ChronologicalList()->count();
    // The click lands on the centre of the action's area, as a pupil's would.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(distant).center());
    EXPECT_FALSE(menu->isVisible());

    ASSERT_TRUE(attends([&] { return window->windowTitle() == "Site un - accueil"; }));
    // Time for a second opening of the same page to show up, if there were one.
    attends([] { return false; }, 1500);
    const auto dnav = trace(TraceCode::DNav);
    // Exactly one new DNav line comes from the menu choice.
    ASSERT_EQ(dnav.size(), dnavAvant.size() + 1) << testing::PrintToString(dnav);
    EXPECT_EQ(dnav.back().fenetre, 1);
    EXPECT_TRUE(dnav.back().contenu.endsWith(";vers cadre : - ;" + kSiteUn))
        << qPrintable(dnav.back().contenu);
    // The site's root is now navigated twice: once from the results link and once from the menu.
    EXPECT_EQ(navigations(dnav, kSiteUn).size(), 2u);
    // One request to the bar, though the viewer asks twice (ReplayURL, then NavURLdistant).
    ASSERT_EQ(demandes.size(), 1);
    EXPECT_EQ(demandes.at(0).at(0).toString(), kSiteUn);
    // No second window is opened, and window 1 is still the same object.
    EXPECT_EQ(bar->WindowCounter(), 1);
    EXPECT_EQ(fenetre(1), window);
    // The visit is one more line, on the page already there.
    EXPECT_EQ(ctl->ChronologicalList()->count(), lignesAvant + 1);
    // The visit adds a chronological line, but not a third page node under the site.
    EXPECT_EQ(ctl->Node("sess1rech1site1")->childCount(), 2);
}

// Closing the bar must destroy the history window before any FNavig line is written, and then
// write that line exactly once.
TEST_F(HistoryWindowTest, ClosingTheBarClosesTheHistoryWindowBeforeItsClosingLine)
{
    openBar();
    HistoriqueOuvert historique(bar);
    ASSERT_NE(historique.form, nullptr);
    ASSERT_NE(ouvreFenetre(kSiteUn), nullptr);
    ASSERT_TRUE(attends([&] { return historique.ctl->Node("sess1rech1site1page1") != nullptr; }));
    int fermeturesAuDepart = -1;
    // Records how many FNavig lines exist at the moment the form is destroyed; -1 means it was
    // never destroyed.
    QObject::connect(historique.form.data(), &QObject::destroyed,
                     [&] { fermeturesAuDepart = int(trace(TraceCode::FNavig).size()); });

    bar->Fermer();
    EXPECT_TRUE(historique.form.isNull());
    // 0 means the form was gone before the bar's closing line was traced.
    EXPECT_EQ(fermeturesAuDepart, 0);
    // Half a second leaves time for any second closing line to show up.
    attends([] { return false; }, 500);
    EXPECT_EQ(trace(TraceCode::FNavig).size(), 1u);
    // The closing line is the last trace line, with window 0 and empty content.
    EXPECT_EQ(trace().back(), (LigneTrace{TraceCode::FNavig, 0, ""}));
}

} // namespace
} // namespace keo::test
