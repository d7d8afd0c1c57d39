/*
 * Tests HistoryCtl2 on its own, over a history built line by line. O, M and S make session lines,
 * engine-search lines and site lines for one day. load passes them to the current user's Histo
 * with its signals blocked, and analyses them if asked. open then builds and initialises a control
 * in one display. Checks compare node texts with fixed strings and with
 * sessionstreetext::TreeText, read marks from the colours and copies from bold text, and use
 * Demandes to log what the control asks its host, in order. Only c1.htm and c2.htm exist from the
 * start; other copy names are written by a test or left missing on purpose.
 */
#include "ui/history/HistoryCtl2.h"

#include "TestProgram.h"
#include "core/history/Histo.h"
#include "core/history/SessionsTreeText.h"
#include "core/history/listes.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QSet>
#include <QSignalBlocker>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

using namespace keo;
using namespace keo::test;

namespace {

// This is the day written into every line; the session nodes show it as "5 mars 2026".
const QString kJour = QStringLiteral("05/03/2026");
// marque needs both colours and normal needs black on white, so a node can be neither.
const QColor kTexteMarque(0, 0, 159);
const QColor kFondMarque(224, 239, 239);

HistoLine O(const QString& heure)
{
    // A session line sets only its type, day and time.
    return RequeteSession{{}, QStringLiteral("OSess"), kJour, heure};
}

// A Google simple search of packet "1". Its URL appends the equation as it is, so "chat" gives the
// address that the menu tests expect. copie names a file in the user's html folder, and is empty
// when there is no copy.
HistoLine M(const QString& equation, const QString& heure, const QString& copie = {})
{
    RequeteMoteur m;
    m.NomMoteur = QStringLiteral("Google");
    m.TypeRech = QStringLiteral("Simple");
    m.EqRech = equation;
    m.Paquet = QStringLiteral("1");
    m.URL = QStringLiteral("https://www.google.fr/search?q=") + equation;
    m.Jour = kJour;
    m.Heure = heure;
    m.FichierHTMLLocal = copie;
    return m;
}

HistoLine S(const QString& host, const QString& reste, const QString& heure,
            const QString& copie = {})
{
    RequeteSite s;
    s.Site = host;
    s.Reste = reste;
    s.URL = QStringLiteral("http://") + host + reste;
    s.Cadre = QStringLiteral("vers cadre : - ");
    s.Jour = kJour;
    s.Heure = heure;
    s.FichierHTMLLocal = copie;
    return s;
}

bool marque(const QTreeWidgetItem* node)
{
    return node->foreground(0).color() == kTexteMarque &&
           node->background(0).color() == kFondMarque;
}

bool normal(const QTreeWidgetItem* node)
{
    return node->foreground(0).color() == QColor(Qt::black) &&
           node->background(0).color() == QColor(Qt::white);
}

// The tree as keo-admin tree prints it, so that both can be compared.
void dump(const QTreeWidgetItem* node, int level, QStringList& out)
{
    // Two spaces per level come first, and " [marqué]" is added after the text when the node has
    // the mark colours.
    out.append(QString(2 * level, u' ') + node->text(0) +
               (marque(node) ? QStringLiteral(" [marqué]") : QString()));
    for (int i = 0; i < node->childCount(); ++i)
        dump(node->child(i), level + 1, out);
}

class HistoryCtl2Test : public ::testing::Test, public TestProgram
{
protected:
    // The callback given to TestProgram throws ProgramEnded, so a test that reaches it stops with
    // an exception instead of going on.
    HistoryCtl2Test()
        : TestProgram(
              testNow(), [] { throw ProgramEnded(); }, TempProgramFolder::WithDeliveredFiles)
    {
        app.settings.UsersFolder = folder.file("Users");
        QDir().mkpath(folder.file("Users/anne/html"));
        // Only these two copies exist. Any other name a line uses, such as c3.htm, tard.htm,
        // perdue.htm or absente.htm, is missing unless a test writes it.
        for (const char* copy : {"c1.htm", "c2.htm"})
            folder.write(QStringLiteral("Users/anne/html/") + copy, "<html></html>");
        // The user is installed directly in the session, not loaded from files. Its save path lies
        // in the temporary folder, which is where copies are looked up and where the marks and
        // deletions files are written.
        auto user = std::make_unique<User>(app.users);
        user->Name = QStringLiteral("anne");
        user->setSavePath(folder.file("Users/anne"));
        app.session.CurrentUser = std::move(user);
        app.session.CurrentUserName = QStringLiteral("anne");
    }

    Histo& histo() { return app.session.CurrentUser->Historique(); }

    // The lines, analysed or not yet, as a history read from its file.
    void load(const std::vector<HistoLine>& lines, bool analysed, const QString& marks = {})
    {
        Histo& h = histo();
        // The blocker keeps Histo quiet while the lines go in, so nothing sees them arrive one at
        // a time, as with a history read from its file.
        const QSignalBlocker quiet(h);
        for (const HistoLine& line : lines)
            h.AddRequete(line);
        // Marks list line identifiers, so "3\r\n" marks the third line added.
        h.ListeMarques = marks;
        // When a test does not analyse here, Init does it: NodeTextsOfEachKindInBothDisplays
        // expects Analyzed to be true after open in both cases.
        if (analysed)
            h.AnalyseHistoComplet();
    }

    HistoryCtl2& open(bool modeProf)
    {
        // Each call replaces the previous control, so every check works on freshly built views.
        ctl = std::make_unique<HistoryCtl2>(app.dialogs, app.settings, app.session);
        // ModeProf is set before Init so that Init builds the display it selects.
        ctl->setProperty("ModeProf", modeProf);
        ctl->Init();
        return *ctl;
    }

    QStringList tree() const
    {
        QStringList out;
        // The walk starts at the root item, whose text is "Sessions".
        dump(ctl->SessionsTree()->topLevelItem(0), 0, out);
        return out;
    }

    QTreeWidgetItem* node(const char* cle) const { return ctl->Node(QString::fromUtf8(cle)); }

    std::unique_ptr<HistoryCtl2> ctl;
};

} // namespace

TEST(HistoryCtl2Keys, AKeyIsReadBackToItsFourNumbers)
{
    const struct
    {
        const char* cle;
        NodeAddress adresse;
    } cases[] = {
        {"root", {0, 0, 0, 0}},
        {"sess3", {3, 0, 0, 0}},
        {"sess3rech2", {3, 2, 0, 0}},
        {"sess3rech2site1", {3, 2, 1, 0}},
        {"sess12rech10site11page40", {12, 10, 11, 40}},
    };
    // Parts that a key leaves out read as zero, and "root" reads as all zeros.
    for (const auto& c : cases)
        EXPECT_EQ(ParseNodeKey(QString::fromUtf8(c.cle)), c.adresse) << c.cle;
}

TEST_F(HistoryCtl2Test, NodeTextsOfEachKindInBothDisplays)
{
    // The lines are numbered 1 to 5 in this order, and /p is visited twice. The expected durations
    // fit a visit that lasts until the next line: for /p, 10:00:10 to 10:00:40 gives 30 s and
    // 10:00:40 to 10:01:00 gives 20 s, which makes 50 s.
    const std::vector<HistoLine> lines{O("10:00:00"), M("chat", "10:00:05", "c1.htm"),
                                       S("a.fr", "/p", "10:00:10"), S("a.fr", "/p", "10:00:40"),
                                       S("a.fr", "/q", "10:01:00", "c2.htm")};
    const QString session = QStringLiteral("  session :  5 mars 2026 - 10:00");
    const struct
    {
        bool modeProf;
        bool analysed; // built from the model, or by the signals of the analysis
        QStringList expected;
    } cases[] = {
        {false,
         true,
         {"Sessions", session, "    Google rech Simple - equ : chat - 1 - 1 copie",
          "      a.fr [marqué]", "        /p [marqué]", "        /q - 1 copie"}},
        {false,
         false,
         {"Sessions", session, "    Google rech Simple - equ : chat - 1 - 1 copie",
          "      a.fr [marqué]", "        /p [marqué]", "        /q - 1 copie"}},
        {true,
         true,
         {"Sessions", session, "    Google rech Simple - equ : chat - 1 - 1 copie durée : 5 s",
          "      a.fr durée : 50 s [marqué]", "        /p - 2 visites - durée : 50 s [marqué]",
          "        /q - 1 copie - durée : 0 s"}},
        {true,
         false,
         {"Sessions", session, "    Google rech Simple - equ : chat - 1 - 1 copie durée : 5 s",
          "      a.fr durée : 50 s [marqué]", "        /p - 2 visites - durée : 50 s [marqué]",
          "        /q - 1 copie - durée : 0 s"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "modeProf " << c.modeProf << " analysed " << c.analysed);
        histo().Clear();
        histo().Analyzed = false;
        // The mark "3\r\n" is the first /p visit, so the page /p and its site a.fr are coloured.
        load(lines, c.analysed, QStringLiteral("3\r\n"));
        open(c.modeProf);
        // Init analyses a history that load left unanalysed, and both ways give the same texts.
        EXPECT_TRUE(histo().Analyzed);
        EXPECT_EQ(tree().join(u'\n'), c.expected.join(u'\n'));
        // The same texts as keo-admin tree.
        EXPECT_EQ(tree(), sessionstreetext::TreeText(histo(), c.modeProf));

        ASSERT_TRUE(node("sess1rech1site1page2"));
        EXPECT_EQ(HistoryCtl2::NodeKey(node("sess1rech1site1page2")),
                  QStringLiteral("sess1rech1site1page2"));
        // Bold follows copies. The search has c1 and /q has c2, and a.fr holds /q, so all three
        // are bold. The session and /p are not.
        EXPECT_FALSE(node("sess1")->font(0).bold());
        EXPECT_TRUE(node("sess1rech1")->font(0).bold());
        EXPECT_TRUE(node("sess1rech1site1")->font(0).bold());
        EXPECT_FALSE(node("sess1rech1site1page1")->font(0).bold());
        EXPECT_TRUE(node("sess1rech1site1page2")->font(0).bold());
        EXPECT_TRUE(normal(node("sess1rech1")));
        EXPECT_TRUE(normal(node("sess1rech1site1page2")));
        // Collapsed to the last branch.
        EXPECT_TRUE(node("sess1")->isExpanded());
        EXPECT_TRUE(node("sess1rech1site1")->isExpanded());
    }
}

TEST_F(HistoryCtl2Test, EmptySessionsGoButTheLast)
{
    for (const bool analysed : {true, false}) {
        SCOPED_TRACE(analysed);
        histo().Clear();
        histo().Analyzed = false;
        // Sessions 2 (11:00) and 3 (12:00) hold no line. Only the last of them keeps a node.
        load({O("10:00:00"), S("a.fr", "/", "10:00:10"), O("11:00:00"), O("12:00:00")}, analysed);
        open(false);
        const QTreeWidgetItem* root = ctl->SessionsTree()->topLevelItem(0);
        ASSERT_EQ(root->childCount(), 2);
        EXPECT_EQ(HistoryCtl2::NodeKey(root->child(0)), QStringLiteral("sess1"));
        // Keys keep each session's number in the history, so the third session stays sess3 and no
        // node has the key sess2.
        EXPECT_EQ(HistoryCtl2::NodeKey(root->child(1)), QStringLiteral("sess3"));
        EXPECT_EQ(root->child(1)->text(0), QStringLiteral("session :  5 mars 2026 - 12:00"));
        EXPECT_EQ(node("sess2"), nullptr);
        // The last branch is the one open.
        EXPECT_FALSE(root->child(0)->isExpanded());
        EXPECT_TRUE(root->child(1)->isExpanded());
    }
}

TEST_F(HistoryCtl2Test, LinesAddedToAnAnalysedHistoryShowAtOnce)
{
    load({O("10:00:00"), S("a.fr", "/", "10:00:10")}, true);
    open(false);
    Histo& h = histo();

    // Each AddRequete on the analysed history reaches the open tree at once, without another Init.
    h.AddRequete(O("11:00:00"));
    ASSERT_TRUE(node("sess2"));
    EXPECT_EQ(node("sess2")->text(0), QStringLiteral("session :  5 mars 2026 - 11:00"));

    h.AddRequete(M("chat", "11:00:05"));
    ASSERT_TRUE(node("sess2rech1"));
    EXPECT_EQ(node("sess2rech1")->text(0), QStringLiteral("Google rech Simple - equ : chat - 1"));
    // A search without a copy is not bold.
    EXPECT_FALSE(node("sess2rech1")->font(0).bold());

    h.AddRequete(S("b.fr", "/x", "11:00:20"));
    ASSERT_TRUE(node("sess2rech1site1"));
    EXPECT_EQ(node("sess2rech1site1")->text(0), QStringLiteral("b.fr"));
    ASSERT_TRUE(node("sess2rech1site1page1"));
    EXPECT_EQ(node("sess2rech1site1page1")->text(0), QStringLiteral("/x"));

    h.AddRequete(S("b.fr", "/y", "11:00:30", "c2.htm"));
    ASSERT_TRUE(node("sess2rech1site1page2"));
    // A copy adds "- 1 copie" to the page's text and makes both the page and its site bold.
    EXPECT_EQ(node("sess2rech1site1page2")->text(0), QStringLiteral("/y - 1 copie"));
    EXPECT_TRUE(node("sess2rech1site1page2")->font(0).bold());
    EXPECT_TRUE(node("sess2rech1site1")->font(0).bold());

    // A second visit refreshes the page's node instead of adding one.
    h.AddRequete(S("b.fr", "/x", "11:00:40"));
    EXPECT_EQ(node("sess2rech1site1")->childCount(), 2);
    EXPECT_EQ(tree(), sessionstreetext::TreeText(h, false));
}

TEST_F(HistoryCtl2Test, LiveDurationsInTheAdministratorDisplay)
{
    load({O("10:00:00")}, true);
    open(true);
    Histo& h = histo();
    // Lines added one by one keep the durations of the earlier nodes up to date.
    for (const HistoLine& line : {M("chat", "10:00:05"), S("a.fr", "/p", "10:00:10"),
                                  S("a.fr", "/q", "10:00:40"), S("b.fr", "/", "10:01:00")})
        h.AddRequete(line);
    EXPECT_EQ(tree(), sessionstreetext::TreeText(h, true));
    // /p, visited at 10:00:10 and followed at 10:00:40, shows 30 s.
    EXPECT_EQ(node("sess1rech1site1page1")->text(0), QStringLiteral("/p - durée : 30 s"));
}

TEST_F(HistoryCtl2Test, MarkingColoursThePageAndItsSite)
{
    load({O("10:00:00"), S("a.fr", "/p", "10:00:10"), S("a.fr", "/q", "10:00:20")}, true);
    open(false);
    Histo& h = histo();
    // Sessions, searches, sites and pages are numbered from 1, as the node keys are.
    Session* session = h.SessionsColl.Item(1);
    Recherche* recherche = session->ItemSearch(1);
    Site* site = recherche->ItemSite(1);

    // BasculeMarquePage toggles the mark. The first call colours page 2 and its site, the second
    // restores both, and page 1 stays normal throughout.
    h.BasculeMarquePage(session, recherche, site, site->ItemPage(2));
    EXPECT_TRUE(marque(node("sess1rech1site1page2")));
    EXPECT_TRUE(marque(node("sess1rech1site1")));
    EXPECT_TRUE(normal(node("sess1rech1site1page1")));

    h.BasculeMarquePage(session, recherche, site, site->ItemPage(2));
    EXPECT_TRUE(normal(node("sess1rech1site1page2")));
    EXPECT_TRUE(normal(node("sess1rech1site1")));
}

namespace {

HistoLine Cadre(const QString& host, const QString& reste, const QString& heure,
                const QString& cadre)
{
    HistoLine line = S(host, reste, heure);
    // Only the frame changes. "main" shows as "Cadre : main" in the list and as "  : main" on the
    // simple tree's line.
    std::get<RequeteSite>(line).Cadre = QStringLiteral("vers cadre : ") + cadre;
    return line;
}

HistoLine Redirection(const QString& heure)
{
    HistoLine line = M(QStringLiteral("chat"), heure);
    // Autre adds "Redirection" at the end of the list line, while its line in the simple tree has
    // an empty text.
    std::get<RequeteMoteur>(line).Autre = QStringLiteral("Redirection");
    return line;
}

// Each node of the simple tree: indent, key (or "-"), line, text.
void dumpSimple(const QTreeWidgetItem* node, int level, QStringList& out)
{
    // A node without a key shows as "-", as the second page of a site does in the simple tree.
    const QString cle = HistoryCtl2::NodeKey(node);
    out.append(QString(2 * level, u' ') + (cle.isEmpty() ? QStringLiteral("-") : cle) + u' ' +
               QString::number(HistoryCtl2::NodeLine(node)) + QStringLiteral(" [") + node->text(0) +
               u']');
    for (int i = 0; i < node->childCount(); ++i)
        dumpSimple(node->child(i), level + 1, out);
}

QStringList simpleTree(const HistoryCtl2& ctl)
{
    QStringList out;
    dumpSimple(ctl.SimpleTree()->topLevelItem(0), 0, out);
    return out;
}

QStringList chrono(const HistoryCtl2& ctl)
{
    QStringList out;
    for (int i = 0; i < ctl.ChronologicalList()->count(); ++i)
        out.append(ctl.ChronologicalList()->item(i)->text());
    return out;
}

// The lines are numbered 1 to 8 in this order, which is the number shown after each key in
// kArbreSimple.
const std::vector<HistoLine> kLignes{
    O("10:00:00"),
    M("chat", "10:00:05"),
    S("a.fr", "/p", "10:00:10"),
    S("a.fr", "/q", "10:00:20"),
    Cadre("b.fr", "/", "10:00:30", "main"),
    Redirection("10:00:35"),
    O("11:00:00"),
    S("a.fr", "/x", "11:00:10"),
};

// The host is left blank when it repeats the previous line's host, as with /q after /p. A line in
// a frame shows "Cadre :" and its frame where other lines show "Appel".
const QStringList kChrono{
    "Session du 05/03/2026 10:00:00",       "Google\t Simple\t chat\t \t 1\t",
    "          a.fr\t   /p\t   Appel",      "              \t   /q\t   Appel",
    "          b.fr\t   \t   Cadre : main", "Google\t Simple\t chat\t \t 1\t Redirection",
    "Session du 05/03/2026 11:00:00",       "          a.fr\t   /x\t   Appel",
};

// The first page of a site shares the site's line, and later pages are keyless "." children. The
// redirection search becomes its own node rech2 with an empty text. In session 2, a site with no
// search before it gets rech0.
const QStringList kArbreSimple{
    "root 0 [Debut d'historique]",
    "  sess1 1 [Session du 05/03/2026 10:00:00]",
    "    sess1rech1 2 [Google Simple chat  1]",
    "      sess1rech1site1 3 [a.fr /p ]",
    "        - 4 [. /q ]",
    "      sess1rech1site2 5 [b.fr   : main]",
    "    sess1rech2 6 []",
    "  sess2 7 [Session du 05/03/2026 11:00:00]",
    "    sess2rech0site1 8 [a.fr /x ]",
};

} // namespace

TEST_F(HistoryCtl2Test, ModeSelectorInTheAdministratorDisplayOnly)
{
    load({O("10:00:00")}, true);
    for (const bool modeProf : {false, true}) {
        SCOPED_TRACE(modeProf);
        open(modeProf);
        QComboBox* mode = ctl->ModeSelector();
        // The selector always has the three modes and starts on the sessions view, but it is
        // visible only in the administrator display.
        ASSERT_EQ(mode->count(), 3);
        EXPECT_EQ(mode->itemText(0), QStringLiteral("Sessions"));
        EXPECT_EQ(mode->itemText(1), QStringLiteral("Arbre"));
        EXPECT_EQ(mode->itemText(2), QStringLiteral("Chrono"));
        EXPECT_EQ(mode->currentIndex(), 0);
        EXPECT_EQ(mode->isVisibleTo(ctl.get()), modeProf);
        EXPECT_TRUE(ctl->SessionsTree()->isVisibleTo(ctl.get()));
        EXPECT_FALSE(ctl->SimpleTree()->isVisibleTo(ctl.get()));
        EXPECT_FALSE(ctl->ChronologicalList()->isVisibleTo(ctl.get()));
    }
    const struct
    {
        int mode;
        bool sessions, arbre, chrono;
    } cases[] = {{1, false, true, false}, {2, false, false, true}, {0, true, false, false}};
    // Here ctl is the last control built, with ModeProf true. Each index shows exactly one of the
    // three views.
    for (const auto& c : cases) {
        ctl->ModeSelector()->setCurrentIndex(c.mode);
        EXPECT_EQ(ctl->SessionsTree()->isVisibleTo(ctl.get()), c.sessions) << c.mode;
        EXPECT_EQ(ctl->SimpleTree()->isVisibleTo(ctl.get()), c.arbre) << c.mode;
        EXPECT_EQ(ctl->ChronologicalList()->isVisibleTo(ctl.get()), c.chrono) << c.mode;
    }
}

TEST_F(HistoryCtl2Test, ChronoAndSimpleTreeFromTheLines)
{
    for (const bool analysed : {true, false}) {
        SCOPED_TRACE(analysed);
        histo().Clear();
        histo().Analyzed = false;
        load(kLignes, analysed);
        open(false);
        EXPECT_EQ(chrono(*ctl).join(u'\n'), kChrono.join(u'\n'));
        EXPECT_EQ(simpleTree(*ctl).join(u'\n'), kArbreSimple.join(u'\n'));
        // Collapsed to the last branch.
        EXPECT_FALSE(ctl->SimpleTree()->topLevelItem(0)->child(0)->isExpanded());
        EXPECT_TRUE(ctl->SimpleTree()->topLevelItem(0)->child(1)->isExpanded());
        // A second opening compares hosts from scratch again.
        open(false);
        EXPECT_EQ(chrono(*ctl), kChrono);
    }
}

TEST_F(HistoryCtl2Test, LinesAddedLiveExtendTheListAndTheSimpleTree)
{
    load({kLignes[0]}, true);
    open(false);
    // Adding the remaining lines one by one to an open control gives the same list and simple tree
    // as loading them all at once.
    for (std::size_t i = 1; i < kLignes.size(); ++i)
        histo().AddRequete(kLignes[i]);
    EXPECT_EQ(chrono(*ctl), kChrono);
    EXPECT_EQ(simpleTree(*ctl), kArbreSimple);
}

TEST_F(HistoryCtl2Test, AHistoryNotOpeningOnASessionKeepsEachNodeOnItsLine)
{
    // The history starts with a site line and has no session before it, so its key starts with
    // sess0. The site has no search before it, so it gets rech0, and the search that follows
    // becomes rech1.
    load({S("a.fr", "/p", "10:00:10"), M("chat", "10:00:20"), O("11:00:00")}, true);
    open(false);
    EXPECT_EQ(simpleTree(*ctl), QStringList({
                                    "root 0 [Debut d'historique]",
                                    "  sess0rech0site1 1 [a.fr /p ]",
                                    "  sess0rech1 2 [Google Simple chat  1]",
                                    "  sess1 3 [Session du 05/03/2026 11:00:00]",
                                }));
    // The list then starts directly with the site line, with no session heading.
    EXPECT_EQ(chrono(*ctl).first(), QStringLiteral("          a.fr\t   /p\t   Appel"));
}

namespace {

// What the control asks its host, in order.
struct Demandes
{
    // The three requests are logged in the order they are emitted, each with its argument.
    explicit Demandes(HistoryCtl2& ctl)
    {
        QObject::connect(&ctl, &HistoryCtl2::ReplayURL,
                         [this](const QString& a) { log << QStringLiteral("ReplayURL ") + a; });
        QObject::connect(&ctl, &HistoryCtl2::NavURLdistant,
                         [this](const QString& a) { log << QStringLiteral("NavURLdistant ") + a; });
        QObject::connect(&ctl, &HistoryCtl2::ErrorURL,
                         [this](int code) { log << QStringLiteral("ErrorURL %1").arg(code); });
    }
    // take hands over the log and leaves it empty for the next check.
    QStringList take() { return std::exchange(log, {}); }
    QStringList log;
};

QAction* entree(const HistoryCtl2& ctl, const char* texte)
{
    for (QAction* action : ctl.ContextMenu()->actions()) {
        if (action->text() == QString::fromUtf8(texte))
            return action;
    }
    return nullptr;
}

} // namespace

TEST_F(HistoryCtl2Test, ToolbarButtonsAndContextMenuEntries)
{
    load({O("10:00:00")}, true);
    for (const bool navLocale : {false, true}) {
        ctl = std::make_unique<HistoryCtl2>(app.dialogs, app.settings, app.session);
        // NavLocale is set before Init, which decides whether the copy button shows.
        ctl->setProperty("NavLocale", navLocale);
        ctl->Init();
        EXPECT_EQ(ctl->AffMarquesButton()->toolTip(),
                  QStringLiteral("Afficher les pages marquées"));
        EXPECT_EQ(ctl->AffCopieButton()->toolTip(),
                  QStringLiteral("Afficher la copie suivante quand elle existe"));
        // What the buttons show: their captions, not their keys.
        QToolBar* barre = ctl->Toolbar();
        // A caption counts only when the tool button shows text, not just an icon.
        auto legende = [barre](QAction* action) {
            auto* bouton = qobject_cast<QToolButton*>(barre->widgetForAction(action));
            return bouton && bouton->toolButtonStyle() != Qt::ToolButtonIconOnly ? bouton->text()
                                                                                 : QString();
        };
        EXPECT_EQ(legende(ctl->AffMarquesButton()), QStringLiteral("Pages marquées"));
        EXPECT_EQ(legende(ctl->AffCopieButton()), QStringLiteral("Copie suivante"));
        EXPECT_EQ(ctl->AffMarquesButton()->objectName(), QStringLiteral("AffMarques"));
        EXPECT_EQ(ctl->AffCopieButton()->objectName(), QStringLiteral("AffCopie"));
        EXPECT_TRUE(ctl->AffMarquesButton()->isVisible());
        // The button that cycles copies is visible only with NavLocale.
        EXPECT_EQ(ctl->AffCopieButton()->isVisible(), navLocale);
    }
    QStringList entrees;
    // ctl is the control built last, with NavLocale true, yet the local-document entry is still
    // hidden.
    for (QAction* action : ctl->ContextMenu()->actions())
        entrees << action->text() + (action->isVisible() ? QString() : QStringLiteral(" (caché)"));
    EXPECT_EQ(entrees,
              QStringList({"Afficher le document local (caché)", "Afficher le document distant",
                           "Marquer/Démarquer", "Supprimer"}));
}

TEST_F(HistoryCtl2Test, APageWithThreeCopiesCyclesWithAffCopie)
{
    folder.write(QStringLiteral("Users/anne/html/c3.htm"), "<html></html>");
    // /p is visited three times, with c1, c2 and c3; /q has c3 and the search has c2.
    load({O("10:00:00"), M("chat", "10:00:05", "c2.htm"), S("a.fr", "/p", "10:00:10", "c1.htm"),
          S("a.fr", "/p", "10:00:20", "c2.htm"), S("a.fr", "/p", "10:00:30", "c3.htm"),
          S("a.fr", "/q", "10:00:40", "c3.htm")},
         true);
    ctl = std::make_unique<HistoryCtl2>(app.dialogs, app.settings, app.session);
    ctl->setProperty("NavLocale", true);
    ctl->Init();
    Demandes demandes(*ctl);
    const QString html = folder.file("Users/anne") + QStringLiteral("/html/");
    const auto replay = [&](const char* copie) {
        return QStringList({QStringLiteral("ReplayURL ") + html + QString::fromUtf8(copie)});
    };

    // With NavLocale, a left click on a page replays its first copy.
    ctl->ClickSessionsTree(node("sess1rech1site1page1"), Qt::LeftButton);
    EXPECT_EQ(demandes.take(), replay("c1.htm"));
    // AffCopie steps through the page's copies in visit order and wraps around after the third.
    for (const char* copie : {"c2.htm", "c3.htm", "c1.htm", "c2.htm"}) {
        ctl->AffCopieButton()->trigger();
        EXPECT_EQ(demandes.take(), replay(copie));
    }
    // A page of one copy shows it and leaves nothing to cycle.
    ctl->ClickSessionsTree(node("sess1rech1site1page2"), Qt::LeftButton);
    EXPECT_EQ(demandes.take(), replay("c3.htm"));
    // Called directly on a page with one copy, AffCopie emits nothing.
    ctl->AffCopie();
    EXPECT_TRUE(demandes.take().isEmpty());
    // A site shows the last copy of its first page, a search its own copy.
    ctl->ClickSessionsTree(node("sess1rech1site1"), Qt::LeftButton);
    EXPECT_EQ(demandes.take(), replay("c3.htm"));
    ctl->ClickSessionsTree(node("sess1rech1"), Qt::LeftButton);
    EXPECT_EQ(demandes.take(), replay("c2.htm"));
    ctl->ClickSessionsTree(node("sess1"), Qt::LeftButton);
    EXPECT_TRUE(demandes.take().isEmpty());
}

TEST_F(HistoryCtl2Test, WithoutNavLocaleALeftClickNeverReplaysACopyButTheMenuDoes)
{
    load({O("10:00:00"), M("chat", "10:00:05", "c2.htm"), S("a.fr", "/p", "10:00:10", "c1.htm"),
          S("a.fr", "/q", "10:00:20"), O("11:00:00"), S("b.fr", "/r", "11:00:10", "c1.htm")},
         true);
    // open leaves NavLocale false.
    open(false);
    Demandes demandes(*ctl);
    for (const char* cle : {"sess1rech1", "sess1rech1site1", "sess1rech1site1page1"}) {
        ctl->ClickSessionsTree(node(cle), Qt::LeftButton);
        EXPECT_TRUE(demandes.take().isEmpty()) << cle;
    }

    // Only pages, sites and engine searches open the menu. Marquer is enabled for pages only, and
    // Supprimer for pages and sites. Session 2 starts on b.fr without a search, so sess2rech1 is a
    // direct consultation and gets no menu.
    const struct
    {
        const char* cle;
        bool menu;
        const char* adresse;
        bool marquer, supprimer;
    } cases[] = {
        {"sess1rech1site1page2", true, "http://a.fr/q", true, true},
        {"sess1rech1site1", true, "http://a.fr/p", false, true},
        {"sess1rech1", true, "https://www.google.fr/search?q=chat", false, false},
        {"sess2rech1", false, "", false, false}, // Consultation directe
        {"sess2", false, "", false, false},
        {"root", false, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cle);
        // The menu is hidden first, so its visibility reflects this case's click only.
        ctl->ContextMenu()->hide();
        ASSERT_TRUE(node(c.cle));
        ctl->ClickSessionsTree(node(c.cle), Qt::RightButton);
        EXPECT_EQ(ctl->ContextMenu()->isVisible(), c.menu);
        if (!c.menu)
            continue;
        EXPECT_EQ(entree(*ctl, "Marquer/Démarquer")->isEnabled(), c.marquer);
        EXPECT_EQ(entree(*ctl, "Supprimer")->isEnabled(), c.supprimer);
        // Each trigger asks for the same address twice: ReplayURL first, then NavURLdistant. A
        // site uses its first page's address and a search uses its own URL.
        entree(*ctl, "Afficher le document distant")->trigger();
        const QString adresse = QString::fromUtf8(c.adresse);
        EXPECT_EQ(demandes.take(), QStringList({QStringLiteral("ReplayURL ") + adresse,
                                                QStringLiteral("NavURLdistant ") + adresse}));
    }
    ctl->ContextMenu()->hide();
}

TEST_F(HistoryCtl2Test, MarkingFromTheMenuColoursAndWritesTheMarksFile)
{
    load({O("10:00:00"), S("a.fr", "/p", "10:00:10"), S("a.fr", "/q", "10:00:20"),
          S("a.fr", "/q", "10:00:30")},
         true);
    open(false);
    // The marks file sits in the user's folder.
    const QString fichier = QStringLiteral("Users/anne/anne_Histo_M.txt");

    ctl->ClickSessionsTree(node("sess1rech1site1page2"), Qt::RightButton);
    entree(*ctl, "Marquer/Démarquer")->trigger();
    EXPECT_TRUE(marque(node("sess1rech1site1page2")));
    EXPECT_TRUE(marque(node("sess1rech1site1")));
    EXPECT_TRUE(normal(node("sess1rech1site1page1")));
    // The lines are O1, /p2, /q3 and /q4. Marking /q writes both of its lines, 4 then 3, quoted,
    // with CRLF line ends.
    EXPECT_EQ(folder.read(fichier), QByteArray("\"4\r\n3\r\n\"\r\n"));

    ctl->ClickSessionsTree(node("sess1rech1site1page2"), Qt::RightButton);
    entree(*ctl, "Marquer/Démarquer")->trigger();
    EXPECT_TRUE(normal(node("sess1rech1site1page2")));
    EXPECT_TRUE(normal(node("sess1rech1site1")));
    // Unmarking the last marked page leaves an empty quoted list.
    EXPECT_EQ(folder.read(fichier), QByteArray("\"\"\r\n"));
    ctl->ContextMenu()->hide();
}

TEST_F(HistoryCtl2Test, AffMarquesOpensExactlyTheMarkedSites)
{
    load({O("10:00:00"), M("chat", "10:00:05"), S("a.fr", "/p", "10:00:10"),
          S("b.fr", "/", "10:00:20"), O("11:00:00"), M("chien", "11:00:05"),
          S("c.fr", "/", "11:00:10")},
         true, QStringLiteral("3\r\n"));
    open(false);
    // The mark "3\r\n" is a.fr /p in session 1. AffMarques expands exactly the branch that leads
    // to it, and closes even session 2, which was open as the last branch.
    ctl->AffMarques();
    const struct
    {
        const char* cle;
        bool ouvert;
    } cases[] = {
        {"sess1", true},
        {"sess1rech1", true},
        {"sess1rech1site1", true},
        {"sess1rech1site2", false},
        {"sess2", false},
        {"sess2rech1", false},
        {"sess2rech1site1", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(node(c.cle)->isExpanded(), c.ouvert) << c.cle;
}

TEST_F(HistoryCtl2Test, DeletingTheOnlyPageOfADirectConsultationRemovesTheSearch)
{
    // The lines are O1, /p2, M3 and b4. /p comes before any engine search, so it forms the
    // direct-consultation search rech1, and the Google search becomes rech2.
    load({O("10:00:00"), S("a.fr", "/p", "10:00:10"), M("chat", "10:00:20"),
          S("b.fr", "/", "10:00:30")},
         true);
    open(false);
    ASSERT_EQ(node("sess1rech1")->text(0), QStringLiteral("Consultation directe"));
    // The queued Yes answers the confirmation that Supprimer asks for.
    dialogs.queueAnswer(DialogAnswer::Yes);
    ctl->ClickSessionsTree(node("sess1rech1site1page1"), Qt::RightButton);
    entree(*ctl, "Supprimer")->trigger();
    ctl->ContextMenu()->hide();

    ASSERT_EQ(dialogs.messages().size(), 1);
    const MessageBox box = dialogs.messages().first();
    EXPECT_EQ(box.title, QStringLiteral("Supprimer"));
    EXPECT_EQ(box.text, QStringLiteral("Supprimer la page /p ?"));
    EXPECT_EQ(box.icon, DialogIcon::Question);
    EXPECT_EQ(box.buttons, DialogButtons::YesNoCancel);
    EXPECT_EQ(box.defaultAnswer, DialogAnswer::No) << "Enter keeps the page";

    // A direct consultation left with no page disappears. The Google search keeps its key rech2.
    EXPECT_EQ(node("sess1rech1"), nullptr);
    EXPECT_EQ(node("sess1rech1site1page1"), nullptr);
    ASSERT_TRUE(node("sess1rech2site1"));
    Site* site = histo().SessionsColl.Item(1)->ItemSearch(1)->ItemSite(1);
    EXPECT_TRUE(site->Suppr);
    EXPECT_TRUE(site->ItemPage(1)->Suppr);
    EXPECT_EQ(histo().ListeSuppressions, QStringLiteral("2\r\n"));
    EXPECT_EQ(folder.read(QStringLiteral("Users/anne/anne_Histo_S.txt")),
              QByteArray("\"2\r\n\"\r\n"));

    // Reopened from the deletions file, the page stays away.
    histo().ListeSuppressions.clear();
    // The deletions list is read back from its file, and Analyzed is cleared so that open analyses
    // again and leaves a.fr out.
    histo().ReadListDel(folder.file("Users/anne/anne_Histo_S.txt"));
    histo().Analyzed = false;
    open(false);
    EXPECT_EQ(tree(),
              QStringList({"Sessions", "  session :  5 mars 2026 - 10:00",
                           "    Google rech Simple - equ : chat - 1", "      b.fr", "        /"}));
}

TEST_F(HistoryCtl2Test, DeletingAPageOrASite)
{
    // The lines are O1, M2, /p3, /q4, /p5 and b6.
    load({O("10:00:00"), M("chat", "10:00:05"), S("a.fr", "/p", "10:00:10"),
          S("a.fr", "/q", "10:00:20"), S("a.fr", "/p", "10:00:30"), S("b.fr", "/", "10:00:40")},
         true);
    open(false);
    Site* a = histo().SessionsColl.Item(1)->ItemSearch(1)->ItemSite(1);

    // A page among others: only its node goes.
    dialogs.queueAnswer(DialogAnswer::Yes);
    ctl->ClickSessionsTree(node("sess1rech1site1page2"), Qt::RightButton);
    entree(*ctl, "Supprimer")->trigger();
    EXPECT_EQ(dialogs.messages().last().text, QStringLiteral("Supprimer la page /q ?"));
    EXPECT_EQ(node("sess1rech1site1page2"), nullptr);
    ASSERT_TRUE(node("sess1rech1site1"));
    EXPECT_TRUE(a->ItemPage(2)->Suppr);
    EXPECT_FALSE(a->Suppr);
    EXPECT_EQ(histo().ListeSuppressions, QStringLiteral("4\r\n"));

    // A site of an engine search: its node goes, the search stays; every line of its pages.
    dialogs.queueAnswer(DialogAnswer::Yes);
    ctl->ClickSessionsTree(node("sess1rech1site1"), Qt::RightButton);
    entree(*ctl, "Supprimer")->trigger();
    EXPECT_EQ(dialogs.messages().last().text, QStringLiteral("Supprimer le site a.fr ?"));
    EXPECT_EQ(node("sess1rech1site1"), nullptr);
    EXPECT_EQ(node("sess1rech1site1page1"), nullptr);
    ASSERT_TRUE(node("sess1rech1"));
    EXPECT_EQ(node("sess1rech1")->childCount(), 1);
    EXPECT_TRUE(a->Suppr);
    EXPECT_TRUE(a->ItemPage(1)->Suppr);
    // Deleting the site adds both /p lines, 3 and 5, to the existing 4. They are compared as a
    // set, so their order is not checked.
    const QStringList idents = listes::Identifiers(histo().ListeSuppressions);
    EXPECT_EQ(QSet<QString>(idents.begin(), idents.end()), QSet<QString>({"3", "4", "5"}));

    // The last site of an engine search leaves the search node in place.
    dialogs.queueAnswer(DialogAnswer::Yes);
    // Deleting b.fr's only page removes the site's node. Unlike a direct consultation, the engine
    // search stays, with no children.
    ctl->ClickSessionsTree(node("sess1rech1site2page1"), Qt::RightButton);
    entree(*ctl, "Supprimer")->trigger();
    ctl->ContextMenu()->hide();
    EXPECT_EQ(node("sess1rech1site2"), nullptr);
    ASSERT_TRUE(node("sess1rech1"));
    EXPECT_EQ(node("sess1rech1")->childCount(), 0);
}

TEST_F(HistoryCtl2Test, NoAndCancelChangeNothing)
{
    load({O("10:00:00"), S("a.fr", "/p", "10:00:10"), S("a.fr", "/q", "10:00:20")}, true);
    open(false);
    const QStringList avant = tree();
    // No and Cancel are each tried on a page and on a site, which makes four confirmations. None
    // of them changes the tree or the model, or writes the deletions file.
    for (const DialogAnswer reponse : {DialogAnswer::No, DialogAnswer::Cancel}) {
        for (const char* cle : {"sess1rech1site1page1", "sess1rech1site1"}) {
            SCOPED_TRACE(cle);
            dialogs.queueAnswer(reponse);
            ctl->ClickSessionsTree(node(cle), Qt::RightButton);
            entree(*ctl, "Supprimer")->trigger();
            EXPECT_EQ(tree(), avant);
        }
    }
    ctl->ContextMenu()->hide();
    EXPECT_EQ(dialogs.messages().size(), 4);
    Site* site = histo().SessionsColl.Item(1)->ItemSearch(1)->ItemSite(1);
    EXPECT_FALSE(site->Suppr);
    EXPECT_FALSE(site->ItemPage(1)->Suppr);
    EXPECT_TRUE(histo().ListeSuppressions.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.file("Users/anne/anne_Histo_S.txt")));
}

TEST_F(HistoryCtl2Test, AClickInTheSimpleTreeReplaysTheCopyOrTheAddress)
{
    load({O("10:00:00"), M("chat", "10:00:05", "c2.htm"), S("a.fr", "/p", "10:00:10", "c1.htm"),
          S("a.fr", "/q", "10:00:20"), S("a.fr", "/r", "10:00:30", "absente.htm")},
         true);
    const QString html = folder.file("Users/anne") + QStringLiteral("/html/");
    const QString copie1 = QStringLiteral("ReplayURL ") + html + QStringLiteral("c1.htm");
    const QString copie2 = QStringLiteral("ReplayURL ") + html + QStringLiteral("c2.htm");
    const QString erreur = QStringLiteral("ErrorURL 0");
    // ReloadPage alone gives addresses. CachedURL, with or without ReloadPage, gives copies. A
    // line with no copy (/q) or a missing one (absente.htm) gives ErrorURL 0.
    const struct
    {
        bool reloadPage, cachedURL;
        bool adresse; // the address, otherwise the local copy
    } reglages[] = {
        {false, false, false}, {true, false, true}, {true, true, false}, {false, true, false}};
    for (const auto& r : reglages) {
        SCOPED_TRACE(testing::Message()
                     << "ReloadPage " << r.reloadPage << " CachedURL " << r.cachedURL);
        app.settings.ReloadPage = r.reloadPage;
        ctl = std::make_unique<HistoryCtl2>(app.dialogs, app.settings, app.session);
        ctl->setProperty("CachedURL", r.cachedURL); // NavLocale stays false
        ctl->Init();
        Demandes demandes(*ctl);
        // Entries are read at line minus 1. The first entry, for the session line, is empty: the
        // session asks for nothing.
        const QStringList attendu =
            r.adresse ? QStringList({"", "ReplayURL https://www.google.fr/search?q=chat",
                                     "ReplayURL http://a.fr/p", "ReplayURL http://a.fr/q",
                                     "ReplayURL http://a.fr/r"})
                      : QStringList({"", copie2, copie1, erreur, erreur});
        QTreeWidgetItemIterator it(ctl->SimpleTree());
        ASSERT_EQ(HistoryCtl2::NodeLine(*it), 0);
        ctl->ClickSimpleTree(*it); // the root
        EXPECT_TRUE(demandes.take().isEmpty());
        // The iterator visits every node below the root in tree order, and each node's own line
        // number picks its expected request.
        for (++it; *it; ++it) {
            const int ligne = HistoryCtl2::NodeLine(*it);
            ctl->ClickSimpleTree(*it);
            EXPECT_EQ(demandes.take().join(u'|'), attendu.at(ligne - 1)) << ligne;
        }
    }
}

TEST_F(HistoryCtl2Test, AClickInTheListShowsTheLineCopyWithNavLocaleOnly)
{
    load({O("10:00:00"), M("chat", "10:00:05", "c2.htm"), S("a.fr", "/p", "10:00:10", "c1.htm"),
          S("a.fr", "/q", "10:00:20")},
         true);
    const QString html = folder.file("Users/anne") + QStringLiteral("/html/");
    for (const bool navLocale : {false, true}) {
        SCOPED_TRACE(navLocale);
        ctl = std::make_unique<HistoryCtl2>(app.dialogs, app.settings, app.session);
        ctl->setProperty("NavLocale", navLocale);
        ctl->Init();
        Demandes demandes(*ctl);
        QStringList vu;
        for (int ligne = 0; ligne < ctl->ChronologicalList()->count(); ++ligne) {
            // Each line gets a left click and then a right click, and their joined log is
            // compared. With NavLocale only the search (c2) and /p (c1) ask; the session and /q
            // ask for nothing.
            ctl->ClickChronologicalList(ligne, Qt::LeftButton);
            ctl->ClickChronologicalList(ligne, Qt::RightButton);
            vu << demandes.take().join(u'|');
        }
        EXPECT_EQ(vu, navLocale ? QStringList({"", "ReplayURL " + html + "c2.htm",
                                               "ReplayURL " + html + "c1.htm", ""})
                                : QStringList({"", "", "", ""}));
    }
}

TEST_F(HistoryCtl2Test, AfficheCopieLocaleDansArbreSessionsFindsAndSelectsACopy)
{
    folder.write(QStringLiteral("Users/anne/html/c3.htm"), "<html></html>");
    load({O("10:00:00"), M("chat", "10:00:05", "c2.htm"), S("a.fr", "/p", "10:00:10", "c1.htm"),
          S("a.fr", "/p", "10:00:20", "c3.htm"), O("11:00:00"), S("b.fr", "/", "11:00:10")},
         true);
    open(false);
    Demandes demandes(*ctl);
    const QString html = folder.file("Users/anne") + QStringLiteral("/html/");
    const struct
    {
        const char* nom;
        // A name is looked up exactly among every copy, including a page's earlier ones. "C2.htm"
        // differs in case and is not found, and an empty name finds nothing.
        const char* cle; // nullptr when nothing owns it
    } cases[] = {
        {"c3.htm", "sess1rech1site1page1"}, {"c1.htm", "sess1rech1site1page1"},
        {"c2.htm", "sess1rech1"},           {"C2.htm", nullptr},
        {"absente.htm", nullptr},           {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nom);
        // The current item is cleared before each case, so a match must select its node itself.
        ctl->SessionsTree()->setCurrentItem(nullptr);
        const QString nom = QString::fromUtf8(c.nom);
        EXPECT_EQ(ctl->AfficheCopieLocaleDansArbreSessions(nom), c.cle != nullptr);
        if (c.cle) {
            EXPECT_EQ(ctl->SessionsTree()->currentItem(), node(c.cle));
            EXPECT_EQ(demandes.take(), QStringList({"ReplayURL " + html + nom}));
        } else {
            EXPECT_TRUE(demandes.take().isEmpty());
        }
    }
}

TEST_F(HistoryCtl2Test, CloseCtlLooksUpTheCopiesOfTheLastSessionAgain)
{
    load({O("10:00:00"), S("a.fr", "/p", "10:00:10", "tard.htm")}, true);
    open(false);
    EXPECT_EQ(node("sess1rech1site1page1")->text(0), QStringLiteral("/p"));
    // The copy is saved once the page has loaded, after its line.
    folder.write(QStringLiteral("Users/anne/html/tard.htm"), "<html></html>");
    // CloseCtl looks for the last session's copies again and finds tard.htm, which was written
    // after the control opened.
    ctl->CloseCtl();
    EXPECT_EQ(node("sess1rech1site1page1")->text(0), QStringLiteral("/p - 1 copie"));
    EXPECT_TRUE(node("sess1rech1site1page1")->font(0).bold());
}

TEST_F(HistoryCtl2Test, AViewerOpenedAfterACopyWasWrittenReplaysIt)
{
    load({O("10:00:00"), S("a.fr", "/p", "10:00:10", "tard.htm")}, true);
    // Saved once the page had loaded, after its line: then the note-taking window opens.
    folder.write(QStringLiteral("Users/anne/html/tard.htm"), "<html></html>");
    // This copy exists before Init, so it is found without CloseCtl, for the page and for its
    // site.
    ctl = std::make_unique<HistoryCtl2>(app.dialogs, app.settings, app.session);
    ctl->setProperty("NavLocale", true);
    ctl->Init();
    Demandes demandes(*ctl);
    const QStringList replay(
        {QStringLiteral("ReplayURL ") + folder.file("Users/anne/html/tard.htm")});
    ctl->ClickSessionsTree(node("sess1rech1site1page1"), Qt::LeftButton);
    EXPECT_EQ(demandes.take(), replay);
    ctl->ClickSessionsTree(node("sess1rech1site1"), Qt::LeftButton);
    EXPECT_EQ(demandes.take(), replay);
}

TEST_F(HistoryCtl2Test, MouseClicksReachEachView)
{
    load({O("10:00:00"), S("a.fr", "/p", "10:00:10", "c1.htm")}, true);
    ctl = std::make_unique<HistoryCtl2>(app.dialogs, app.settings, app.session);
    ctl->setProperty("NavLocale", true);
    ctl->setProperty("ModeProf", true);
    ctl->Init();
    // The control is given a size and shown, so the items have rectangles that real clicks can
    // hit.
    ctl->resize(400, 400);
    ctl->show();
    Demandes demandes(*ctl);
    const QString copie =
        QStringLiteral("ReplayURL ") + folder.file("Users/anne") + QStringLiteral("/html/c1.htm");

    const auto clic = [](QAbstractItemView* vue, const QModelIndex& index) {
        vue->scrollTo(index);
        QTest::mouseClick(vue->viewport(), Qt::LeftButton, {}, vue->visualRect(index).center());
    };
    clic(ctl->SessionsTree(), ctl->SessionsTree()->indexFromItem(node("sess1rech1site1page1")));
    EXPECT_EQ(demandes.take(), QStringList({copie}));

    ctl->ModeSelector()->setCurrentIndex(1);
    QTreeWidgetItem* ligne2 = ctl->SimpleTree()->topLevelItem(0)->child(0)->child(0);
    ASSERT_EQ(HistoryCtl2::NodeLine(ligne2), 2);
    clic(ctl->SimpleTree(), ctl->SimpleTree()->indexFromItem(ligne2));
    EXPECT_EQ(demandes.take(), QStringList({copie}));

    ctl->ModeSelector()->setCurrentIndex(2);
    // Row 1 of the list is the /p line; row 0 is the session.
    clic(ctl->ChronologicalList(), ctl->ChronologicalList()->model()->index(1, 0));
    EXPECT_EQ(demandes.take(), QStringList({copie}));

    // The other button opens the context menu.
    QTreeWidget* arbre = ctl->SessionsTree();
    ctl->ModeSelector()->setCurrentIndex(0);
    const QPoint ici = arbre->visualItemRect(node("sess1rech1site1page1")).center();
    // A context-menu event at the item's centre, with the matching global position, opens the menu
    // just as the right button does.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, ici, arbre->viewport()->mapToGlobal(ici));
    QCoreApplication::sendEvent(arbre->viewport(), &menu);
    EXPECT_TRUE(ctl->ContextMenu()->isVisible());
    ctl->ContextMenu()->hide();
}

TEST_F(HistoryCtl2Test, AnElementWhoseCopiesAreNotOnTheDiskSaysSoInsteadOfShowingNothing)
{
    // perdue.htm was never written; a page without a name has no copy to miss.
    load({O("10:00:00"), M("chat", "10:00:05", "perdue.htm"),
          S("a.fr", "/p", "10:00:10", "perdue.htm"), S("a.fr", "/q", "10:00:20", "c1.htm"),
          S("b.fr", "/r", "10:00:30")},
         true);
    open(false);
    // NavLocale is set after Init, yet the clicks below still follow it.
    ctl->setProperty("NavLocale", true);
    QStringList said;
    QObject::connect(ctl.get(), &HistoryCtl2::CopyUnavailable,
                     [&said] { said << QStringLiteral("CopyUnavailable"); });
    Demandes demandes(*ctl);
    const QString unavailable = QStringLiteral("copie indisponible");
    // The search and site a.fr point to perdue.htm (the site through its first page, /p), /q has
    // c1, and b.fr's /r names no copy. CopyUnavailable is emitted only for a named copy that is
    // missing, and page nodes say so in their tooltip.
    const struct
    {
        const char* cle;
        bool indisponible;
    } cases[] = {{"sess1rech1", true},
                 {"sess1rech1site1", true},
                 {"sess1rech1site1page1", true},
                 {"sess1rech1site1page2", false},
                 {"sess1rech1site2page1", false}};
    for (const auto& c : cases) {
        ctl->ClickSessionsTree(node(c.cle), Qt::LeftButton);
        EXPECT_EQ(said.size(), c.indisponible ? 1 : 0) << c.cle;
        said.clear();
        if (QString::fromUtf8(c.cle).contains(QStringLiteral("page")))
            EXPECT_EQ(node(c.cle)->toolTip(0), c.indisponible ? unavailable : QString()) << c.cle;
    }
    // Of all these clicks, only /q replays a copy.
    EXPECT_EQ(demandes.take(),
              QStringList{QStringLiteral("ReplayURL ") + folder.file("Users/anne") +
                          QStringLiteral("/html/c1.htm")});
    // The list's line of a copy never written says so too.
    ctl->ClickChronologicalList(2, Qt::LeftButton);
    EXPECT_EQ(said, QStringList{QStringLiteral("CopyUnavailable")});
}
