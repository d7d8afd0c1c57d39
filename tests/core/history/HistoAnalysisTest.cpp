/*
 * Checks how the history turns its lines into the sessions tree. Small helpers build session
 * openings (O), engine requests (M) and site pages (S). treeOf loads them into the current user's
 * Histo, runs the full analysis and returns the text that sessionstreetext prints. The fixture
 * installs the user "anne" with three copy files on disk, so copy counts come from real files.
 * Other tests cover IsIgnoredPage, mark and deletion lists read again on each analysis, the
 * signals sent as lines are placed one by one, ProcessEvtForHisto turning trace events into lines,
 * the recorder writing lines live, SessionRows, and durations measured from traced events.
 */
#include "TestProgram.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceEvents.h"
#include "core/capture/TraceRecorder.h"
#include "core/history/Analyse_URL.h"
#include "core/history/Histo.h"
#include "core/history/IsIgnoredPage.h"
#include "core/history/ProcessEvtForHisto.h"
#include "core/history/SessionRows.h"
#include "core/history/SessionsTreeText.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"

#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace keo;
using namespace keo::test;

namespace {

// Day of every helper line unless O is given another. The tree shows it as "5 mars 2026", so it is
// read as day/month/year.
const QString kJour = QStringLiteral("05/03/2026");
const QString kTop = QStringLiteral("vers cadre : - ");

// A session-opening line. Its day and time become the session heading, as "session :  5 mars 2026
// - 10:00".
HistoLine O(const QString& heure, const QString& jour = kJour)
{
    return RequeteSession{{}, QStringLiteral("OSess"), jour, heure};
}

// A Google "Simple" request line. Its URL is built by plain concatenation, so the equation and
// paquet given here need no URL encoding. Two lines with the same equation and paquet count as the
// same request in the tree.
HistoLine M(const QString& equation, const QString& paquet, const QString& heure,
            const QString& copie = {})
{
    RequeteMoteur m;
    m.NomMoteur = QStringLiteral("Google");
    m.TypeRech = QStringLiteral("Simple");
    m.EqRech = equation;
    m.Paquet = paquet;
    m.URL = QStringLiteral("https://www.google.fr/search?q=") + equation + QStringLiteral("&p=") +
            paquet;
    m.Jour = kJour;
    m.Heure = heure;
    m.FichierHTMLLocal = copie;
    return m;
}

// A page line made of host and reste. When url is given, it replaces the built http address; the
// tests use this for file:, about:blank, javascript: and chrome-error: pages whose address does
// not follow from host and reste. A copie is counted only if that file exists in the user's html
// folder.
HistoLine S(const QString& host, const QString& reste, const QString& heure,
            const QString& copie = {}, const QString& url = {})
{
    RequeteSite s;
    s.Site = host;
    s.Reste = reste;
    s.URL = url.isEmpty() ? QStringLiteral("http://") + host + reste : url;
    s.Cadre = kTop;
    s.Jour = kJour;
    s.Heure = heure;
    s.FichierHTMLLocal = copie;
    return s;
}

// Each test gets a program in a temporary folder holding the delivered files, built with a
// callback that throws ProgramEnded, with the user "anne" installed as the session's current user.
class HistoAnalysisTest : public ::testing::Test, public TestProgram
{
protected:
    HistoAnalysisTest()
        : TestProgram(
              testNow(), [] { throw ProgramEnded(); }, TempProgramFolder::WithDeliveredFiles)
    {
        // Users live in the temporary folder. The html folder holds three small copies, c1.htm to
        // c3.htm, which the tests name as local copies; absent.htm is never created.
        app.settings.UsersFolder = folder.file("Users");
        QDir().mkpath(folder.file("Users/anne/html"));
        for (const char* copy : {"c1.htm", "c2.htm", "c3.htm"})
            folder.write(QStringLiteral("Users/anne/html/") + copy, "<html></html>");
        // The user gets its name and save path before the session takes ownership of it.
        // CurrentUserName is set apart from the user object.
        auto user = std::make_unique<User>(app.users);
        user->Name = QStringLiteral("anne");
        user->setSavePath(folder.file("Users/anne"));
        app.session.CurrentUser = std::move(user);
        app.session.CurrentUserName = QStringLiteral("anne");
    }

    // Always the current user's history, so each test body and treeOf work on one Histo.
    Histo& histo() { return app.session.CurrentUser->Historique(); }

    // The tree of these lines after a full analysis, as keo-admin tree prints it.
    QStringList treeOf(const std::vector<HistoLine>& lines, bool modeProf = true,
                       const QString& marks = {}, const QString& deletions = {})
    {
        Histo& h = histo();
        // Blocks h's signals for the whole call, so adding and analysing lines notifies no
        // listener.
        const QSignalBlocker noFile(h);
        h.Clear();
        // Clear keeps the tree and the analysed flag: the lines below are analysed by the
        // full rebuild, not one by one into the previous tree.
        h.Analyzed = false;
        // Lines are added in the given order, which also gives their identifiers 1, 2, 3 and so
        // on; the marks and deletions lists refer to these.
        for (const HistoLine& line : lines)
            h.AddRequete(line);
        // Both lists are set after the lines and before the analysis, which reads them. Each
        // identifier in them ends with "\r\n".
        h.ListeMarques = marks;
        h.ListeSuppressions = deletions;
        h.AnalyseHistoComplet();
        // modeProf true is the administrator display, with durations and visit counts; false is
        // the user's display, without them.
        return sessionstreetext::TreeText(h, modeProf);
    }
};

// One tree case: its lines, the expected administrator tree, and the marks and deletions lists,
// both empty unless given.
struct TreeCase
{
    const char* name;
    std::vector<HistoLine> lines;
    QStringList expected; // administrator display
    QString marks = {};
    QString deletions = {};
};

} // namespace

TEST_F(HistoAnalysisTest, TheTreeOfEachSequence)
{
    // Heading of the 10:00:00 session that opens most cases; seconds are not shown.
    const QString session = QStringLiteral("  session :  5 mars 2026 - 10:00");
    // Durations run to the next counted line. In the first case, the search at 10:00:05 lasts
    // until the first page at 10:00:20, which is 15 s. Then /1 lasts 10:00:20 to 10:00:50 (30 s)
    // and /2 lasts 10 s, so a.fr sums to 40 s, and the last page /x gets 0 s. In the second case,
    // the repeated request adds its 30 s to the first: 15 + 30 = 45 s, and c.fr goes under that
    // search after b.fr. A page seen at 10:00:10 and 10:00:40, then left at 10:01:00, shows 2
    // visites and 30 + 20 = 50 s.
    const std::vector<TreeCase> cases{
        {"a next result page is a new search",
         {O("10:00:00"), M("chat", "1", "10:00:05"), S("a.fr", "/1", "10:00:20"),
          S("a.fr", "/2", "10:00:50"), S("b.fr", "/", "10:01:00"), M("chat", "2", "10:01:30"),
          S("c.fr", "/x", "10:02:00")},
         {"Sessions", session, "    Google rech Simple - equ : chat - 1 durée : 15 s",
          "      a.fr durée : 40 s", "        /1 - durée : 30 s", "        /2 - durée : 10 s",
          "      b.fr durée : 30 s", "        / - durée : 30 s",
          "    Google rech Simple - equ : chat - 2 durée : 30 s", "      c.fr",
          "        /x - durée : 0 s"}},
        {"the same request again returns to its search, after its last site",
         {O("10:00:00"), M("chat", "1", "10:00:05"), S("a.fr", "/1", "10:00:20"),
          S("a.fr", "/2", "10:00:50"), S("b.fr", "/", "10:01:00"), M("chat", "1", "10:01:30"),
          S("c.fr", "/x", "10:02:00")},
         {"Sessions", session, "    Google rech Simple - equ : chat - 1 durée : 45 s",
          "      a.fr durée : 40 s", "        /1 - durée : 30 s", "        /2 - durée : 10 s",
          "      b.fr durée : 30 s", "        / - durée : 30 s", "      c.fr",
          "        /x - durée : 0 s"}},
        {"a first page without engine",
         {O("10:00:00"), S("www.a.fr", "/", "10:00:10"), S("C:", "\\docs\\b.htm", "10:00:15")},
         {"Sessions", session, "    Consultation directe", "      www.a.fr durée : 5 s",
          "        / - durée : 5 s", "      C:", "        \\docs\\b.htm - durée : 0 s"}},
        {"a first page read from the disk",
         {O("10:00:00"), S("C:", "\\docs\\b.htm", "10:00:10"),
          S("home", "/anne/c.html", "10:00:12", {}, "file:///home/anne/c.html")},
         {"Sessions", session, "    Consultation locale", "      C: durée : 2 s",
          "        \\docs\\b.htm - durée : 2 s", "      home",
          "        /anne/c.html - durée : 0 s"}},
        {"a page file: is local too",
         {O("10:00:00"), M("chat", "1", "10:00:05"),
          S("home", "/anne/c.html", "10:00:12", {}, "file:///home/anne/c.html")},
         {"Sessions", session, "    Google rech Simple - equ : chat - 1 durée : 7 s",
          "    Consultation locale", "      home", "        /anne/c.html - durée : 0 s"}},
        {"one page seen twice in a row",
         {O("10:00:00"), S("a.fr", "/p", "10:00:10"), S("a.fr", "/p", "10:00:40"),
          S("a.fr", "/q", "10:01:00")},
         {"Sessions", session, "    Consultation directe", "      a.fr durée : 50 s",
          "        /p - 2 visites - durée : 50 s", "        /q - durée : 0 s"}},
        {"marks come back with the tree",
         {O("10:00:00"), S("a.fr", "/p", "10:00:10"), S("a.fr", "/q", "10:00:20")},
         {"Sessions", session, "    Consultation directe", "      a.fr durée : 10 s [marqué]",
          "        /p - durée : 10 s", "        /q - durée : 0 s [marqué]"},
         QStringLiteral("3\r\n")},
        {"a deleted page leaves nothing",
         {O("10:00:00"), S("a.fr", "/p", "10:00:10")},
         {"Sessions", session},
         {},
         QStringLiteral("2\r\n")},
        {"blank pages and scripts add nothing",
         {O("10:00:00"), S("a.fr", "/", "10:00:10"), S("", "", "10:00:20", {}, "about:blank"),
          S("b.fr", "/", "10:00:20", {}, "JavaScript:void(0)"), S("b.fr", "/", "10:00:30")},
         {"Sessions", session, "    Consultation directe", "      a.fr durée : 20 s",
          "        / - durée : 20 s", "      b.fr", "        / - durée : 0 s"}},
        {"a deleted line closes no visit: the next one closes it once",
         {O("10:00:00"), S("a.fr", "/1", "10:00:10"), S("a.fr", "/2", "10:00:20"),
          S("b.fr", "/", "10:00:30")},
         {"Sessions", session, "    Consultation directe", "      a.fr durée : 20 s",
          "        /1 - durée : 20 s", "      b.fr", "        / - durée : 0 s"},
         {},
         QStringLiteral("3\r\n")},
        {"a session line closes nothing; empty sessions go, the last stays",
         {O("10:00:00"), S("a.fr", "/", "10:00:10"), O("11:00:00"), O("12:00:00")},
         {"Sessions", session, "    Consultation directe", "      a.fr", "        / - durée : 0 s",
          "  session :  5 mars 2026 - 12:00"}},
        {"lines before any session open one without a start",
         {M("chat", "1", "10:00:05"), S("a.fr", "/", "10:00:20")},
         {"Sessions", "  session :  ", "    Google rech Simple - equ : chat - 1 durée : 15 s",
          "      a.fr", "        / - durée : 0 s"}},
        {"copies are counted from the disk",
         {O("10:00:00"), M("chat", "1", "10:00:05", "c1.htm"), M("chat", "1", "10:00:07", "c2.htm"),
          S("a.fr", "/", "10:00:20", "c3.htm"), S("a.fr", "/", "10:00:30", "absent.htm")},
         {"Sessions", session, "    Google rech Simple - equ : chat - 1 - 2 copies durée : 15 s",
          "      a.fr durée : 10 s", "        / - 1 copie - 2 visites - durée : 10 s"}},
    };
    // In the marks case, identifier 3 is the /q line, and marking it marks a.fr too. Deleting 3 in
    // the later case drops /2 at 10:00:20, so /1 runs until b.fr at 10:00:30, 20 s. about:blank
    // and javascript: lines are skipped the same way. Of the copies, c1 and c2 exist, giving 2
    // copies for the search; c3 counts and absent.htm does not. Joining with newlines shows the
    // whole tree on a failure, named by the case.
    for (const TreeCase& c : cases) {
        EXPECT_EQ(treeOf(c.lines, true, c.marks, c.deletions).join(u'\n'), c.expected.join(u'\n'))
            << c.name;
    }
}

TEST_F(HistoAnalysisTest, KeosOwnPagesAndTheEnginesErrorPagesAreNoPages)
{
    const QString programme = folder.path();
    const QString accueil = QUrl::fromLocalFile(folder.file("accueil.htm")).toString();
    // inutile is whether the address must be ignored.
    struct Case
    {
        QString address;
        bool inutile;
    };
    // Ignored: program pages, chrome-error, about:blank and javascript:. Kept: a sibling folder
    // sharing the program's prefix, other local files, an http URL that contains the program path,
    // and an http path named chromewebdata.
    const std::vector<Case> cases{
        {accueil, true},
        {QUrl::fromLocalFile(folder.file("aide/une aide.htm")).toString(QUrl::FullyEncoded), true},
        {QStringLiteral("FILE://") + folder.file("accueil.htm"), true},
        {QStringLiteral("chrome-error://chromewebdata/"), true},
        {QStringLiteral("about:blank"), true},
        {QStringLiteral("javascript:void(0)"), true},
        // A folder beside the program's whose name only begins like it.
        {QUrl::fromLocalFile(programme + QStringLiteral("-autre/accueil.htm")).toString(), false},
        {QStringLiteral("file:///home/anne/accueil.htm"), false},
        {QStringLiteral("http://www.a.fr") + programme + QStringLiteral("/accueil.htm"), false},
        {QStringLiteral("https://www.a.fr/chromewebdata/"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsIgnoredPage(c.address, programme), c.inutile) << c.address.toStdString();
    // With no program folder, even the start page counts as a page.
    EXPECT_FALSE(IsIgnoredPage(accueil, QString()));

    // The start page opening a session and an error page between two pages leave no site and
    // no local search.
    const QStringList tree = treeOf(
        {O("10:00:00"), S("tmp", "/accueil.htm", "10:00:05", "c1.htm", accueil),
         S("a.fr", "/", "10:00:10"),
         S("chromewebdata", "/", "10:00:20", "c2.htm", "chrome-error://chromewebdata/"),
         S("b.fr", "/", "10:00:30"), S("tmp", "/accueil.htm", "10:00:40", "c3.htm", accueil)});
    // a.fr / runs from 10:00:10 until b.fr at 10:00:30, 20 s, because the error page at 10:00:20
    // closes nothing. The start page at 10:00:40 does not close b.fr either, which keeps 0 s.
    EXPECT_EQ(tree,
              QStringList({"Sessions", "  session :  5 mars 2026 - 10:00",
                           "    Consultation directe", "      a.fr durée : 20 s",
                           "        / - durée : 20 s", "      b.fr", "        / - durée : 0 s"}));
}

TEST_F(HistoAnalysisTest, ListsChangedBetweenTwoAnalysesAreReadAgain)
{
    // Identifiers: 1 is the session, 2 is /p, 3 is /q.
    const std::vector<HistoLine> lines{O("10:00:00"), S("a.fr", "/p", "10:00:10"),
                                       S("a.fr", "/q", "10:00:20")};
    const QString site = QStringLiteral("      a.fr");
    // Index 3 of the user display is the site line, unmarked while both lists are empty.
    EXPECT_EQ(treeOf(lines, false).at(3), site);
    Histo& h = histo();
    // Adding identifier 2 to the marks and analysing again marks /p, index 4 of the tree. Removing
    // it and analysing once more takes the mark off.
    h.AjouteListeIdentMarq(QStringLiteral("2\r\n"));
    h.AnalyseHistoComplet();
    EXPECT_EQ(sessionstreetext::TreeText(h, false).at(4), QStringLiteral("        /p [marqué]"));
    h.RetireListeIdentMarq(QStringLiteral("2\r\n"));
    h.AnalyseHistoComplet();
    EXPECT_EQ(sessionstreetext::TreeText(h, false).at(4), QStringLiteral("        /p"));
    // As listes::Present: an identifier without its line end is not in the list.
    EXPECT_EQ(treeOf(lines, false, QStringLiteral("3")).at(5), QStringLiteral("        /q"));
    // Deleting all three lines, the session line included, leaves no session, not even a last one.
    EXPECT_EQ(treeOf(lines, false, {}, QStringLiteral("1\r\n2\r\n3\r\n")),
              QStringList({"Sessions"}));
}

TEST_F(HistoAnalysisTest, TheUserDisplayHasNoDurationsNorVisits)
{
    // Identifier 4 is the second /p line, so /p and its site are marked. Copies still show in the
    // user display; durations and visits do not.
    const QStringList tree =
        treeOf({O("10:00:00"), M("chat", "1", "10:00:05", "c1.htm"), S("a.fr", "/p", "10:00:10"),
                S("a.fr", "/p", "10:00:40"), S("a.fr", "/q", "10:01:00", "c2.htm")},
               false, QStringLiteral("4\r\n"));
    EXPECT_EQ(tree,
              QStringList({"Sessions", "  session :  5 mars 2026 - 10:00",
                           "    Google rech Simple - equ : chat - 1 - 1 copie",
                           "      a.fr [marqué]", "        /p [marqué]", "        /q - 1 copie"}));
    // Item indexes are 1-based. The page keeps what the display hides: two visits, 10:00:10 to
    // 10:00:40 = 30 s and 10:00:40 to 10:01:00 = 20 s, and a link back to its site.
    const PageVue* page = histo().SessionsColl.Item(1)->ItemSearch(1)->ItemSite(1)->ItemPage(1);
    EXPECT_EQ(page->NVisites, 2);
    EXPECT_EQ(page->Durees, (std::vector<int>{30, 20}));
    EXPECT_EQ(page->Site(), histo().SessionsColl.Item(1)->ItemSearch(1)->ItemSite(1));
}

TEST_F(HistoAnalysisTest, SearchTextsByKind)
{
    struct Case
    {
        const char* type;
        const char* categorie;
        const char* equation;
        const char* paquet;
        const char* expected;
    };
    // Texts are compared exactly, spaces included. Appel gives the engine name alone. Other types
    // give "rech" and the type, plus the category for Thématique, then " - equ : " with the
    // equation and " - " with the paquet, each only when given. The type "***" gives "rech ? ".
    const Case cases[] = {
        {"Simple", "", "chat", "2", "Bing rech Simple - equ : chat - 2"},
        {"Simple", "", "chat", "", "Bing rech Simple - equ : chat"},
        {"Appel", "", "", "", "Bing"},
        {"Thématique", "Sport", "", "", "Bing rech Thématique Sport"},
        {"Thématique", "Sport", "foot", "3", "Bing rech Thématique Sport - equ : foot - 3"},
        {"***", "", "", "", "Bing rech ? "},
        {"Avancée", "", "chat", "1", "Bing rech Avancée  - equ : chat - 1"},
    };
    for (const Case& c : cases) {
        Recherche r(1);
        r.NomMoteur = QStringLiteral("Bing");
        r.TypeRech = QString::fromUtf8(c.type);
        r.Categorie = QString::fromUtf8(c.categorie);
        r.Equation = QString::fromUtf8(c.equation);
        r.Paquet = QString::fromUtf8(c.paquet);
        EXPECT_EQ(sessionstreetext::SearchText(r, false), QString::fromUtf8(c.expected)) << c.type;
    }
    // A pseudo-search from AddRechVide is shown as "Consultation directe". Its duration shows only
    // in the administrator display, and it is not bold.
    Recherche pseudo(1);
    pseudo.AddRechVide();
    pseudo.CopieLocale = true; // never shown for a pseudo-search
    pseudo.NombreCopiesLocales = 1;
    pseudo.DureeVisite = 12;
    EXPECT_EQ(sessionstreetext::SearchText(pseudo, false), QStringLiteral("Consultation directe"));
    EXPECT_EQ(sessionstreetext::SearchText(pseudo, true),
              QStringLiteral("Consultation directe durée : 12 s"));
    EXPECT_FALSE(sessionstreetext::IsSearchBold(pseudo));
}

TEST_F(HistoAnalysisTest, TheTreeIsAnnouncedAsItGrows)
{
    Histo& h = histo();
    QStringList log;
    // Each listener logs the signal with the keys it carries, so the expected lists fix both which
    // signals come and their order.
    QObject::connect(&h, &Histo::NouvSess, [&](Session* s) { log << "NouvSess " + s->Cle; });
    QObject::connect(&h, &Histo::MajSess, [&](Session* s) { log << "MajSess " + s->Cle; });
    QObject::connect(&h, &Histo::NouvRech,
                     [&](const QString& s, const QString& r) { log << "NouvRech " + s + r; });
    QObject::connect(&h, &Histo::MajRech,
                     [&](Session* s, Recherche* r) { log << "MajRech " + s->Cle + r->Cle; });
    QObject::connect(&h, &Histo::NouvSite,
                     [&](const QString& s, const QString& r, const QString& t) {
                         log << "NouvSite " + s + r + t;
                     });
    QObject::connect(&h, &Histo::MajSite, [&](Session*, Recherche*, Site* t, bool nouvelle) {
        log << "MajSite " + t->Cle + (nouvelle ? " nouvelle" : "");
    });
    QObject::connect(&h, &Histo::MajRechCopies,
                     [&](Session*, Recherche* r) { log << "MajRechCopies " + r->Cle; });
    // Two lines, then a full analysis: a new session and a new search, each announced and then
    // updated.
    for (const HistoLine& line : {O("10:00:00"), M("chat", "1", "10:00:05")})
        h.AddRequete(line);
    h.AnalyseHistoComplet();
    EXPECT_TRUE(h.Analyzed);
    EXPECT_EQ(log, QStringList({"NouvSess sess1", "MajSess sess1", "NouvRech sess1rech1",
                                "MajRech sess1rech1"}));

    log.clear();
    // Once the history is analysed, each added line is placed at once. The first page updates the
    // search, creates the site, sends MajSite with its flag set, and updates the search's copies.
    // The same page again sends two plain MajSite and the copies update, and it counts as a second
    // visit.
    h.AddRequete(S("a.fr", "/", "10:00:20"));
    h.AddRequete(S("a.fr", "/", "10:00:25"));
    EXPECT_EQ(log, QStringList({"MajRech sess1rech1", "NouvSite sess1rech1site1",
                                "MajSite site1 nouvelle", "MajRechCopies rech1", "MajSite site1",
                                "MajSite site1", "MajRechCopies rech1"}));
    EXPECT_EQ(h.SessionsColl.Item(1)->ItemSearch(1)->ItemSite(1)->ItemPage(1)->NVisites, 2);
}

TEST_F(HistoAnalysisTest, TheFirstStageMakesTheLinesOfTheEvents)
{
    // Engine definitions are read from the delivered Moteurs file; ProcessEvtForHisto gets them
    // through app.engines.
    app.engines.ReadMoteurs(app.errors, app.program.file(QStringLiteral("Moteurs")));
    Histo& h = histo();
    const QSignalBlocker noFile(h);
    // The pupil's saved-pages folder. A file: address inside it is one of the events below that
    // make no line.
    const QString html = app.session.CurrentUser->SavePathHtml();
    // Every event carries the same day and time, 05/03/2026 09:07:03, so the copy names below
    // collide and show how they are told apart.
    auto event = [](const QString& contenu) {
        TraceEvent e;
        e.Jour = kJour;
        e.Heure = QStringLiteral("09:07:03");
        e.CodeAction = TraceCode::DNav;
        e.Contenu = contenu;
        return e;
    };

    TraceEvent opening = event(QStringLiteral("OSess"));
    opening.CodeAction = TraceCode::OSess;
    // The last argument is false for every event but the final one, which then gets no local copy
    // name.
    ProcessEvtForHisto(app.errors, app.engines, app.clock, opening, h, false);
    ProcessEvtForHisto(app.errors, app.engines, app.clock,
                       event(";vers cadre : - ;https://www.google.fr/search?q=chat+noir"), h,
                       false);
    // A page of the pupil's saved pages, an advertising redirection: nothing, and no stamp.
    ProcessEvtForHisto(app.errors, app.engines, app.clock,
                       event(";vers cadre : - ;file://" + html + "/260305_090703.htm"), h, false);
    ProcessEvtForHisto(app.errors, app.engines, app.clock,
                       event("origine : lien;vers cadre : - ;http://www.exemple.fr/a/b.htm#s"), h,
                       false);
    ProcessEvtForHisto(app.errors, app.engines, app.clock,
                       event("origine : lien;vers cadre : menu;http://www.exemple.fr/m.htm"), h,
                       false);
    ProcessEvtForHisto(app.errors, app.engines, app.clock,
                       event(";vers cadre : - ;https://www.google.fr/url?q=http://x.fr/"), h,
                       false);
    ProcessEvtForHisto(app.errors, app.engines, app.clock,
                       event(";vers cadre : - ;http://www.exemple.fr/c.htm"), h, true);

    // Five lines: the opening, the search, the top-frame page, the menu-frame page and the last
    // page.
    ASSERT_EQ(h.Count(), 5);
    EXPECT_EQ(h.idxLastSession, 1);
    const auto session = h.ItemAs<RequeteSession>(1);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->Session, QStringLiteral("OSess"));
    EXPECT_EQ(session->Heure, QStringLiteral("09:07:03"));

    const auto moteur = h.ItemAs<RequeteMoteur>(2);
    ASSERT_TRUE(moteur);
    EXPECT_EQ(moteur->NomMoteur, QStringLiteral("Google"));
    EXPECT_EQ(moteur->TypeRech, QStringLiteral("Simple"));
    // The + in the query is read as a space, and the paquet is 1 when the URL gives none.
    EXPECT_EQ(moteur->EqRech, QStringLiteral("chat noir"));
    EXPECT_EQ(moteur->Paquet, QStringLiteral("1"));
    EXPECT_EQ(moteur->URL, QStringLiteral("https://www.google.fr/search?q=chat+noir"));
    EXPECT_EQ(moteur->Jour, kJour);
    // The copy name is the time stamp 26 03 05 _ 09 07 03: year, month, day, then hour, minute,
    // second.
    EXPECT_EQ(moteur->FichierHTMLLocal, QStringLiteral("260305_090703.htm"));

    const auto page = h.ItemAs<RequeteSite>(3);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->Site, QStringLiteral("www.exemple.fr"));
    // The #s fragment stays in both Reste and URL.
    EXPECT_EQ(page->Reste, QStringLiteral("/a/b.htm#s"));
    EXPECT_EQ(page->URL, QStringLiteral("http://www.exemple.fr/a/b.htm#s"));
    EXPECT_EQ(page->Cadre, kTop);
    // The second page of the same second gets "-2" after the stamp. The frame page below adds ".1"
    // to that name.
    EXPECT_EQ(page->FichierHTMLLocal, QStringLiteral("260305_090703-2.htm"));

    const auto frame = h.ItemAs<RequeteSite>(4);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->Cadre, QStringLiteral("vers cadre : menu"));
    EXPECT_EQ(frame->FichierHTMLLocal, QStringLiteral("260305_090703-2.1.htm"));

    // From a trace file: no local copy name.
    const auto fromFile = h.ItemAs<RequeteSite>(5);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->Reste, QStringLiteral("/c.htm"));
    EXPECT_TRUE(fromFile->FichierHTMLLocal.isEmpty());
}

TEST_F(HistoAnalysisTest, ALiveNavigationIsTracedSavedAndPlacedInTheTree)
{
    app.engines.ReadMoteurs(app.errors, app.program.file(QStringLiteral("Moteurs")));
    // Creates the user's trace and history files and starts a trace, so the recorder writes both.
    app.session.CurrentUser->CreateFilesTraceAndHisto(QStringLiteral("anne"));
    app.session.Recorder().newTrace();
    Histo& h = histo();
    // Analysing the still empty history first makes the recorded lines go straight into the tree.
    h.AnalyseHistoComplet();

    // Events are stamped by app.clock, which gives 05/03/2026 09:07:03 here, as the file lines
    // show.
    TraceEvent opening = CreateEventTrace(app.errors, app.clock, TraceCode::OSess, 0, QString());
    ASSERT_TRUE(app.session.Recorder().ProcessTrace(opening));
    TraceEvent nav = CreateEventTrace(app.errors, app.clock, TraceCode::DNav, 1,
                                      QStringLiteral(";vers cadre : - ;http://www.exemple.fr/"));
    ASSERT_TRUE(app.session.Recorder().ProcessTrace(nav));

    // The history file starts with a version and user-name header, then one fully quoted line per
    // event. The lines are identified 1 and 2, and the page carries the copy name stamped from the
    // event time.
    EXPECT_EQ(folder.read("Users/anne/anne_Histo.csv"),
              QByteArray("version 4.3\r\nanne\r\n"
                         "\"1\",\"O\",\"OSess\",\"05/03/2026\",\"09:07:03\"\r\n"
                         "\"2\",\"S\",\"www.exemple.fr\",\"/\",\"vers cadre : - \","
                         "\"http://www.exemple.fr/\",\"05/03/2026\",\"09:07:03\","
                         "\"260305_090703.htm\"\r\n"));
    // The trace file anne.csv gets the event too, with the address as its last field.
    EXPECT_TRUE(folder.read("Users/anne/anne.csv").endsWith("\"http://www.exemple.fr/\"\r\n"));
    EXPECT_EQ(sessionstreetext::TreeText(h, false),
              QStringList({"Sessions", "  session :  5 mars 2026 - 09:07",
                           "    Consultation directe", "      www.exemple.fr", "        /"}));
}

// A session is empty when it holds no search: no engine request and no page of a site. KEO's
// start page and the engine's error pages make none; the last session is always shown.
TEST_F(HistoAnalysisTest, OnlyTheSessionsWithASearchAreShownAndTheLast)
{
    // Sessions 09:00 and 10:00 hold only ignored pages, so they go. 11:00 keeps its search, 12:00
    // keeps its a.fr page, and 13:00 stays as the last one.
    const QString accueil = QUrl::fromLocalFile(folder.file("accueil.htm")).toString();
    const QString erreur = QStringLiteral("chrome-error://chromewebdata/");
    const QStringList tree =
        treeOf({O("09:00:00"), S("tmp", "/accueil.htm", "09:00:02", "c1.htm", accueil),
                O("10:00:00"), S("chromewebdata", "/", "10:00:05", "c2.htm", erreur),
                S("chromewebdata", "/", "10:00:09", {}, erreur), O("11:00:00"),
                M("chat", "1", "11:00:05"), O("12:00:00"),
                S("tmp", "/accueil.htm", "12:00:02", {}, accueil), S("a.fr", "/", "12:00:10"),
                O("13:00:00"), S("tmp", "/accueil.htm", "13:00:02", "c3.htm", accueil)});
    // The 11:00 search shows no duration even in the administrator display: its next line is a
    // session line, which closes nothing.
    EXPECT_EQ(tree, QStringList({"Sessions", "  session :  5 mars 2026 - 11:00",
                                 "    Google rech Simple - equ : chat - 1",
                                 "  session :  5 mars 2026 - 12:00", "    Consultation directe",
                                 "      a.fr", "        / - durée : 0 s",
                                 "  session :  5 mars 2026 - 13:00"}));
    // Empty sessions are listed by their 1-based index, each followed by \r\n; here they are the
    // first two.
    EXPECT_EQ(histo().ListeIndexSessionsVides(), QStringLiteral("1\r\n2\r\n"));
}

TEST_F(HistoAnalysisTest, TheMainWindowCountsTheSessionsThatHoldSomething)
{
    Histo& h = histo();
    const QSignalBlocker noFile(h);
    // No full analysis is run here. The 05/02 session holds a page; the two later sessions, on the
    // default day 05/03, hold nothing yet.
    for (const HistoLine& line :
         {O("09:07:41", "05/02/2026"), S("a.fr", "/", "09:08:00"), O("10:00:00"), O("11:00:00")})
        h.AddRequete(line);
    EXPECT_EQ(SessionRows(h), QStringList({"5 févr. 2026 - 09:07"}));

    // A search in the 11:00 session makes it count; the empty 10:00 one still does not.
    h.AddRequete(M("chat", "1", "11:00:05"));
    EXPECT_EQ(SessionRows(h), QStringList({"5 févr. 2026 - 09:07", "5 mars 2026 - 11:00"}));

    h.Clear();
    EXPECT_TRUE(SessionRows(h).isEmpty());
    // The start is shown without seconds and with the short month name.
    EXPECT_EQ(ShownSessionStart(QStringLiteral("31/12/2025"), QStringLiteral("23:59:59")),
              QStringLiteral("31 déc. 2025 - 23:59"));
}

// Durations run from a line of the history to the next line of the same session: what the
// pupil does in between without a line (the note-taking window, closing his window) counts for
// the last page, and a last page that no line follows has none.
TEST_F(HistoAnalysisTest, ALastPageLastsUntilTheNextLineOfItsSession)
{
    // Trace and history files are created, a trace is started and the empty history is analysed,
    // so each recorded event is placed in the tree at once.
    app.session.CurrentUser->CreateFilesTraceAndHisto(QStringLiteral("anne"));
    app.session.Recorder().newTrace();
    Histo& h = histo();
    h.AnalyseHistoComplet();
    // Sets clock to that time on 05/03/2026, then creates and records an event with the given
    // code, number and content.
    auto trace = [&](const char* time, int code, qint16 window, const QString& content = {}) {
        clock.set(QDateTime(QDate(2026, 3, 5), QTime::fromString(QLatin1String(time))));
        TraceEvent event = CreateEventTrace(app.errors, app.clock, code, window, content);
        app.session.Recorder().ProcessTrace(event);
    };
    auto page = [&](const char* time, const char* address) {
        // Navigation events use 1 as their number and the top-frame content form.
        trace(time, TraceCode::DNav, 1, u';' + kTop + u';' + QLatin1String(address));
    };

    // Shown at 12:08:29, its window closed at 12:09:44 for the notes, browsing again at 12:17:15.
    trace("12:00:00", TraceCode::OSess, 0);
    trace("12:00:01", TraceCode::ONavig, 0);
    page("12:05:00", "http://www.a.fr/un.htm");
    page("12:08:29", "http://www.a.fr/deux.htm");
    // Closing the window and the browser, and opening and closing notes, make no history line, so
    // /deux.htm keeps running.
    trace("12:09:44", TraceCode::FFen, 1);
    trace("12:09:44", TraceCode::FNavig, 0);
    trace("12:09:45", TraceCode::ONotes, 0);
    trace("12:17:10", TraceCode::FNotes, 0);
    trace("12:17:11", TraceCode::ONavig, 0);
    page("12:17:15", "http://www.b.fr/");
    // Shown 5 s before the window closed and the session ended.
    page("12:20:00", "http://www.b.fr/fin.htm");
    trace("12:20:05", TraceCode::FFen, 1);
    trace("12:20:05", TraceCode::FNavig, 0);
    trace("12:20:06", TraceCode::FSess, 0);

    // /un.htm runs 12:05:00 to 12:08:29, 209 s. /deux.htm runs 12:08:29 to 12:17:15, 526 s, so
    // a.fr sums to 735 s. / runs 12:17:15 to 12:20:00, 165 s. /fin.htm has no later line and gets
    // 0 s; the window closing and session end 5 and 6 s later add nothing.
    EXPECT_EQ(
        sessionstreetext::TreeText(h, true).join(u'\n').toStdString(),
        QStringList({"Sessions", "  session :  5 mars 2026 - 12:00", "    Consultation directe",
                     "      www.a.fr durée : 735 s", "        /un.htm - durée : 209 s",
                     "        /deux.htm - durée : 526 s", "      www.b.fr durée : 165 s",
                     "        / - durée : 165 s", "        /fin.htm - durée : 0 s"})
            .join(u'\n')
            .toStdString());
}
