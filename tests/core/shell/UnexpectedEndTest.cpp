/*
 * Checks what a pupil's next session reports after KEO ended without closing the previous one. A
 * Pupil drives one user's session in a test program of its own. open loads the user and opens the
 * session, visit records a navigation trace ten seconds after the last one, and endWithoutClosing
 * drops the current user without closing. On the next open the history file is compared with the
 * trace and exactly one box is shown. The history is then completed or kept as it was, and the new
 * session's opening line is appended.
 */
#include "CrashingProgram.h"
#include "TempProgramFolder.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceRecorder.h"
#include "core/shell/UserOpening.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace keo;
using namespace keo::test;

namespace {

const QString kTitle = QStringLiteral("Arrêt inattendu de KEO");
// Shared first paragraph; each message adds one sentence saying whether the history was intact,
// completed or different from the traces.
const QString kStopped =
    QStringLiteral("KEO s'est arrêté de façon inattendue pendant votre dernière session.\r\n\r\n");
const QString kIntact =
    kStopped + QStringLiteral("Votre historique a été vérifié d'après vos traces : il est intact.");
const QString kCompleted =
    kStopped + QStringLiteral("Votre historique a été vérifié d'après vos traces et complété des "
                              "dernières pages visitées : il est intact.");
const QString kDifferent =
    kStopped + QStringLiteral("Votre historique ne correspond pas à vos traces : demandez à votre "
                              "professeur de le recréer à partir des traces.");

// Anne's session in a program of the test's own.
class Pupil : public CrashingProgram
{
public:
    bool open()
    {
        // Cleared so that the boxes checked afterwards are only the ones this open showed.
        dialogs.clear();
        return LoadUser(app.session, app.users, QStringLiteral("anne")) &&
               OpenSession(app.session, app.dialogs);
    }
    void visit(const QString& address)
    {
        // Each visit comes ten seconds after the previous one, which gives the page lines their
        // times ten and twenty seconds after the session line.
        clock.advanceSeconds(10);
        TraceEvent event = CreateEventTrace(
            app.errors, app.clock, TraceCode::DNav, 1,
            TraceEvent::navigationContent(QStringLiteral("origine : inconnue"),
                                          QStringLiteral("vers cadre : - "), address));
        // Goes through the session's recorder, which writes both the trace and the history lines
        // that the next open compares.
        app.session.Recorder().ProcessTrace(event);
    }
    // KEO ends without closing the session: its lock goes with the program.
    void endWithoutClosing() { app.session.CurrentUser.reset(); }
    void close() { FermerUtilisateur(app.session, app.users); }

    QByteArray history() const { return folder.read(QStringLiteral("Users/anne/anne_Histo.csv")); }
    void writeHistory(const QByteArray& bytes) const
    {
        folder.write(QStringLiteral("Users/anne/anne_Histo.csv"), bytes);
    }
    // The first test expects this marker after the crash, and no longer after a normal close.
    bool marked() const { return folder.exists(QStringLiteral("Users/anne/.session.open")); }
};

const QByteArray kHeader = "version 4.3\r\nanne\r\n";
const QByteArray kSession = "\"1\",\"O\",\"OSess\",\"05/03/2026\",\"09:07:03\"\r\n";
// Page lines stop before their last field, the saved page file, which each use appends: a file
// name when the session wrote the line, an empty field when the check rebuilt it from the trace.
const QByteArray kPageOne = "\"2\",\"S\",\"www.site-un.test\",\"/\",\"vers cadre : - \","
                            "\"http://www.site-un.test/\",\"05/03/2026\",\"09:07:13\",";
const QByteArray kPageTwo = "\"3\",\"S\",\"www.site-deux.test\",\"/\",\"vers cadre : - \","
                            "\"http://www.site-deux.test/\",\"05/03/2026\",\"09:07:23\",";

} // namespace

TEST(UnexpectedEnd, AfterACrashThePupilsNextSessionTellsHimHisHistoryIsIntact)
{
    Pupil pupil;
    // The run must really end in a crash, so that the history and marker it leaves behind are what
    // the next open finds.
    const CrashRun run = pupil.crash(QStringLiteral("SIGSEGV"));
    ASSERT_TRUE(run.crashed);
    const QByteArray history = pupil.history();
    ASSERT_TRUE(pupil.marked());

    ASSERT_TRUE(pupil.open());
    ASSERT_EQ(pupil.dialogs.messages().size(), 1);
    const MessageBox told = pupil.dialogs.messages().first();
    EXPECT_EQ(told.title, kTitle);
    EXPECT_EQ(told.text, kIntact);
    EXPECT_EQ(told.icon, DialogIcon::Information);
    EXPECT_EQ(told.buttons, DialogButtons::Ok);
    // Nothing was missing: the history gains only the opening of this session.
    EXPECT_TRUE(pupil.history().startsWith(history));
    // Exactly one more CRLF than before: this session's opening line, with nothing rebuilt.
    EXPECT_EQ(pupil.history().count("\r\n"), history.count("\r\n") + 1);

    // A session closed as KEO closes it leaves nothing to tell.
    pupil.close();
    EXPECT_FALSE(pupil.marked());
    ASSERT_TRUE(pupil.open());
    EXPECT_TRUE(pupil.dialogs.messages().isEmpty());
}

TEST(UnexpectedEnd, TheHistoryOfTheUnclosedSessionIsCheckedAgainstItsTrace)
{
    struct Case
    {
        const char* what;
        QByteArray left;     // the history as the end left it
        QByteArray repaired; // the history the check gives, then this session's line
        // Number expected on the reopened session's opening line, one past the last line of the
        // checked history, so 5 when an extra line numbered 4 was kept.
        const char* next;
        QString text;
    };
    // History that the two visits write: header, session line, then two page lines, each naming
    // its saved file.
    const QByteArray whole = kHeader + kSession + kPageOne + "\"260305_090713.htm\"\r\n" +
                             kPageTwo + "\"260305_090723.htm\"\r\n";
    // Lost lines come back from the trace with an empty file field, and the message says the
    // history was completed. A history that disagrees with the trace, through a changed address or
    // an extra line, is left as it was and gets the warning.
    const Case cases[] = {
        {"intact", whole, whole, "4", kIntact},
        {"last line lost", kHeader + kSession + kPageOne + "\"260305_090713.htm\"\r\n",
         kHeader + kSession + kPageOne + "\"260305_090713.htm\"\r\n" + kPageTwo + "\"\"\r\n", "4",
         kCompleted},
        {"session lost whole", kHeader,
         kHeader + kSession + kPageOne + "\"\"\r\n" + kPageTwo + "\"\"\r\n", "4", kCompleted},
        {"another address", QByteArray(whole).replace("www.site-deux.test/\"", "www.autre.test/\""),
         QByteArray(whole).replace("www.site-deux.test/\"", "www.autre.test/\""), "4", kDifferent},
        {"a line too many", whole + "\"4\",\"O\",\"OSess\",\"05/03/2026\",\"09:07:30\"\r\n",
         whole + "\"4\",\"O\",\"OSess\",\"05/03/2026\",\"09:07:30\"\r\n", "5", kDifferent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pupil pupil;
        ASSERT_TRUE(pupil.open());
        pupil.visit(QStringLiteral("http://www.site-un.test/"));
        pupil.visit(QStringLiteral("http://www.site-deux.test/"));
        ASSERT_EQ(pupil.history(), whole);
        // The session is left unclosed, so the next open runs the check against the trace.
        pupil.endWithoutClosing();
        // Replaces the history with what the end left, so that it is checked against the whole
        // trace.
        pupil.writeHistory(c.left);

        ASSERT_TRUE(pupil.open());
        ASSERT_EQ(pupil.dialogs.messages().size(), 1);
        EXPECT_EQ(pupil.dialogs.messages().first().text, c.text);
        EXPECT_EQ(pupil.dialogs.messages().first().icon,
                  c.text == kDifferent ? DialogIcon::Warning : DialogIcon::Information);
        // The opening line carries the time of the last visit, because only visit advances the
        // clock.
        EXPECT_EQ(pupil.history(), c.repaired + "\"" + c.next +
                                       "\",\"O\",\"OSess\",\"05/03/2026\",\"09:07:23\"\r\n");
    }
}
