/*
 * Covers ordinary browsing as seen through KEO's trace, history lines and saved copies: titles
 * changing on a page, advertising links, search engines, mouse events over links, offline working,
 * what a page read from disk may load, the codes each trace mode keeps, and whether pages see
 * KEO's channel. Tests open windows through the fixture and act on the page with clique, survole,
 * tapeAdresse or evalue. They then wait with attends before comparing.
 */
#include "NavigationFixture.h"
#include "PageDriver.h"
#include "core/capture/LocalCopy.h"
#include "core/capture/TraceEvent.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserWindow.h"
#include "platform/web/OfflineState.h"
#include "support/E2eEnvironment.h"
#include "support/LocalWebServer.h"
#include "ui/capture/FormBar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>

namespace keo::test {
namespace {

const QString kSiteUn = QStringLiteral("http://www.site-un.test/");

using BrowsingTest = NavigationFixture;

TEST_F(BrowsingTest, TitlesFollowingEachOtherCountOnceAndLoseTheirDoubleQuotes)
{
    BrowserWindow* window = ouvreFenetre(kSiteUn + "titre-change.html");
    ASSERT_TRUE(attends([&] { return window->windowTitle() == "Titre final"; }));
    // Lets later title changes reach the trace before it is read.
    attends([] { return false; }, 300);
    // The first title of the page is traced; a title right after another one is not.
    const auto lines = trace();
    const auto titres = trace(TraceCode::Titre);
    ASSERT_FALSE(titres.empty());
    EXPECT_EQ(titres.front(), (LigneTrace{20, 1, "Titre 1"}));
    // Walks consecutive pairs: a Titre line directly after another Titre line would mean a
    // following title was traced.
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_FALSE(lines[i].code == TraceCode::Titre && lines[i - 1].code == TraceCode::Titre)
            << testing::PrintToString(lines);
    // However often the title changes, the page ends exactly one navigation.
    EXPECT_EQ(trace(TraceCode::FNav).size(), 1u) << testing::PrintToString(lines);

    tapeAdresse(window, kSiteUn + "guillemets.html");
    ASSERT_TRUE(attends([&] { return trace(TraceCode::Titre).back().contenu.contains("chat"); }))
        << testing::PrintToString(trace());
    // The traced title is expected for window 1 with single quotes in its text.
    EXPECT_EQ(trace(TraceCode::Titre).back(), (LigneTrace{20, 1, "Le 'chat' et la souris"}));
}

TEST_F(BrowsingTest, AdvertisingIsNeitherTracedNorCopied)
{
    BrowserWindow* window = ouvreFenetre(kSiteUn);
    ASSERT_TRUE(clique(window, "a[href='http://pub.regie.test/']"));
    ASSERT_TRUE(
        attends([&] { return window->windowTitle().startsWith(QString::fromUtf8("Régie")); }));
    // Gives the advertising page time to produce any trace or copy before checking that none
    // exists.
    attends([] { return false; }, 1000);
    for (const LigneTrace& line : trace())
        EXPECT_FALSE(line.contenu.contains("pub.regie.test")) << line.code;
    EXPECT_TRUE(copie("http://pub.regie.test/").isEmpty());
}

TEST_F(BrowsingTest, ASearchOnAKnownEngineIsRecordedWithItsQueryAndCopied)
{
    BrowserWindow* window = ouvreFenetre("http://www.cherche.test/recherche?q=chat&page=1");
    EXPECT_FALSE(attendCopie("http://www.cherche.test/recherche?q=chat&page=1").isEmpty());
    ASSERT_TRUE(clique(window, "a[href*='page=2']"));
    // The history gains a line naming the engine and the "Simple" kind once the second results
    // page is opened.
    ASSERT_TRUE(
        attends([&] { return histoLines().join('\n').contains("\"Cherche\",\"Simple\""); }));
    // attendCopie gets a short wait of its own, retried by attends until the second page's copy
    // appears.
    ASSERT_TRUE(attends([&] {
        return !attendCopie("http://www.cherche.test/recherche?q=chat&page=2", 100).isEmpty();
    }));
    const QStringList lines = histoLines().filter("\"Cherche\"");
    // One line per results page, and the first one carries the query word.
    ASSERT_EQ(lines.size(), 2) << qPrintable(histoLines().join('\n'));
    EXPECT_TRUE(lines.at(0).contains("\"chat\"")) << qPrintable(lines.at(0));
}

TEST_F(BrowsingTest, ARealEngineIsKnownByItsDeliveredDefinition)
{
    // www.google.fr reaches the test server: the delivered definitions recognise its search.
    ouvreFenetre("http://www.google.fr/search?q=chat");
    ASSERT_FALSE(attendCopie("http://www.google.fr/search?q=chat").isEmpty());
    // Exactly one history line for the engine, with the "Simple" kind and the query word.
    const QStringList lines = histoLines().filter("\"Google\"");
    ASSERT_EQ(lines.size(), 1) << qPrintable(histoLines().join('\n'));
    EXPECT_TRUE(lines.at(0).contains("\"Simple\"")) << qPrintable(lines.at(0));
    EXPECT_TRUE(lines.at(0).contains("\"chat\"")) << qPrintable(lines.at(0));
}

TEST_F(BrowsingTest, OnlyLinksGiveMouseEvents)
{
    BrowserWindow* window = ouvreFenetre(kSiteUn);
    ASSERT_TRUE(survole(window, "img[alt='Image A']"));
    // Gives a hover over the image time to be traced before checking that it was not.
    attends([] { return false; }, 500);
    EXPECT_TRUE(trace(TraceCode::MOver).empty());
    ASSERT_TRUE(survole(window, "a[href='page2.html']"));
    ASSERT_TRUE(attends([&] { return !trace(TraceCode::MOver).empty(); }));
    // A hover over a link is traced with window 0, its text ending in the link's full address.
    EXPECT_EQ(trace(TraceCode::MOver).front(),
              (LigneTrace{40, 0, "1 A ;" + kSiteUn + "page2.html"}));
}

TEST_F(BrowsingTest, OfflineNoRequestLeavesAndLocalFilesStillOpen)
{
    openBar();
    // Offline is switched on before the window launches, and the request list is cleared so any
    // request seen afterwards came from this launch.
    SetGlobalOffline(true);
    webServer().clearRequests();
    bar->CreateAndLaunchIESink(kSiteUn, false);
    BrowserWindow* window = fenetre(1);
    // An FCharg line shows the load was handled; the extra wait lets a late request reach the
    // server.
    ASSERT_TRUE(attends([&] { return !trace(TraceCode::FCharg).empty(); }));
    attends([] { return false; }, 500);
    EXPECT_TRUE(webServer().requests().isEmpty());

    // A local file still opens offline and sends nothing to the server.
    window->navigate(QUrl::fromLocalFile(folder.file("accueil.htm")).toString());
    ASSERT_TRUE(attends([&] { return window->windowTitle() == "KEO - Page d'accueil"; }));
    EXPECT_TRUE(webServer().requests().isEmpty());
}

TEST_F(BrowsingTest, APageReadFromTheDiskCannotReadFilesOutsideItsFolder)
{
    // Builds copie/x.htm with its image folder copie/x.img holding dedans.txt, and secret.txt in
    // the folder above copie.
    QTemporaryDir disk;
    QDir().mkpath(disk.filePath("copie/x.img"));
    QFile secret(disk.filePath("secret.txt"));
    ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    QFile inside(disk.filePath("copie/x.img/dedans.txt"));
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.write("dedans");
    inside.close();
    QFile page(disk.filePath("copie/x.htm"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<HTML><HEAD><TITLE>copie</TITLE></HEAD><BODY></BODY></HTML>");
    page.close();

    BrowserWindow window;
    window.navigate(QUrl::fromLocalFile(page.fileName()).toString());
    ASSERT_TRUE(attends([&] { return window.windowTitle() == "copie"; }));
    // Reads a file from inside the page with an XMLHttpRequest: onload stores the text in
    // window.lu and onerror stores "refus". The trailing 1 gives the script a plain value, and the
    // poll waits until lu is set.
    auto lit = [&](const QString& file) {
        evalue(&window, "window.lu = null; var x = new XMLHttpRequest(); x.open('GET', '" +
                            QUrl::fromLocalFile(file).toString() +
                            "'); x.onload = function(){ window.lu = x.responseText; };"
                            "x.onerror = function(){ window.lu = 'refus'; }; x.send(); 1");
        attends([&] { return !evalue(&window, "window.lu").isNull(); }, 5000);
        return evalue(&window, "window.lu").toString();
    };
    // The page may read inside its own image folder, but neither a file in the folder above its
    // own nor a system file.
    EXPECT_EQ(lit(disk.filePath("copie/x.img/dedans.txt")), "dedans");
    EXPECT_EQ(lit(disk.filePath("secret.txt")), "refus");
    EXPECT_EQ(lit("/etc/hostname"), "refus");
}

TEST_F(BrowsingTest, TraceModesKeepTheirCodes)
{
    struct Mode
    {
        const char* nom;
        std::vector<int> gardes;
        std::vector<int> ecartes;
    };
    // gardes lists the codes each mode must trace for its window, ecartes the codes it must not.
    const Mode modes[] = {
        {"Complet", {10, 11, 12, 13, 40}, {}},
        {"Intermédiaire", {10, 13}, {11, 12, 40}},
        {"Minimum", {10}, {11, 12, 13, 40}},
    };
    openBar();
    int fenetreNum = 0;
    for (const Mode& mode : modes) {
        app.settings.TraceMode = QString::fromUtf8(mode.nom);
        // The number makes each address distinct so each copy is awaited on its own. It also
        // matches the window the bar opens for that mode, counted from 1.
        const QString address = kSiteUn + "page2.html?mode=" + QString::number(++fenetreNum);
        bar->CreateAndLaunchIESink(address, false);
        ASSERT_FALSE(attendCopie(address).isEmpty()) << mode.nom;
        // Mouse events carry no window number: they are counted before and after.
        const std::size_t survolsAvant = trace(TraceCode::MOver).size();
        ASSERT_TRUE(survole(fenetre(fenetreNum), "a")) << mode.nom;
        attends([] { return false; }, 500);
        // Any other code counts as traced when one of its lines names this mode's window.
        auto traced = [&](int code) {
            if (code == TraceCode::MOver)
                return trace(code).size() > survolsAvant;
            const auto lines = trace(code);
            return std::any_of(lines.begin(), lines.end(),
                               [&](const LigneTrace& line) { return line.fenetre == fenetreNum; });
        };
        for (int code : mode.gardes)
            EXPECT_TRUE(traced(code)) << mode.nom << " " << code;
        for (int code : mode.ecartes)
            EXPECT_FALSE(traced(code)) << mode.nom << " " << code;
        fenetre(fenetreNum)->close();
    }
}

TEST_F(BrowsingTest, PagesCannotReachKeosChannel)
{
    BrowserWindow* window = ouvreFenetre(kSiteUn);
    // Neither the qt object nor QWebChannel is visible to the page's scripts.
    EXPECT_EQ(
        evalue(window, "typeof qt === 'undefined' && typeof QWebChannel === 'undefined'").toBool(),
        true);
}

} // namespace
} // namespace keo::test
