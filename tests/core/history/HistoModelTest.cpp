/*
 * Tests the history model: how Histo numbers, stores and announces request lines; the tree of
 * sessions, searches, sites and pages; the CRLF identifier lists of listes; durations between
 * times of day; and local copy lookups. The HistoModelTest fixture builds a Histo and connects
 * several of its signals to lambdas that append a short text to log, so a test can compare the
 * exact order of emitted signals. siteLine and moteurLine build request lines that all carry the
 * same day. copiesIn answers copy lookups from a set of names, so most copy tests need no files.
 */
#include "TestProgram.h"
#include "core/history/Histo.h"
#include "core/history/listes.h"
#include "core/users/User.h"

#include <QMetaMethod>
#include <QSet>
#include <gtest/gtest.h>

using namespace keo;
using namespace keo::test;

namespace {

std::shared_ptr<RequeteSite> siteLine(const QString& ident, const QString& host,
                                      const QString& reste, const QString& heure = {},
                                      const QString& copie = {})
{
    auto line = std::make_shared<RequeteSite>();
    line->Ident = ident;
    line->Site = host;
    line->Reste = reste;
    line->URL = QStringLiteral("http://") + host + reste;
    // With this default frame text, Str2Display_RequeteSite ends the line with "Appel", as
    // LineTextsForTheListAndTheSimpleTree expects.
    line->Cadre = QStringLiteral("vers cadre : - ");
    line->Jour = QStringLiteral("05/03/2026");
    line->Heure = heure;
    line->FichierHTMLLocal = copie;
    return line;
}

// The engine and the search type are fixed, so tests that compare searches vary only the query and
// the result packet, unless they set fields afterwards. Theme and Autre keep their default values.
std::shared_ptr<RequeteMoteur> moteurLine(const QString& equation, const QString& paquet,
                                          const QString& heure = {}, const QString& copie = {})
{
    auto line = std::make_shared<RequeteMoteur>();
    line->NomMoteur = QStringLiteral("Google");
    line->TypeRech = QStringLiteral("Simple");
    line->EqRech = equation;
    line->Paquet = paquet;
    line->Jour = QStringLiteral("05/03/2026");
    line->Heure = heure;
    line->FichierHTMLLocal = copie;
    return line;
}

// The copies that "exist" in a test: a lookup over a set of names.
LocalCopyLookup copiesIn(const QSet<QString>& existing)
{
    // The lambda captures the set by value. Reassigning the caller's set later does not change a
    // lookup that was already built, which is why the copy test calls copiesIn again after each
    // change. A name that is found gives "/html/" + name, and a missing name gives an empty
    // QString.
    return [existing](const QString& name) {
        return existing.contains(name) ? QStringLiteral("/html/") + name : QString();
    };
}

// TestProgram provides app, which the Histo is built from, and folder, which the copy test writes
// files into.
class HistoModelTest : public ::testing::Test, public TestProgram
{
protected:
    // Only some of the signals are connected. NewHistoFromFile, NouvSess, MajSess, NouvRech,
    // MajRech, NouvSite and MajSite never reach log, so any test that compares the whole log
    // ignores them.
    HistoModelTest()
    {
        QObject::connect(&histo, &Histo::ReqAdded, [this] { log << "ReqAdded"; });
        QObject::connect(&histo, &Histo::HistoCleared, [this] { log << "HistoCleared"; });
        QObject::connect(&histo, &Histo::LineAdded,
                         [this](int p) { log << QStringLiteral("LineAdded %1").arg(p); });
        // Logs the session key and the search key, for example "MajRechCopies sess1 rech2".
        QObject::connect(&histo, &Histo::MajRechCopies, [this](Session* s, Recherche* r) {
            log << QStringLiteral("MajRechCopies %1 %2").arg(s->Cle, r->Cle);
        });
        QObject::connect(&histo, &Histo::MarksAdded, [this] { log << "MarksAdded"; });
        QObject::connect(&histo, &Histo::DeletedAdded, [this] { log << "DeletedAdded"; });
        QObject::connect(&histo, &Histo::PageMarked,
                         [this](Session*, Recherche*, Site* site, PageVue* page) {
                             log << QStringLiteral("PageMarked %1 %2").arg(site->Cle, page->Cle);
                         });
    }

    // Members are initialised before the constructor body runs, so histo already exists when the
    // constructor connects to it.
    Histo histo{app.errors, app.dialogs, app.program.path()};
    QStringList log;
};

} // namespace

// methodOffset skips the methods inherited from QObject, so the loop collects only the signals
// Histo declares, in declaration order.
TEST_F(HistoModelTest, SignalsKeepTheirDeclaredOrder)
{
    QStringList names;
    const QMetaObject* meta = histo.metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            names << QString::fromLatin1(meta->method(i).name());
    }
    EXPECT_EQ(names,
              QStringList({"ReqAdded", "HistoCleared", "NewHistoFromFile", "LineAdded", "NouvSess",
                           "MajSess", "NouvRech", "MajRech", "MajRechCopies", "NouvSite", "MajSite",
                           "MarksAdded", "DeletedAdded", "PageMarked"}));
}

// The twelve session lines all give "99" as their Ident, and the site line gives "1". Every one is
// renumbered as Count() + 1, so the site line, the 13th, gets "13".
TEST_F(HistoModelTest, AddRequeteNumbersTheLineAfterTheLastWhateverItsKey)
{
    for (int i = 0; i < 12; ++i)
        histo.AddRequete(RequeteSession{QStringLiteral("99"), QStringLiteral("OSess"), {}, {}});
    HistoLine& added =
        histo.AddRequete(*siteLine(QStringLiteral("1"), "h", "/"), QStringLiteral("clé"));
    EXPECT_EQ(std::get<RequeteSite>(added).Ident, QStringLiteral("13"));
    // Keys are looked up without regard to case, so "CLÉ" finds the line added under "clé".
    EXPECT_EQ(&histo.Item(QStringLiteral("CLÉ")), &added);
    EXPECT_EQ(histo.Count(), 13);
    EXPECT_EQ(log.count(QStringLiteral("ReqAdded")), 13);
    EXPECT_FALSE(log.contains(QStringLiteral("LineAdded 13"))); // not analysed yet

    // Adding a second line under a key already in use throws KeoError number 457.
    try {
        histo.AddRequete(RequeteSession{}, QStringLiteral("clé"));
        FAIL() << "a key in use must be refused";
    } catch (const KeoError& error) {
        EXPECT_EQ(error.number(), 457);
    }
    // Positions start at 1. Position 0 and any position past Count() throw.
    EXPECT_THROW(histo.Item(0), KeoError);
    EXPECT_THROW(histo.Item(15), KeoError);
    // ItemAs returns the line as the requested type, or nullptr when the line holds another type.
    EXPECT_EQ(histo.ItemAs<RequeteSite>(13)->Site, QStringLiteral("h"));
    EXPECT_EQ(histo.ItemAs<RequeteMoteur>(13), nullptr);
}

// Two engine lines that differ only by packet make two searches, rech1 and rech2, in sess1.
// Clearing log after the analysis keeps only the signals of the new line.
TEST_F(HistoModelTest, AnAnalysedHistoryAnnouncesTheLineThenLooksUpTheLastSessionsCopies)
{
    RequeteSession opening;
    opening.Session = QStringLiteral("OSess");
    opening.Jour = QStringLiteral("05/03/2026");
    opening.Heure = QStringLiteral("09:00:00");
    histo.AddRequete(opening);
    histo.AddRequete(*moteurLine(QStringLiteral("q"), QStringLiteral("1"), "09:00:10"));
    histo.AddRequete(*moteurLine(QStringLiteral("q"), QStringLiteral("2"), "09:00:20"));
    histo.AnalyseHistoComplet();
    log.clear();

    // Once the history is analysed, a new line emits ReqAdded, then LineAdded with its number (4),
    // then MajRechCopies for each search of the last session, in order.
    histo.AddRequete(*siteLine({}, "h", "/", "09:00:30"));
    EXPECT_EQ(log, QStringList({"ReqAdded", "LineAdded 4", "MajRechCopies sess1 rech1",
                                "MajRechCopies sess1 rech2"}));
}

TEST_F(HistoModelTest, ClearEmptiesTheLinesButKeepsTheTreeAndTheLists)
{
    histo.AddRequete(*siteLine({}, "h", "/a"));
    // The tree is built by hand here, on a single line, so that Clear can be checked against a
    // tree it did not build.
    auto* site = histo.SessionsColl.Add(std::make_unique<Session>(1))
                     ->AddSearch(std::make_unique<Recherche>(1))
                     ->AddSite(std::make_unique<Site>(1));
    site->AddPage(histo.ItemAs<RequeteSite>(1), {});
    histo.ListeMarques = QStringLiteral("1\r\n");
    histo.Analyzed = true;

    // Clear empties the lines and emits HistoCleared last. The sessions, the Analyzed flag and the
    // mark list are all left as they were.
    histo.Clear();
    EXPECT_EQ(histo.Count(), 0);
    EXPECT_EQ(log.last(), QStringLiteral("HistoCleared"));
    EXPECT_EQ(histo.SessionsColl.Count(), 1);
    EXPECT_TRUE(histo.Analyzed);
    EXPECT_EQ(histo.ListeMarques, QStringLiteral("1\r\n"));
    // The tree keeps the lines it was built from.
    EXPECT_EQ(site->ItemPage(1)->ReqSiteColl.at(0)->Reste, QStringLiteral("/a"));
}

// Three visits to the same rest make a single page. The local Session and Recherche only serve as
// arguments for the signal and are not part of the histo's tree.
TEST_F(HistoModelTest, ToggleTheMarkOfAPageVisitedThreeTimes)
{
    Session session(1);
    Recherche recherche(1);
    Site site(1);
    site.AddPage(siteLine("3", "h", "/p"), {});
    site.AddPage(siteLine("5", "h", "/p"), {});
    site.AddPage(siteLine("8", "h", "/p"), {});
    PageVue* page = site.ItemPage(1);
    ASSERT_EQ(site.CountPage(), 1);
    histo.ListeMarques = QStringLiteral("1\r\n");

    // Marking adds each visit's Ident to the front of ListeMarques in visit order (3, then 5, then
    // 8), so the last visit ends up first. It emits MarksAdded and then PageMarked.
    histo.BasculeMarquePage(&session, &recherche, &site, page);
    EXPECT_TRUE(page->Marque());
    EXPECT_TRUE(site.Marque);
    EXPECT_EQ(histo.ListeMarques, QStringLiteral("8\r\n5\r\n3\r\n1\r\n"));
    EXPECT_EQ(log, QStringList({"MarksAdded", "PageMarked site1 page1"}));

    // A second toggle removes the three Idents again and clears the page's and the site's marks.
    // Only the "1" that was there before is left.
    histo.BasculeMarquePage(&session, &recherche, &site, page);
    EXPECT_FALSE(page->Marque());
    EXPECT_FALSE(site.Marque);
    EXPECT_EQ(histo.ListeMarques, QStringLiteral("1\r\n"));
}

// A site stays marked while any of its pages is marked.
TEST_F(HistoModelTest, UnmarkingOnePageLeavesTheSiteMarkedWhileAnotherIs)
{
    Site site(1);
    site.AddPage(siteLine("1", "h", "/a"), {});
    site.AddPage(siteLine("2", "h", "/b"), {});
    site.ItemPage(1)->setMarque(true);
    site.ItemPage(2)->setMarque(true);
    site.ItemPage(1)->setMarque(false);
    EXPECT_TRUE(site.Marque);
    site.ItemPage(2)->setMarque(false);
    EXPECT_FALSE(site.Marque);
}

// Each identifier is put at the front unless it is already present. The first call gives
// "7\r\n4\r\n", and the second call skips 7 and puts 9 first. DeletedAdded is emitted on every
// call, even when a call adds a single identifier.
TEST_F(HistoModelTest, DeletionsAreAddedAndAnnounced)
{
    histo.AjouteListeIdentSup(QStringLiteral("4\r\n7\r\n"));
    histo.AjouteListeIdentSup(QStringLiteral("7\r\n9\r\n"));
    EXPECT_EQ(histo.ListeSuppressions, QStringLiteral("9\r\n7\r\n4\r\n"));
    EXPECT_EQ(log, QStringList({"DeletedAdded", "DeletedAdded"}));
}

// ListeIndexSessionsVides lists, in ascending order and from 1, the sessions that have no search.
// The last session is always left out. For example, {1, 0, 2, 0} gives "2\r\n" because session 4
// is the last.
TEST_F(HistoModelTest, EmptySessionsSpareTheLastOne)
{
    struct Case
    {
        std::vector<int> searches; // searches of each session, in order
        QString empty;
    };
    const Case cases[] = {
        {{1, 0, 2, 0}, "2\r\n"},
        {{0, 0, 1}, "1\r\n2\r\n"},
        {{1, 1, 0}, ""}, // the only empty one is the last
        {{}, ""},
    };
    for (const Case& c : cases) {
        // The collection is cleared for each case, so sessions from earlier cases do not pile up
        // and numero starts again at 1.
        histo.SessionsColl.Clear();
        int numero = 0;
        for (int searches : c.searches) {
            auto* session = histo.SessionsColl.Add(std::make_unique<Session>(++numero));
            for (int i = 1; i <= searches; ++i)
                session->AddSearch(std::make_unique<Recherche>(i));
        }
        EXPECT_EQ(histo.ListeIndexSessionsVides(), c.empty);
    }
}

TEST(Listes, IdentifierLists)
{
    QString liste;
    // AjouteIdent puts the identifier at the front, which is why "12" comes before "Page.htm".
    listes::AjouteIdent(QStringLiteral("Page.htm"), liste);
    listes::AjouteIdent(QStringLiteral("12"), liste);
    EXPECT_EQ(liste, QStringLiteral("12\r\nPage.htm\r\n"));
    // Both adding functions compare without regard to case, so "PAGE.HTM" and "page.htm" are
    // skipped. AjouteIdentApres adds at the end instead.
    listes::AjouteIdent(QStringLiteral("PAGE.HTM"), liste); // present in another case
    listes::AjouteIdentApres(QStringLiteral("page.htm"), liste);
    EXPECT_EQ(liste, QStringLiteral("12\r\nPage.htm\r\n"));
    listes::AjouteIdentApres(QStringLiteral("3"), liste);
    EXPECT_EQ(liste, QStringLiteral("12\r\nPage.htm\r\n3\r\n"));

    EXPECT_TRUE(listes::Present(QStringLiteral("12"), liste));
    EXPECT_TRUE(listes::Present(QStringLiteral("3"), liste));
    // Present matches only whole identifiers between separators, so neither part of "12" nor
    // "Page" without ".htm" is found.
    EXPECT_FALSE(listes::Present(QStringLiteral("1"), liste)); // a part of 12 is not 1
    EXPECT_FALSE(listes::Present(QStringLiteral("2"), liste));
    EXPECT_FALSE(listes::Present(QStringLiteral("Page"), liste));

    // RetireIdent removes every occurrence and ignores case: both "a" lines and the "A" line go.
    QString doubled = QStringLiteral("a\r\nb\r\nA\r\na\r\n");
    listes::RetireIdent(QStringLiteral("a"), doubled);
    EXPECT_EQ(doubled, QStringLiteral("b\r\n"));

    // Each identifier of the first list is removed, ignoring case, and the absent "99" is simply
    // skipped.
    listes::RetireListeIdent(QStringLiteral("page.htm\r\n12\r\n99\r\n"), liste);
    EXPECT_EQ(liste, QStringLiteral("3\r\n"));
    // The identifiers are added one at a time at the front: 4 goes in, then 5 before it, and 3,
    // already there, is skipped.
    listes::AjouteListeIdent(QStringLiteral("4\r\n5\r\n3\r\n"), liste);
    EXPECT_EQ(liste, QStringLiteral("5\r\n4\r\n3\r\n"));
}

// Passing true restarts the walk at the first identifier, and false continues it. After the last
// identifier the iterator returns an empty QString.
TEST(Listes, SuivantWalksOneListAtATime)
{
    const QString liste = QStringLiteral("a.htm\r\nb.htm\r\nc.htm\r\n");
    IdentListIterator it;
    EXPECT_EQ(it.Suivant(liste, true), QStringLiteral("a.htm"));
    // Each iterator keeps its own position, so walking another list with other does not move it.
    IdentListIterator other;
    EXPECT_EQ(other.Suivant(QStringLiteral("x\r\n"), true), QStringLiteral("x"));
    EXPECT_EQ(it.Suivant(liste, false), QStringLiteral("b.htm"));
    EXPECT_EQ(it.Suivant(liste, false), QStringLiteral("c.htm"));
    EXPECT_EQ(it.Suivant(liste, false), QString());
    EXPECT_EQ(it.Suivant(liste, true), QStringLiteral("a.htm"));
    EXPECT_EQ(it.Suivant(QString(), true), QString());
    // An empty identifier ends the walk.
    EXPECT_EQ(it.Suivant(QStringLiteral("a\r\n\r\nb\r\n"), true), QStringLiteral("a"));
    EXPECT_EQ(it.Suivant(QStringLiteral("a\r\n\r\nb\r\n"), false), QString());
}

// The number given to the constructor becomes the key, so Session(3) has the key "sess3".
TEST(HistoTree, SessionsStartFromTheirOpeningLineOnly)
{
    Session session(3);
    EXPECT_EQ(session.Cle, QStringLiteral("sess3"));
    // Only an "OSess" line sets the start. A "FSess" line leaves Debut empty.
    session.AddSession(RequeteSession{"1", "FSess", "01/01/2026", "08:00:00"});
    EXPECT_EQ(session.Debut, QString());
    const RequeteSession opening{"2", "OSess", "05/03/2026", "09:07:03"};
    session.AddSession(opening);
    // Debut is the day, a space and the time, and DebutJour and DebutHeure keep the two parts.
    EXPECT_EQ(session.Debut, QStringLiteral("05/03/2026 09:07:03"));
    EXPECT_EQ(session.DebutJour, QStringLiteral("05/03/2026"));
    EXPECT_EQ(session.DebutHeure, QStringLiteral("09:07:03"));
    EXPECT_FALSE(session.MemeSession(opening));
    EXPECT_FALSE(session.MemeSession(RequeteSession{"3", "******", {}, {}}));
}

// The search is compared with its last request. The engine, the type, the query, the theme and the
// packet must all match exactly.
TEST(HistoTree, ASearchDiffersByEngineKindQueryCategoryOrPage)
{
    Recherche recherche(1);
    EXPECT_EQ(recherche.Cle, QStringLiteral("rech1"));
    recherche.AddRech(moteurLine("volcans", "1"), {});
    const RequeteMoteur same = *moteurLine("volcans", "1");
    EXPECT_FALSE(recherche.NouvelleRecherche(same));

    const std::function<void(RequeteMoteur&)> changes[] = {
        [](RequeteMoteur& m) { m.NomMoteur = "Bing"; },
        [](RequeteMoteur& m) { m.TypeRech = "Avancée"; },
        [](RequeteMoteur& m) { m.EqRech = "Volcans"; }, // exact compare
        [](RequeteMoteur& m) { m.Theme = "Géographie"; },
        [](RequeteMoteur& m) { m.Paquet = "2"; }, // a next result page is a new search
    };
    for (const auto& change : changes) {
        RequeteMoteur other = same;
        change(other);
        EXPECT_TRUE(recherche.NouvelleRecherche(other));
    }
    // The copy file name and Autre take no part in the comparison, so changing them still counts
    // as the same search.
    RequeteMoteur otherCopy = same;
    otherCopy.FichierHTMLLocal = "x.htm";
    otherCopy.Autre = "autre";
    EXPECT_FALSE(recherche.NouvelleRecherche(otherCopy));
}

// The first request has an empty query and packet but sets the engine and the type to other
// values.
TEST(HistoTree, AddRechFillsTheSearchWhileItIsEmpty)
{
    Recherche recherche(1);
    auto first = moteurLine("", "");
    first->NomMoteur = "Qwant";
    first->TypeRech = "Appel";
    recherche.AddRech(first, {});
    auto second = moteurLine("volcans", "1");
    second->Theme = "Géographie";
    recherche.AddRech(second, {});
    // The engine comes from the last request, while the type keeps the first value set. The query,
    // the category (taken from Theme) and the packet are filled by the second request because the
    // first left them empty.
    EXPECT_EQ(recherche.NomMoteur, QStringLiteral("Google")); // always the last
    EXPECT_EQ(recherche.TypeRech, QStringLiteral("Appel"));   // kept once set
    EXPECT_EQ(recherche.Equation, QStringLiteral("volcans"));
    EXPECT_EQ(recherche.Categorie, QStringLiteral("Géographie"));
    EXPECT_EQ(recherche.Paquet, QStringLiteral("1"));
    EXPECT_EQ(recherche.DerRech(), second.get());
    // Each request adds one entry to HTMLlocalColl. The entries are empty here because no copies
    // were looked up.
    EXPECT_EQ(recherche.HTMLlocalColl, QStringList({"", ""}));

    Recherche directe(2);
    EXPECT_EQ(directe.DerRech(), nullptr);
    // These two calls set the engine name to fixed texts. The second call replaces the first text.
    directe.AddRechVide();
    EXPECT_EQ(directe.NomMoteur, QStringLiteral("Consultation directe"));
    directe.AddRechConsultLocale();
    EXPECT_EQ(directe.NomMoteur, QStringLiteral("Consultation locale"));
}

TEST(HistoTree, SessionFindsTheLatestEqualSearch)
{
    Session session(1);
    auto* first = session.AddSearch(std::make_unique<Recherche>(1), "rech1");
    first->AddRech(moteurLine("volcans", "1"), {});
    auto* second = session.AddSearch(std::make_unique<Recherche>(2), "rech2");
    second->AddRech(moteurLine("volcans", "2"), {});
    auto* third = session.AddSearch(std::make_unique<Recherche>(3), "rech3");
    third->AddRech(moteurLine("volcans", "1"), {});

    // The session is searched from the latest search back. An equal search returns false and sets
    // current to that search, so "volcans" 1 finds the third search rather than the first.
    Recherche* current = nullptr;
    EXPECT_FALSE(session.NouvelleRecherche(*moteurLine("volcans", "1"), current));
    EXPECT_EQ(current, third);
    EXPECT_FALSE(session.NouvelleRecherche(*moteurLine("volcans", "2"), current));
    EXPECT_EQ(current, second);
    current = nullptr;
    // When no search is equal, the call returns true and current stays null.
    EXPECT_TRUE(session.NouvelleRecherche(*moteurLine("volcans", "3"), current));
    EXPECT_EQ(current, nullptr);
    // Searches are found by key, without regard to case, or by position from 1. A position past
    // the end gives nullptr.
    EXPECT_EQ(session.ItemSearch("RECH2"), second);
    EXPECT_EQ(session.ItemSearch(4), nullptr);
    // After a removal the later searches move up, so the third search is now at position 2.
    session.RemoveSearch("rech2");
    EXPECT_EQ(session.CountSearch(), 2);
    EXPECT_EQ(session.ItemSearch(2), third);
}

TEST(HistoTree, PagesOfASiteAreTheirRests)
{
    Recherche recherche(1);
    Site* site = recherche.AddSite(std::make_unique<Site>(1), "site1");
    site->NomServeur = "fr.wikipedia.org";
    EXPECT_TRUE(site->MemeSite(*siteLine("1", "fr.wikipedia.org", "/")));
    // The server name is compared with regard to case.
    EXPECT_FALSE(site->MemeSite(*siteLine("1", "FR.wikipedia.org", "/")));

    EXPECT_TRUE(site->AddPage(siteLine("1", "fr.wikipedia.org", "/wiki/Puy#Histoire"), {}));
    EXPECT_TRUE(site->AddPage(siteLine("2", "fr.wikipedia.org", "/wiki/Puy#Geologie"), {}));
    // A page is matched by its whole rest, fragment included. The third visit returns false and
    // counts against page 1.
    EXPECT_FALSE(site->AddPage(siteLine("3", "fr.wikipedia.org", "/wiki/Puy#Histoire"), {}));
    ASSERT_EQ(site->CountPage(), 2);
    PageVue* first = site->ItemPage(1);
    EXPECT_EQ(first->Cle, QStringLiteral("page1"));
    EXPECT_EQ(site->ItemPage(2)->Cle, QStringLiteral("page2"));
    // NVisites and ReqSiteColl both grow with each visit to the page.
    EXPECT_EQ(first->NVisites, 2);
    EXPECT_EQ(first->ReqSiteColl.size(), 2u);
    EXPECT_EQ(first->URL, QStringLiteral("http://fr.wikipedia.org/wiki/Puy#Histoire"));
    EXPECT_EQ(first->UrlSite, QStringLiteral("fr.wikipedia.org"));
    EXPECT_EQ(first->Site(), site);
    // DerPageVue follows the last visit, so after the return visit it points to page 1 and not to
    // page 2.
    EXPECT_EQ(site->DerPageVue, first);

    Site* found = nullptr;
    recherche.AddSite(std::make_unique<Site>(2), "site2")->NomServeur = "fr.wikipedia.org";
    // SitePresent reports the first site that has the same server, even when a later site has the
    // same server too.
    EXPECT_TRUE(recherche.SitePresent(*siteLine("4", "fr.wikipedia.org", "/"), found));
    EXPECT_EQ(found, site); // the first one
    EXPECT_FALSE(recherche.SitePresent(*siteLine("4", "www.ign.fr", "/"), found));

    // Removing the page that DerPageVue points to clears DerPageVue. The "Geologie" page moves to
    // position 1, so "Histoire" counts as a new page again.
    site->RemovePage(1);
    EXPECT_EQ(site->DerPageVue, nullptr);
    EXPECT_TRUE(site->AddPage(siteLine("5", "fr.wikipedia.org", "/wiki/Puy#Histoire"), {}));
    EXPECT_FALSE(site->AddPage(siteLine("6", "fr.wikipedia.org", "/wiki/Puy#Geologie"), {}));
}

TEST(HistoTree, DurationsAreDifferencesOfTimesOfDay)
{
    struct Case
    {
        QString from;
        QString to;
        std::optional<int> seconds;
    };
    // An end time earlier than the start time adds a day. For example, 12:00:00 to 11:59:59 gives
    // 86399. A one-digit hour is accepted, so 9:07:25 to 10:00:00 gives 52 min 35 s, which is
    // 3155. Empty values, missing seconds, hour 25 and text give nullopt.
    const Case cases[] = {
        {"09:07:25", "09:08:02", 37},        {"09:07:25", "09:07:25", 0},
        {"9:07:25", "10:00:00", 3155},       {"23:59:50", "00:00:10", 20}, // across midnight
        {"12:00:00", "11:59:59", 86399},     {"", "09:00:00", std::nullopt},
        {"09:00", "09:00:01", std::nullopt}, {"25:00:00", "09:00:01", std::nullopt},
        {"09:00:00", "abc", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SecondsBetweenTimes(c.from, c.to), c.seconds) << c.from.toStdString();
}

TEST(HistoTree, VisitDurationsAddUpInThePageTheSiteAndTheSearch)
{
    Site site(1);
    // Each CalculeDuree closes the visit of the last page seen: /a 23:59:00 to 23:59:30 gives 30,
    // /b 23:59:30 to 00:00:10 gives 40, and /a 00:00:10 to 00:01:00 gives 50.
    site.AddPage(siteLine("1", "h", "/a", "23:59:00"), {});
    site.CalculeDuree("05/03/2026", "23:59:30");
    site.AddPage(siteLine("2", "h", "/b", "23:59:30"), {});
    site.CalculeDuree("06/03/2026", "00:00:10");
    site.AddPage(siteLine("3", "h", "/a", "00:00:10"), {});
    site.CalculeDuree("06/03/2026", "00:01:00");
    EXPECT_EQ(site.ItemPage(1)->Durees, std::vector<int>({30, 50}));
    EXPECT_EQ(site.ItemPage(1)->DureeVisite, 80);
    EXPECT_EQ(site.ItemPage(2)->Durees, std::vector<int>({40}));
    // The site's total is 30 + 40 + 50 = 120. Page /a keeps one duration for each of its two
    // visits.
    EXPECT_EQ(site.DureeVisite, 120);

    Recherche recherche(1);
    recherche.AjouteDureeVisite("05/03/2026", "10:00:00"); // no request yet: nothing
    recherche.AddRech(moteurLine("q", "1", "23:58:00"), {});
    // Between 23:58:00 and 00:02:00 there are 240 seconds.
    recherche.AjouteDureeVisite("06/03/2026", "00:02:00");
    EXPECT_EQ(recherche.Durees, std::vector<int>({240}));
    EXPECT_EQ(recherche.DureeVisite, 240);
}

TEST(HistoTree, LocalCopiesOfPagesAndSearches)
{
    QSet<QString> existing{"a1.htm", "a2.htm"};
    Site site(1);
    site.AddPage(siteLine("1", "h", "/a", {}, "a1.htm"), copiesIn(existing));
    site.AddPage(siteLine("2", "h", "/b", {}, "b1.htm"), copiesIn(existing));
    site.AddPage(siteLine("3", "h", "/a", {}, "a2.htm"), copiesIn(existing));
    site.AddPage(siteLine("4", "h", "/a", {}, ""), copiesIn(existing));
    PageVue* a = site.ItemPage(1);
    PageVue* b = site.ItemPage(2);
    // Each visit's copy name is kept, the empty one included. The count, HTMLlocal and
    // ListeFichiersLocaux are built from the names the lookup found, and the list keeps visit
    // order.
    EXPECT_EQ(a->HTMLlocalColl, QStringList({"a1.htm", "a2.htm", ""}));
    EXPECT_EQ(a->NombreCopiesLocales, 2);
    EXPECT_EQ(a->HTMLlocal, QStringLiteral("a2.htm"));
    EXPECT_EQ(a->ListeFichiersLocaux, QStringLiteral("a1.htm\r\na2.htm\r\n"));
    EXPECT_TRUE(a->CopieLocale());
    EXPECT_FALSE(b->CopieLocale());
    EXPECT_TRUE(site.CopieLocale);

    // Counted again from the disk: names stay listed, flags are never cleared.
    existing = {"a2.htm", "b1.htm"};
    // The recount returns true when any copy is found. Here only a2.htm exists, so the count drops
    // to 1.
    EXPECT_TRUE(a->TesteExistenceFichiersLocaux(copiesIn(existing)));
    EXPECT_EQ(a->NombreCopiesLocales, 1);
    EXPECT_EQ(a->ListeFichiersLocaux, QStringLiteral("a1.htm\r\na2.htm\r\n"));
    existing.clear();
    // With no copy found the recount returns false, yet CopieLocale stays true.
    EXPECT_FALSE(a->TesteExistenceFichiersLocaux(copiesIn(existing)));
    EXPECT_TRUE(a->CopieLocale());

    // A page's own recount leaves its site alone; the site's sets it.
    Site other(2);
    other.AddPage(siteLine("5", "h", "/c", {}, "c.htm"), copiesIn({}));
    other.ItemPage(1)->TesteExistenceFichiersLocaux(copiesIn({"c.htm"}));
    EXPECT_TRUE(other.ItemPage(1)->CopieLocale());
    EXPECT_FALSE(other.CopieLocale);
    other.TesteExistenceFichiersLocaux(copiesIn({"c.htm"}));
    EXPECT_TRUE(other.CopieLocale);

    // A search's own copy is looked up when the request is added, and r1.htm is missing then.
    Recherche recherche(1);
    recherche.AddRech(moteurLine("q", "1", {}, "r1.htm"), copiesIn({}));
    EXPECT_FALSE(recherche.CopieLocale);
    Site* site2 = recherche.AddSite(std::make_unique<Site>(1));
    site2->AddPage(siteLine("6", "h", "/d", {}, "d.htm"), copiesIn({}));
    // VerifieCopiesLocales recounts the search's own copies and those of the pages of its sites.
    // It sets the search's and the site's flags and the page counts.
    recherche.VerifieCopiesLocales(copiesIn({"r1.htm", "d.htm"}));
    EXPECT_EQ(recherche.NombreCopiesLocales, 1);
    EXPECT_EQ(recherche.HTMLlocal, QStringLiteral("r1.htm"));
    EXPECT_TRUE(recherche.CopieLocale);
    EXPECT_TRUE(site2->CopieLocale);
    EXPECT_EQ(site2->ItemPage(1)->NombreCopiesLocales, 1);
}

// setCopiesFolder points the history at a user's html folder, and CopiesLocales gives a lookup
// that checks for files in that folder.
TEST_F(HistoModelTest, CopiesAreLookedUpInTheOwnersPages)
{
    // The history of anne, whoever is open.
    histo.setCopiesFolder(folder.file("Users/anne/html"));
    folder.write("Users/anne/html/260305_090725.htm", "<html></html>");

    auto* session = histo.SessionsColl.Add(std::make_unique<Session>(1), "sess1");
    auto* recherche = session->AddSearch(std::make_unique<Recherche>(1), "rech1");
    auto* site = recherche->AddSite(std::make_unique<Site>(1), "site1");
    site->AddPage(siteLine("1", "h", "/a", {}, "260305_090725.htm"), histo.CopiesLocales());
    site->AddPage(siteLine("2", "h", "/b", {}, "260305_090800.htm"), histo.CopiesLocales());
    EXPECT_EQ(site->ItemPage(1)->NombreCopiesLocales, 1);
    EXPECT_EQ(site->ItemPage(2)->NombreCopiesLocales, 0);

    // The copy of the second page is saved once the page has loaded.
    folder.write("Users/anne/html/260305_090800.htm", "<html></html>");
    // The recount covers the last session and emits MajRechCopies once for each of its searches,
    // here only rech1.
    histo.VerifieCopiesLocalesDerniereSession();
    EXPECT_EQ(site->ItemPage(2)->NombreCopiesLocales, 1);
    EXPECT_EQ(log, QStringList({"MajRechCopies sess1 rech1"}));
}

// Str2Display_RequeteSite remembers the last host it showed and blanks it, with spaces of the same
// width (10 + 16 = 26), when the next site line has the same host.
TEST_F(HistoModelTest, LineTextsForTheListAndTheSimpleTree)
{
    const RequeteSession session{"1", "OSess", "05/03/2026", "09:07:03"};
    auto page = *siteLine("2", "fr.wikipedia.org", "/wiki/Puy");
    auto home = *siteLine("3", "fr.wikipedia.org", "/");
    home.Cadre = "vers cadre : menu";
    auto moteur = *moteurLine("volcans", "1");
    moteur.Theme = "";
    moteur.Autre = "";

    EXPECT_EQ(histo.Str2Display_RequeteSite(page),
              QStringLiteral("          fr.wikipedia.org\t   /wiki/Puy\t   Appel"));
    EXPECT_EQ(histo.Str2Display_RequeteMoteur(moteur),
              QStringLiteral("Google\t Simple\t volcans\t \t 1\t"));
    // Engine lines do not count: the host is still the one shown above.
    EXPECT_EQ(histo.Str2Display_RequeteSite(home),
              QStringLiteral("                          \t   \t   Cadre : menu"));
    // A session line makes the next site line show its host again, as the second page text shows.
    EXPECT_EQ(histo.Str2Display_RequeteSession(session),
              QStringLiteral("Session du 05/03/2026 09:07:03"));
    EXPECT_EQ(histo.Str2Display_RequeteSite(page),
              QStringLiteral("          fr.wikipedia.org\t   /wiki/Puy\t   Appel"));

    // The simple tree texts separate the fields with single spaces.
    EXPECT_EQ(histo.Str2DispReqSite(page, false), QStringLiteral("fr.wikipedia.org /wiki/Puy "));
    EXPECT_EQ(histo.Str2DispReqSite(home, true), QStringLiteral(".   : menu"));
    EXPECT_EQ(histo.Str2DispReqMoteur(moteur), QStringLiteral("Google Simple volcans  1"));
    moteur.Autre = "Redirection";
    // An engine line whose Autre is "Redirection" gives no text.
    EXPECT_EQ(histo.Str2DispReqMoteur(moteur), QString());
}

// An item added without a key can still be counted, and a key that is already used throws
// KeoError.
TEST_F(HistoModelTest, TheFirstKeyOfACollectionIsKeptAndNoKeyIsUsedTwice)
{
    KeyedList<Session> sessions;
    Session* first = sessions.Add(std::make_unique<Session>(1), QStringLiteral("sess1"));
    sessions.Add(std::make_unique<Session>(2));
    EXPECT_EQ(sessions.Item(QStringLiteral("SESS1")), first);
    // Adding a third session under the first key throws, and the first session stays under that
    // key.
    EXPECT_THROW(sessions.Add(std::make_unique<Session>(3), QStringLiteral("sess1")), KeoError);
    sessions.Remove(QStringLiteral("sess1"));
    EXPECT_EQ(sessions.Count(), 1);
    EXPECT_EQ(sessions.Item(QStringLiteral("sess1")), nullptr);
}

// Pages are added with an empty Ident, so only their rests tell them apart.
TEST_F(HistoModelTest, ALargeSiteFindsItsPagesAsASmallOneDoes)
{
    Site site(1);
    for (int i = 1; i <= 12; ++i)
        EXPECT_TRUE(site.AddPage(siteLine({}, "h", QStringLiteral("/p%1").arg(i)), {}));
    // Past a few pages the site keeps an index; a return visit still finds its page.
    EXPECT_FALSE(site.AddPage(siteLine({}, "h", "/p3"), {}));
    EXPECT_FALSE(site.AddPage(siteLine({}, "h", "/p11"), {}));
    EXPECT_EQ(site.CountPage(), 12);
    EXPECT_EQ(site.ItemPage(3)->NVisites, 2);
    EXPECT_EQ(site.ItemPage(11)->NVisites, 2);
    EXPECT_EQ(site.DerPageVue, site.ItemPage(11));

    // After removing page 3, "/p3" counts as a new page and is added at the end. "/p12" moves to
    // position 11 and is still found as a return visit.
    site.RemovePage(3);
    EXPECT_EQ(site.CountPage(), 11);
    EXPECT_TRUE(site.AddPage(siteLine({}, "h", "/p3"), {}));
    EXPECT_FALSE(site.AddPage(siteLine({}, "h", "/p12"), {}));
    EXPECT_EQ(site.ItemPage(11)->Reste, QStringLiteral("/p12"));
    EXPECT_EQ(site.ItemPage(11)->NVisites, 2);
}
