/*
 * Tests what a pupil meets in the browser windows: words typed in the address field searched with
 * the default engine, a page that never ends stopped by Arrêter, the downloads list, where windows
 * open on the screen, and going back and forward through frames. Each test drives the fixture's
 * windows with PageDriver's input. It then checks widgets, trace lines, history lines and the
 * saved copies of pages.
 */
#include "NavigationFixture.h"
#include "PageDriver.h"
#include "core/capture/TraceEvent.h"
#include "platform/web/BrowserWindow.h"
#include "support/E2eEnvironment.h"
#include "support/LocalWebServer.h"
#include "ui/capture/FormBar.h"
#include "ui/capture/FormDownloads.h"
#include "ui/history/FormHistorique.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolBar>
#include <QWebEngineView>

// Declared in Qt's namespace so gtest finds it by argument-dependent lookup and prints a QRect in
// failure messages.
QT_BEGIN_NAMESPACE
static void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "QRect(" << r.left() << ',' << r.top() << ' ' << r.width() << 'x' << r.height() << ')';
}
QT_END_NAMESPACE

namespace keo::test {
namespace {

const QString kSiteUn = QStringLiteral("http://www.site-un.test/");
const QString kSiteDeux = QStringLiteral("http://www.site-deux.test/");

// Named to run after the other suites: under the offscreen platform, the hovering tests of
// other suites that ran after these missed their mouse events.
class PupilWindowsTest : public NavigationFixture
{
};

TEST_F(PupilWindowsTest, WordsTypedInTheAddressFieldAreSearchedWithTheDefaultEngine)
{
    BrowserWindow* window = ouvreFenetre(kSiteUn);
    // The test engine's definition file names it the default engine.
    tapeAdresse(window, QString::fromUtf8("chat noir"));
    // The space between the words becomes '+' in the search query.
    const QString recherche = QStringLiteral("http://www.cherche.test/recherche?q=chat+noir");
    ASSERT_TRUE(attends([&] { return window->windowTitle() == "chat noir - Cherche"; }))
        << testing::PrintToString(trace());
    EXPECT_TRUE(traced(TraceCode::DNav, "origine : inconnue;vers cadre : - ;" + recherche));
    EXPECT_EQ(window->addressField()->text(), recherche);
    // The history line is found by the quoted words, and must then hold the engine's name followed
    // by "Simple".
    ASSERT_TRUE(attends([&] { return !histoLines().filter("\"chat noir\"").isEmpty(); }));
    const QString ligne = histoLines().filter("\"chat noir\"").at(0);
    EXPECT_TRUE(ligne.contains("\"Cherche\",\"Simple\"")) << qPrintable(ligne);
    // attendCopie gives an empty path on timeout, so a non-empty one means the copy was written.
    EXPECT_FALSE(attendCopie(recherche).isEmpty());

    // An address typed without its scheme is still an address.
    tapeAdresse(window, QStringLiteral("www.site-deux.test/utf8.html"));
    EXPECT_TRUE(attends([&] {
        return traced(TraceCode::DNav,
                      "origine : inconnue;vers cadre : - ;" + kSiteDeux + "utf8.html");
    }));
    EXPECT_FALSE(attendCopie(kSiteDeux + "utf8.html").isEmpty());
}

TEST_F(PupilWindowsTest, APageLoadingShowsItsProgressAndArreterStopsIt)
{
    openBar();
    // The constant starts with a slash, and mid(1) drops it because kSiteUn already ends with one.
    const QString sansFin = kSiteUn + QString::fromLatin1(LocalWebServer::kPageSansFin).mid(1);
    bar->CreateAndLaunchIESink(sansFin, false);
    BrowserWindow* window = fenetre(1);
    QAction* arreter = window->button(QString::fromUtf8("Arrêter"));
    ASSERT_NE(arreter, nullptr);
    // Beside "Actualiser".
    const QList<QAction*> boutons = window->toolbar()->actions();
    // Arrêter sits immediately after Actualiser in the toolbar.
    EXPECT_EQ(boutons.indexOf(arreter), boutons.indexOf(window->button("Actualiser")) + 1);

    ASSERT_TRUE(attends([&] { return window->windowTitle() == "Page sans fin"; }));
    EXPECT_TRUE(arreter->isEnabled());
    EXPECT_TRUE(window->progressBar()->isVisible());
    EXPECT_EQ(window->addressField()->text(), sansFin);

    arreter->trigger();
    // Stopping disables the button and hides the progress bar.
    ASSERT_TRUE(attends([&] { return !arreter->isEnabled(); }));
    EXPECT_FALSE(window->progressBar()->isVisible());

    // The field follows the page when a link leads elsewhere.
    tapeAdresse(window, kSiteUn);
    ASSERT_TRUE(attends([&] { return window->windowTitle() == "Site un - accueil"; }));
    ASSERT_TRUE(clique(window, QStringLiteral("a[href='page2.html']")));
    EXPECT_TRUE(attends([&] { return window->addressField()->text() == kSiteUn + "page2.html"; }));
    // Arrêter goes disabled again once page2 has finished loading.
    EXPECT_TRUE(attends([&] { return !arreter->isEnabled(); }));
    EXPECT_FALSE(attendCopie(kSiteUn + "page2.html").isEmpty());
}

TEST_F(PupilWindowsTest, ADownloadIsListedWithWhereItWent)
{
    BrowserWindow* window = ouvreFenetre(kSiteUn);
    tapeAdresse(window, kSiteUn + QString::fromLatin1(LocalWebServer::kTelechargement).mid(1));
    ASSERT_TRUE(attends([&] { return bar->Telechargements() != nullptr; }));
    FormDownloads* liste = bar->Telechargements();
    EXPECT_TRUE(liste->isVisible());
    EXPECT_EQ(liste->windowTitle(), QString::fromUtf8("Téléchargements"));
    ASSERT_EQ(liste->count(), 1);
    DownloadRow* ligne = liste->row(0);
    EXPECT_EQ(ligne->file(), "telechargement.bin");
    ASSERT_TRUE(attends([&] { return ligne->BoutonOuvrir()->isEnabled(); }))
        << qPrintable(ligne->state());
    // The state text shows the folder with native separators, while Chemin is compared with the
    // path QDir builds.
    const QString dossier = QDir::toNativeSeparators(downloadFolder());
    // 4096 bytes read as 4.0 × 1024, written with a decimal comma.
    EXPECT_EQ(ligne->state(),
              QString::fromUtf8("Terminé (4,0 Ko) : enregistré dans le dossier ") + dossier);
    EXPECT_EQ(ligne->Chemin(), QDir(downloadFolder()).filePath("telechargement.bin"));
    EXPECT_EQ(QFileInfo(ligne->Chemin()).size(), 4096);
    EXPECT_EQ(ligne->Progression()->value(), 100);
    EXPECT_EQ(ligne->BoutonDossier()->text(), "Ouvrir le dossier");
    EXPECT_EQ(ligne->BoutonOuvrir()->text(), "Ouvrir");

    // A second file comes under the first one, in the same list.
    tapeAdresse(window, kSiteUn + "docs/dossier.zip");
    // The second download is added as row 1, under row 0.
    ASSERT_TRUE(attends([&] { return liste->count() == 2; }));
    EXPECT_EQ(liste->row(1)->file(), "dossier.zip");
}

TEST_F(PupilWindowsTest, WindowsOpenInsideTheScreenAndTheHistoryHidesNoToolbar)
{
    // Where windows open, not what they save.
    app.settings.SavePage = false;
    openBar();
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    // Each of the eight windows must lie wholly inside the available screen area and clear of the
    // bar.
    for (int i = 0; i < 8; ++i)
        bar->CreateAndLaunchIESink(kSiteUn, false);
    for (int number = 1; number <= 8; ++number) {
        BrowserWindow* window = fenetre(number);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(ecran.contains(window->frameGeometry()))
            << number << " " << testing::PrintToString(window->frameGeometry()) << " "
            << testing::PrintToString(ecran) << " " << testing::PrintToString(bar->frameGeometry());
        EXPECT_FALSE(window->frameGeometry().intersects(bar->frameGeometry())) << number;
    }
    bar->button("Historique")->trigger();
    FormHistorique* historique = bar->Historique();
    ASSERT_NE(historique, nullptr);
    EXPECT_TRUE(ecran.contains(historique->frameGeometry()));
    QToolBar* outils = fenetre(8)->toolbar();
    // The toolbar's area in screen coordinates, from its top-left corner mapped to global and its
    // size, to be compared with the history window's frame.
    const QRect barreOutils(outils->mapToGlobal(QPoint(0, 0)), outils->size());
    EXPECT_FALSE(historique->frameGeometry().intersects(barreOutils));
    EXPECT_FALSE(historique->frameGeometry().intersects(bar->frameGeometry()));
}

TEST_F(PupilWindowsTest, SuivantFollowsTheHistoryOfTheFrames)
{
    BrowserWindow* window = ouvreFenetre(kSiteDeux + "cadres.html");
    QAction* precedent = window->button(QString::fromUtf8("Précédent"));
    QAction* suivant = window->button("Suivant");
    ASSERT_TRUE(attends([&] { return traced(TraceCode::FNav, kSiteDeux + "droite.html"); }));
    // The link of the left frame leads the right frame to its next page.
    ASSERT_FALSE(attendCopie(kSiteDeux + "droite.html").isEmpty());
    // The link is looked for inside the frame named "gauche", and its position is offset by that
    // frame.
    ASSERT_TRUE(clique(window, QStringLiteral("a[target='droite']"), QStringLiteral("gauche")));
    // A first press in a frame of a window that never had the focus may only give it the focus.
    if (!attends([&] { return traced(TraceCode::FNav, kSiteDeux + "droite2.html"); }, 3000)) {
        ASSERT_TRUE(clique(window, QStringLiteral("a[target='droite']"), QStringLiteral("gauche")));
    }
    ASSERT_TRUE(attends([&] { return traced(TraceCode::FNav, kSiteDeux + "droite2.html"); }))
        << testing::PrintToString(trace());
    ASSERT_TRUE(attends([&] { return precedent->isEnabled(); }));
    EXPECT_FALSE(suivant->isEnabled());

    precedent->trigger();
    ASSERT_TRUE(attends([&] { return suivant->isEnabled(); }));
    EXPECT_TRUE(attends([&] { return !precedent->isEnabled(); }));

    // The counts before the press let the forward move be proved by growth: a new navigation line
    // for the frame and one more ".htm" copy.
    const auto avant = trace(TraceCode::FNav).size();
    const auto copiesAvant = QDir(htmlFolder()).entryList({"*.htm"}, QDir::Files).size();
    suivant->trigger();
    ASSERT_TRUE(attends([&] { return precedent->isEnabled() && !suivant->isEnabled(); }));
    EXPECT_TRUE(attends([&] {
        const auto fnav = trace(TraceCode::FNav);
        return fnav.size() > avant && fnav.back().contenu == kSiteDeux + "droite2.html";
    }));
    EXPECT_TRUE(attends(
        [&] { return QDir(htmlFolder()).entryList({"*.htm"}, QDir::Files).size() > copiesAvant; }));
}

} // namespace
} // namespace keo::test
