/*
 * Tests TraceRecorder::ProcessTrace writing to a user's trace file in a temporary program folder,
 * then loading that file back into TraceEvents. OpenUser sets up the user alice with a two-line
 * header in alice.csv, a current trace and a fixed clock advanced one second per processed event,
 * so each line gets a distinct time. Processing leaves an event out in administrator mode, without
 * a user or trace, when the trace mode drops its code, as a repeated title of one window slot, or
 * when its content holds an advertising pattern. Each kept event is appended to the file and to
 * the in-memory trace, which emits TraceEventAdded. Load tests read damaged fixtures and check
 * TraceEvents as a keyed, 1-based collection.
 */
#include "ScriptedDialogs.h"
#include "TempProgramFolder.h"
#include "TestProgram.h"
#include "core/base/Clock.h"
#include "core/base/KeoError.h"
#include "core/capture/AdvertisingFilter.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceEvents.h"
#include "core/capture/TraceRecorder.h"
#include "core/shell/ProgramServices.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace keo;
using keo::test::ansi;
using keo::test::ProgramEnded;
using keo::test::ScriptedDialogs;
using keo::test::TempProgramFolder;

namespace keo {
// gtest finds PrintTo by argument-dependent lookup, so it sits in the namespace of TraceEvent.
static void PrintTo(const TraceEvent& e, std::ostream* os)
{
    *os << '[' << e.Jour.toStdString() << ' ' << e.Heure.toStdString() << ' ' << e.CodeAction << ' '
        << e.NumFen << ' ' << e.Contenu.toStdString() << ']';
}
} // namespace keo

namespace {

// Every trace file starts with these two header lines, which loading skips before the first event.
const QByteArray kHeader = "version 4.3\r\nalice\r\n";
// Origin and frame with both separators, so appending an address gives a complete DNav content.
const QString kNav = QStringLiteral("origine : page courante;vers cadre : - ;");

// The open user alice, her trace file holding its two header lines, and a current trace.
struct OpenUser
{
    // The end-of-program callback throws ProgramEnded, so a test that ends the program stops
    // instead of exiting. PubFolder points at the sandbox, so readPub's pub.txt is found, and the
    // save path puts the trace file at Users/alice/alice.csv. The connect follows newTrace so the
    // handler is attached to the trace just created.
    explicit OpenUser(Dialogs& voice, const QString& traceMode = QStringLiteral("Complet"))
        : app(sandbox.path(), voice, clock, [] { throw ProgramEnded(); })
    {
        sandbox.write(QStringLiteral("Users/alice/alice.csv"), kHeader);
        app.settings.TraceMode = traceMode;
        app.settings.PubFolder = sandbox.path();
        app.session.CurrentUserName = QStringLiteral("alice");
        app.session.CurrentUser = std::make_unique<User>(app.users);
        app.session.CurrentUser->Name = QStringLiteral("alice");
        app.session.CurrentUser->setSavePath(sandbox.file(QStringLiteral("Users/alice")));
        app.session.Recorder().newTrace();
        QObject::connect(app.session.Recorder().trace(), &TraceEvents::TraceEventAdded,
                         [this](const TraceEvent& e) { added.append(e); });
    }

    // The event is stamped before the clock moves, so consecutive calls give 09:07:03, 09:07:04
    // and so on. The result is what ProcessTrace returned, true when the event was written.
    bool process(int code, qint16 window, const QString& content = QString())
    {
        TraceEvent e = CreateEventTrace(app.errors, app.clock, code, window, content);
        clock.advanceSeconds(1);
        return app.session.Recorder().ProcessTrace(e);
    }

    QByteArray trace() const { return sandbox.read(QStringLiteral("Users/alice/alice.csv")); }

    // "code@window" of each event line.
    QStringList written() const
    {
        QStringList lines = QString::fromLatin1(trace()).split(QStringLiteral("\r\n"));
        lines = lines.mid(2);
        lines.removeAll(QString());
        QStringList out;
        for (const QString& line : lines)
            out.append(line.section(u',', 2, 2) + u'@' + line.section(u',', 4, 4));
        return out;
    }

    void readPub(const QByteArray& text)
    {
        // Read_Pub loads the patterns from PubFolder, so later ProcessTrace calls leave matching
        // events out.
        sandbox.write(QStringLiteral("pub.txt"), text);
        app.pub.Read_Pub(app.errors, app.dialogs, app.settings.PubFolder);
    }

    // Members are built in declaration order, and app's constructor takes sandbox.path() and
    // clock, so both must stay declared before app.
    TempProgramFolder sandbox;
    FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3))};
    ProgramServices app;
    // Every event the recorder adds to its trace, in order, as emitted by TraceEventAdded.
    QList<TraceEvent> added;
};

class ProcessTraceTest : public ::testing::Test
{
protected:
    ScriptedDialogs dialogs;
    OpenUser user{dialogs};
};

// Every box comes back with Retry after its repair has run once.
class RepairingDialogs final : public Dialogs
{
public:
    // Runs once inside the first shown box, then is cleared so later boxes only record themselves.
    std::function<void()> repair;
    // Every box shown, so a test can check how many appeared and their titles.
    QList<MessageBox> shown;
    void beep() override {}

protected:
    // Always answering Retry makes the caller repeat the failed step after the repair has run.
    DialogAnswer showMessage(const MessageBox& box) override
    {
        shown.append(box);
        if (repair) {
            repair();
            repair = nullptr;
        }
        return DialogAnswer::Retry;
    }
    QString askInput(const InputBox&) override { return QString(); }
};

} // namespace

TEST_F(ProcessTraceTest, AVisitAppendsItsLinesByteForByte)
{
    // Each call's time advances one second, which is why the expected lines run from 09:07:03 to
    // 09:07:12.
    EXPECT_TRUE(user.process(1, 0));
    EXPECT_TRUE(user.process(3, 0));
    EXPECT_TRUE(user.process(30, 1));
    EXPECT_TRUE(user.process(10, 1, kNav + QStringLiteral("https://fr.wikipedia.org/wiki/Paris")));
    EXPECT_TRUE(user.process(11, 1));
    EXPECT_TRUE(user.process(12, 1));
    EXPECT_TRUE(user.process(13, 1, QStringLiteral("https://fr.wikipedia.org/wiki/Paris")));
    EXPECT_TRUE(user.process(20, 1, QStringLiteral("Paris — \"Wikipédia\"")));
    EXPECT_TRUE(user.process(41, 0, QStringLiteral("2 A ;https://fr.wikipedia.org/wiki/Seine")));
    EXPECT_TRUE(user.process(14, 1, QStringLiteral(";;https://fr.wikipedia.org/wiki/Seine")));

    const QByteArray expected =
        kHeader +
        ansi(QStringLiteral("\"05/03/2026\",\"09:07:03\",1,\"OSess\",0,\"\"\n"
                            "\"05/03/2026\",\"09:07:04\",3,\"ONavig\",0,\"\"\n"
                            "\"05/03/2026\",\"09:07:05\",30,\"OFen\",1,\"\"\n"
                            "\"05/03/2026\",\"09:07:06\",10,\"DNav\",1,\"origine : page courante\","
                            "\"vers cadre : - \",\"https://fr.wikipedia.org/wiki/Paris\"\n"
                            "\"05/03/2026\",\"09:07:07\",11,\"DCharg\",1,\"\"\n"
                            "\"05/03/2026\",\"09:07:08\",12,\"FCharg\",1,\"\"\n"
                            "\"05/03/2026\",\"09:07:09\",13,\"FNav\",1,"
                            "\"https://fr.wikipedia.org/wiki/Paris\"\n"
                            "\"05/03/2026\",\"09:07:10\",20,\"Titre\",1,\"Paris — 'Wikipédia'\"\n"
                            "\"05/03/2026\",\"09:07:11\",41,\"MDown\",0,\"2 A \","
                            "\"https://fr.wikipedia.org/wiki/Seine\"\n"
                            "\"05/03/2026\",\"09:07:12\",14,\"PostTrace\",1,\"\",\"\","
                            "\"https://fr.wikipedia.org/wiki/Seine\"\n"));
    // The title's double quotes appear as single quotes, and both navigation and PostTrace
    // contents are split into three items.
    EXPECT_EQ(user.trace(), expected);
    EXPECT_EQ(user.app.session.Recorder().trace()->Count(), 10);
    EXPECT_EQ(user.added.size(), 10);
    // Index 7 is the eighth event, the title: the added event carries the replaced quotes,
    // matching the file.
    EXPECT_EQ(user.added.at(7).Contenu, QStringLiteral("Paris — 'Wikipédia'"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ProcessTraceTest, APagesNamesAndTitlesStayInTheirFieldsOfOneLine)
{
    // The history file must exist with its header for the history lines below to be appended to
    // it.
    user.sandbox.write(QStringLiteral("Users/alice/alice_Histo.csv"), kHeader);
    // Contents are built with navigationContent so the frame's separators and line breaks are
    // cleaned as the browser side would.
    const auto nav = [](const QString& frame, const QString& address) {
        return TraceEvent::navigationContent(QStringLiteral("origine : page courante"),
                                             QStringLiteral("vers cadre : ") + frame, address);
    };
    EXPECT_TRUE(user.process(10, 1, nav(QStringLiteral("- "), "http://hostile.test/cadres.html")));
    // A frame named with ";" and CR LF, then with a tab and a second ";".
    EXPECT_TRUE(user.process(
        10, 1, nav(QStringLiteral("a;http://faux.test/\r\nb"), "http://hostile.test/a.html")));
    EXPECT_TRUE(user.process(10, 1, nav(QStringLiteral("x\ty;z"), "http://hostile.test/b.html")));
    EXPECT_TRUE(user.process(20, 1, QStringLiteral("Un\vtitre")));
    // mouseContent also turns the CR LF in the address into one space, keeping the line whole.
    EXPECT_TRUE(user.process(
        41, 0,
        u'1' + TraceEvent::mouseContent(QStringLiteral(" A "), "http://hostile.test/\r\nc")));

    EXPECT_EQ(user.trace(),
              kHeader +
                  ansi(QStringLiteral(
                      "\"05/03/2026\",\"09:07:03\",10,\"DNav\",1,\"origine : page courante\","
                      "\"vers cadre : - \",\"http://hostile.test/cadres.html\"\n"
                      "\"05/03/2026\",\"09:07:04\",10,\"DNav\",1,\"origine : page courante\","
                      "\"vers cadre : a,http://faux.test/ b\",\"http://hostile.test/a.html\"\n"
                      "\"05/03/2026\",\"09:07:05\",10,\"DNav\",1,\"origine : page courante\","
                      "\"vers cadre : x y,z\",\"http://hostile.test/b.html\"\n"
                      "\"05/03/2026\",\"09:07:06\",20,\"Titre\",1,\"Un titre\"\n"
                      "\"05/03/2026\",\"09:07:07\",41,\"MDown\",0,\"1 A \","
                      "\"http://hostile.test/ c\"\n")));
    // Only the three DNav events gave history lines here. Each line carries host, path, cleaned
    // frame, address, date, time and a page file name.
    EXPECT_EQ(user.sandbox.read(QStringLiteral("Users/alice/alice_Histo.csv")),
              kHeader + ansi(QStringLiteral(
                            "\"1\",\"S\",\"hostile.test\",\"/cadres.html\",\"vers cadre : - \","
                            "\"http://hostile.test/cadres.html\",\"05/03/2026\",\"09:07:03\","
                            "\"260305_090704.htm\"\n"
                            "\"2\",\"S\",\"hostile.test\",\"/a.html\","
                            "\"vers cadre : a,http://faux.test/ b\",\"http://hostile.test/a.html\","
                            "\"05/03/2026\",\"09:07:04\",\"260305_090704.1.htm\"\n"
                            "\"3\",\"S\",\"hostile.test\",\"/b.html\",\"vers cadre : x y,z\","
                            "\"http://hostile.test/b.html\",\"05/03/2026\",\"09:07:05\","
                            "\"260305_090704.2.htm\"\n")));

    // Read back, the events are those that were written.
    user.app.session.Recorder().LoadTrace();
    // LoadTrace replaced the recorder's trace with the file's events, which must equal the ones
    // announced while processing; Item is 1-based.
    const TraceEvents& loaded = *user.app.session.Recorder().trace();
    ASSERT_EQ(loaded.Count(), user.added.size());
    for (int i = 0; i < user.added.size(); ++i)
        EXPECT_EQ(loaded.Item(i + 1), user.added.at(i)) << i;
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST(ProcessTraceModes, EachTraceModeWritesItsCodes)
{
    struct Case
    {
        QString mode;
        QStringList written;
    };
    // Intermédiaire leaves out 11, 12 and 40, and Minimum also leaves out 13. An empty name and
    // lower-case "minimum" behave like Complet.
    const Case cases[] = {
        {QStringLiteral("Complet"),
         {"3@0", "30@1", "10@1", "11@1", "12@1", "13@1", "20@1", "40@0", "41@0", "32@1", "4@0"}},
        {QStringLiteral("Intermédiaire"),
         {"3@0", "30@1", "10@1", "13@1", "20@1", "41@0", "32@1", "4@0"}},
        {QStringLiteral("Minimum"), {"3@0", "30@1", "10@1", "20@1", "41@0", "32@1", "4@0"}},
        {QString(),
         {"3@0", "30@1", "10@1", "11@1", "12@1", "13@1", "20@1", "40@0", "41@0", "32@1", "4@0"}},
        {QStringLiteral("minimum"),
         {"3@0", "30@1", "10@1", "11@1", "12@1", "13@1", "20@1", "40@0", "41@0", "32@1", "4@0"}},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        OpenUser user(dialogs, c.mode);
        user.process(3, 0);
        user.process(30, 1);
        user.process(10, 1, kNav + QStringLiteral("https://www.lemonde.fr/"));
        user.process(11, 1);
        user.process(12, 1);
        user.process(13, 1, QStringLiteral("https://www.lemonde.fr/"));
        user.process(20, 1, QStringLiteral("Le Monde"));
        user.process(40, 0, QStringLiteral("1 A ;https://www.lemonde.fr/sport/"));
        user.process(41, 0, QStringLiteral("1 A ;https://www.lemonde.fr/sport/"));
        user.process(32, 1);
        user.process(4, 0);
        EXPECT_EQ(user.written(), c.written) << c.mode.toStdString();
        // The in-memory trace holds only what was written, so its count matches the file's lines.
        EXPECT_EQ(user.app.session.Recorder().trace()->Count(), c.written.size())
            << c.mode.toStdString();
    }
}

TEST(ProcessTraceTitles, ARepeatedTitleOfTheSameWindowSlotIsDropped)
{
    struct Event
    {
        int code;
        qint16 window;
    };
    struct Case
    {
        const char* name;
        QString mode;
        QList<Event> events;
        QStringList written;
    };
    const QString complet = QStringLiteral("Complet");
    // Windows 3 and 13 count as one slot while 4 has its own. A title is dropped only when the
    // last written event of its slot was the same title. Any written event of the slot in between
    // lets the next title through, but an event of another window does not, and neither does one
    // the mode left out.
    const Case cases[] = {
        {"two titles of window 3", complet, {{20, 3}, {20, 3}}, {"20@3"}},
        {"window 13 shares slot 3", complet, {{20, 3}, {20, 13}}, {"20@3"}},
        {"window 4 has its own slot", complet, {{20, 3}, {20, 4}}, {"20@3", "20@4"}},
        {"a completed navigation in between",
         complet,
         {{20, 3}, {13, 3}, {20, 3}},
         {"20@3", "13@3", "20@3"}},
        {"any event of the slot resets it",
         complet,
         {{20, 3}, {32, 13}, {20, 3}},
         {"20@3", "32@13", "20@3"}},
        {"an event of another slot does not",
         complet,
         {{20, 3}, {41, 0}, {20, 3}},
         {"20@3", "41@0"}},
        {"an event the mode drops never reaches the slot",
         QStringLiteral("Minimum"),
         {{20, 3}, {13, 3}, {20, 3}},
         {"20@3"}},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        OpenUser user(dialogs, c.mode);
        // Code 41 needs a valid mouse content, and every other event gets the same content "t", so
        // two titles compare equal.
        for (const Event& e : c.events)
            user.process(e.code, e.window,
                         e.code == 41 ? QStringLiteral("1 A ;https://ex.fr/")
                                      : QStringLiteral("t"));
        EXPECT_EQ(user.written(), c.written) << c.name;
    }
}

TEST(ProcessTraceAdvertising, AnEventWhoseContentHoldsAPatternIsLeftOut)
{
    ScriptedDialogs dialogs;
    OpenUser user(dialogs);
    // The cases show "doubleclick.net" matched whatever its case, in an address or a title, while
    // "popunder" matches only in lower case.
    user.readPub("[TYPE 1]\r\npopunder\r\n[TYPE 2]\r\ndoubleclick.net\r\n");

    struct Case
    {
        int code;
        qint16 window;
        QString content;
        bool kept;
    };
    const Case cases[] = {
        {10, 1, kNav + QStringLiteral("https://AD.DOUBLECLICK.NET/ddm/clk/1"), false},
        {13, 1, QStringLiteral("https://ad.doubleclick.net/ddm/clk/1"), false},
        {20, 2, QStringLiteral("Annonce DoubleClick.Net"), false},
        {10, 1, kNav + QStringLiteral("https://ex.fr/popunder.html"), false},
        {20, 3, QStringLiteral("une fenêtre popunder"), false},
        {10, 1, kNav + QStringLiteral("https://ex.fr/PopUnder.html"), true},
        {20, 4, QStringLiteral("Double Click"), true},
        {1, 0, QString(), true},
    };
    for (const Case& c : cases) {
        TraceEvent e =
            CreateEventTrace(user.app.errors, user.app.clock, c.code, c.window, c.content);
        // ProcessTrace returns false for an event left out, and nothing is written for it.
        EXPECT_EQ(user.app.session.Recorder().ProcessTrace(e), c.kept) << c.content.toStdString();
    }
    // Only the mixed-case "PopUnder" address, "Double Click" and the session opening were kept.
    EXPECT_EQ(user.written(), (QStringList{"10@1", "20@4", "1@0"}));
    EXPECT_EQ(user.app.session.Recorder().trace()->Count(), 3);
}

TEST_F(ProcessTraceTest, InAdministratorModeNothingIsTraced)
{
    // With AdminMode set, every event is refused, the file keeps only its header and no event is
    // announced.
    user.app.session.AdminMode = true;
    EXPECT_FALSE(user.process(1, 0));
    EXPECT_FALSE(user.process(10, 1, kNav + QStringLiteral("https://ex.fr/")));
    EXPECT_FALSE(user.process(41, 0, QStringLiteral("1 A ;https://ex.fr/")));
    EXPECT_EQ(user.trace(), kHeader);
    EXPECT_EQ(user.app.session.Recorder().trace()->Count(), 0);
    EXPECT_TRUE(user.added.isEmpty());
}

TEST_F(ProcessTraceTest, TheSessionOpeningLineIsEmptyAndTheHistoryGetsOSess)
{
    TraceEvent open = CreateEventTrace(user.app.errors, user.app.clock, 1, 0, QString());
    // ProcessTrace takes the event by reference and may change it.
    ASSERT_TRUE(user.app.session.Recorder().ProcessTrace(open));

    EXPECT_EQ(user.trace(), kHeader + "\"05/03/2026\",\"09:07:03\",1,\"OSess\",0,\"\"\r\n");
    // The event that went on to the history analysis.
    EXPECT_EQ(open.Contenu, QStringLiteral("OSess"));
    // The trace in memory holds what the file holds.
    EXPECT_EQ(user.app.session.Recorder().trace()->Item(1).Contenu, QString());
}

TEST_F(ProcessTraceTest, WithoutAnOpenUserOrTraceNothingIsWritten)
{
    // Without a trace the event is refused; then, with a trace but no current user, it is refused
    // too, and no dialog appears in either case.
    user.app.session.Recorder().dropTrace();
    EXPECT_FALSE(user.process(20, 1, QStringLiteral("t")));
    user.app.session.Recorder().newTrace();
    user.app.session.CurrentUser.reset();
    EXPECT_FALSE(user.process(20, 2, QStringLiteral("t")));
    EXPECT_EQ(user.trace(), kHeader);
    EXPECT_EQ(user.app.session.Recorder().trace()->Count(), 0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(ProcessTraceTest, AMalformedNavigationIsReportedAndLeavesNoLine)
{
    // Ignore lets the handler return, so processing goes on with the next event.
    dialogs.queueAnswer(DialogAnswer::Ignore);
    // The navigation lacks its two separators, so writing fails and the event is neither written
    // nor kept in memory.
    EXPECT_FALSE(user.process(10, 1, QStringLiteral("https://ex.fr/")));
    EXPECT_TRUE(user.process(13, 1, QStringLiteral("https://ex.fr/")));

    EXPECT_EQ(user.written(), QStringList{"13@1"});
    EXPECT_EQ(user.app.session.Recorder().trace()->Count(), 1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().at(0).title, QStringLiteral("TraceEvent.WriteEvtToFile()"));
    const QByteArray log = user.sandbox.read(QStringLiteral("KEO_ERR.LOG"));
    EXPECT_TRUE(log.contains("Erreur 5 dans (TraceEvent.WriteEvtToFile) \xE0 la ligne 2 : "
                             "Argument ou appel de proc\xE9"
                             "dure incorrect\r\n"))
        << log.toStdString();
    // After the error line the log lists the calls from WriteEvtToFile up through Write2Trac to
    // ProcessTrace.
    EXPECT_TRUE(log.contains("TraceEvent.WriteEvtToFile()\r\nTraceEvent.Write2Trac()\r\n"
                             "TraceEvent.ProcessTrace()\r\n"));
    // The chosen answer is logged last.
    EXPECT_TRUE(log.endsWith("+++ IGNORER +++\r\n"));
}

TEST(ProcessTraceFile, RetryReopensATraceFileThatCouldNotBeOpened)
{
    RepairingDialogs dialogs;
    OpenUser user(dialogs);
    // Removing the user folder makes opening alice.csv fail on the first write.
    QDir(user.sandbox.file(QStringLiteral("Users/alice"))).removeRecursively();
    // The repair recreates the file with its header, so the Retry that follows succeeds.
    dialogs.repair = [&] { user.sandbox.write(QStringLiteral("Users/alice/alice.csv"), kHeader); };

    EXPECT_TRUE(user.process(20, 1, QStringLiteral("Accueil")));

    // Exactly one box is shown, from Write2Trac, and the event is then written once after the
    // header.
    ASSERT_EQ(dialogs.shown.size(), 1);
    EXPECT_EQ(dialogs.shown.at(0).title, QStringLiteral("TraceEvent.Write2Trac()"));
    EXPECT_EQ(user.trace(), kHeader + "\"05/03/2026\",\"09:07:03\",20,\"Titre\",1,\"Accueil\"\r\n");
    EXPECT_EQ(user.app.session.Recorder().trace()->Count(), 1);
}

namespace {

class TraceFileTest : public ::testing::Test
{
protected:
    ScriptedDialogs dialogs;
    OpenUser user{dialogs};
    // A separate collection, so loading can be compared with the recorder's own trace and its
    // signals counted alone.
    TraceEvents loaded;
    int loadedSignals = 0;
    int addedSignals = 0;

    void SetUp() override
    {
        QObject::connect(&loaded, &TraceEvents::TraceLoaded, [this] { ++loadedSignals; });
        QObject::connect(&loaded, &TraceEvents::TraceEventAdded,
                         [this](const TraceEvent&) { ++addedSignals; });
    }

    void useFile(const QByteArray& bytes)
    {
        user.sandbox.write(QStringLiteral("Users/alice/alice.csv"), bytes);
    }

    // The ASSERT inside this void helper returns only from the helper, so a missing fixture still
    // lets the test body run.
    void useFixture(const QString& name)
    {
        QFile f(QStringLiteral(KEO_TEST_DATA_DIR "/trace/") + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        useFile(f.readAll());
    }
};

} // namespace

TEST_F(TraceFileTest, ReadingTheFileBackGivesTheEventsAsWritten)
{
    user.process(1, 0);
    user.process(10, 1, kNav + QStringLiteral("https://ex.fr/a;b?q=\"x\",y"));
    user.process(20, 1, QStringLiteral("L'\"île\" d'Yeu, été"));
    user.process(41, 0, QStringLiteral("2 A ;https://ex.fr/c;d"));
    user.process(14, 2, QStringLiteral(";;https://ex.fr/e"));
    user.process(13, 2, QString());
    user.process(32, 2);

    // Loading announces itself once with TraceLoaded and adds its items without emitting
    // TraceEventAdded.
    loaded.LoadTrace(user.app.errors, user.app.session.CurrentUser->FileTraceName());
    ASSERT_EQ(loaded.Count(), user.app.session.Recorder().trace()->Count());
    EXPECT_EQ(loaded.Count(), 7);
    for (int i = 1; i <= loaded.Count(); ++i)
        EXPECT_EQ(loaded.Item(i), user.app.session.Recorder().trace()->Item(i)) << i;
    // The original L'"île" lost its double quotes on writing, leaving two apostrophes in a row.
    EXPECT_EQ(loaded.Item(3).Contenu, QStringLiteral("L''île' d'Yeu, été"));
    EXPECT_EQ(loadedSignals, 1);
    EXPECT_EQ(addedSignals, 0);
}

TEST_F(TraceFileTest, AFileWithOnlyItsHeaderLoadsEmptyAndIsAnnounced)
{
    useFixture(QStringLiteral("header_only.csv"));
    // A header with no events still gives one TraceLoaded.
    loaded.LoadTrace(user.app.errors, user.app.session.CurrentUser->FileTraceName());
    EXPECT_EQ(loaded.Count(), 0);
    EXPECT_EQ(loadedSignals, 1);
}

TEST_F(TraceFileTest, AMissingFileOrNoUserLoadsEmptyWithoutAWord)
{
    // The item added first shows that loading empties the collection even when no file is read.
    loaded.AddEvenTrac(TraceEvent());
    QFile::remove(user.sandbox.file(QStringLiteral("Users/alice/alice.csv")));
    loaded.LoadTrace(user.app.errors, user.app.session.CurrentUser->FileTraceName());
    EXPECT_EQ(loaded.Count(), 0);

    useFile(kHeader + "\"05/03/2026\",\"09:07:03\",1,\"OSess\",0,\"\"\r\n");
    // No user open: no trace file named.
    loaded.LoadTrace(user.app.errors, QString());
    EXPECT_EQ(loaded.Count(), 0);

    EXPECT_EQ(loadedSignals, 0);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(TraceFileTest, DamagedFilesLoadWhatTheyHold)
{
    struct Case
    {
        const char* fixture;
        int count;
        int lastCode;
        QString lastContent;
    };
    // A truncated navigation keeps the separators of its missing parts; an unknown code is kept as
    // read. Since the first two lines are always skipped, a file lacking a header line loses its
    // first event.
    const Case cases[] = {
        {"truncated_last_line.csv", 2, 10, QStringLiteral("origine : page courante;vers cad;")},
        {"unknown_code.csv", 2, 20, QStringLiteral("Accueil")},
        // The first line is taken as a header line whatever it holds.
        {"missing_header_line.csv", 2, 2, QString()},
        {"empty.csv", 0, 0, QString()},
        {"foreign_bytes.csv", 2, 20, QStringLiteral("Accueil")},
        {"blank_lines.csv", 2, 20, QStringLiteral("Accueil")},
        {"lf_line_ends.csv", 2, 20, QStringLiteral("Accueil")},
    };
    for (const Case& c : cases) {
        // The counter is reset per fixture so each load must announce exactly once.
        loadedSignals = 0;
        useFixture(QString::fromLatin1(c.fixture));
        loaded.LoadTrace(user.app.errors, user.app.session.CurrentUser->FileTraceName());
        ASSERT_EQ(loaded.Count(), c.count) << c.fixture;
        EXPECT_EQ(loadedSignals, 1) << c.fixture;
        if (c.count == 0)
            continue;
        EXPECT_EQ(loaded.Item(c.count).CodeAction, c.lastCode) << c.fixture;
        EXPECT_EQ(loaded.Item(c.count).Contenu, c.lastContent) << c.fixture;
    }

    useFixture(QStringLiteral("unknown_code.csv"));
    loaded.LoadTrace(user.app.errors, user.app.session.CurrentUser->FileTraceName());
    EXPECT_EQ(loaded.Item(1).CodeAction, 77);
    EXPECT_EQ(loaded.Item(1).Contenu, QStringLiteral("x"));

    useFixture(QStringLiteral("missing_header_line.csv"));
    loaded.LoadTrace(user.app.errors, user.app.session.CurrentUser->FileTraceName());
    EXPECT_EQ(loaded.Item(1).CodeAction, 20);

    useFixture(QStringLiteral("foreign_bytes.csv"));
    loaded.LoadTrace(user.app.errors, user.app.session.CurrentUser->FileTraceName());
    // Each byte of the file becomes one character, so multibyte sequences read as several
    // characters.
    EXPECT_EQ(loaded.Item(1).Contenu, QString::fromUtf8("cafÃ© \u0081ÿ"));
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(TraceFileTest, AMegabyteLineLoadsAsOneEvent)
{
    // One line holds a 1 MiB title, the next 1 MiB of empty items, to check neither breaks line
    // boundaries.
    const QByteArray title(1 << 20, 'x');
    const QByteArray commas = QByteArray(1 << 20, ',');
    useFile(kHeader + "\"05/03/2026\",\"09:07:03\",20,\"Titre\",1,\"" + title + "\"\r\n" +
            "\"05/03/2026\",\"09:07:04\",13,\"FNav\",1," + commas + "\r\n" +
            "\"05/03/2026\",\"09:07:05\",32,\"FFen\",1,\"\"\r\n");
    loaded.LoadTrace(user.app.errors, user.app.session.CurrentUser->FileTraceName());
    ASSERT_EQ(loaded.Count(), 3);
    EXPECT_EQ(loaded.Item(1).Contenu.size(), 1 << 20);
    // The extra items of the comma line are skipped with it, so the third line still reads as its
    // own event.
    EXPECT_EQ(loaded.Item(2).CodeAction, 13);
    EXPECT_EQ(loaded.Item(3).CodeAction, 32);
}

TEST(TraceEventsCollection, ItemsByPositionAndKey)
{
    TraceEvents events;
    int added = 0;
    QObject::connect(&events, &TraceEvents::TraceEventAdded, [&](const TraceEvent&) { ++added; });
    TraceEvent a;
    a.CodeAction = 1;
    TraceEvent b;
    b.CodeAction = 2;
    TraceEvent c;
    c.CodeAction = 3;
    // Only b gets a key; every add emits TraceEventAdded, keyed or not.
    events.AddEvenTrac(a);
    events.AddEvenTrac(b, QStringLiteral("clé"));
    events.AddEvenTrac(c);
    EXPECT_EQ(added, 3);
    EXPECT_EQ(events.Count(), 3);
    EXPECT_EQ(events.Item(2).CodeAction, 2);
    // Key lookup ignores case, even for accented letters: "clé" is found as "CLÉ".
    EXPECT_EQ(events.Item(QStringLiteral("CLÉ")).CodeAction, 2);

    QList<int> codes;
    for (const TraceEvent& e : events)
        codes.append(e.CodeAction);
    EXPECT_EQ(codes, (QList<int>{1, 2, 3}));

    // A duplicate key, an index of 0 or Count + 1 and an unknown key each throw KeoError.
    EXPECT_THROW(events.AddEvenTrac(a, QStringLiteral("clé")), KeoError);
    EXPECT_THROW(events.Item(0), KeoError);
    EXPECT_THROW(events.Item(4), KeoError);
    EXPECT_THROW(events.Item(QStringLiteral("autre")), KeoError);

    // Removing by key and then by position 1 leaves only c, now at position 1.
    events.Remove(QStringLiteral("clé"));
    events.Remove(1);
    ASSERT_EQ(events.Count(), 1);
    EXPECT_EQ(events.Item(1).CodeAction, 3);
}
