/*
 * Tests the error handler and Procedure. A Procedure puts its label on the handler's call stack,
 * and step runs a numbered step and catches a KeoError. For each failure it logs a dated report
 * line, the call-stack header, the labels newest first and a decision marker, then asks by dialog
 * whether to abort, retry or ignore. The answers queued on ScriptedDialogs decide what the handler
 * does after each failure. The fixed clock makes log lines exact, and the throwing end callback
 * lets a confirmed abort be caught.
 */
#include "core/base/ErrorHandler.h"

#include "ScriptedDialogs.h"
#include "TempProgramFolder.h"
#include "TestProgram.h"
#include "core/base/Clock.h"

#include <gtest/gtest.h>

using namespace keo;
using keo::test::ProgramEnded;
using keo::test::ScriptedDialogs;
using keo::test::TempProgramFolder;

namespace {

class ErrorHandlerTest : public ::testing::Test
{
protected:
    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3))};
    // The end callback throws instead of ending the process, so EXPECT_THROW can observe a
    // confirmed abort.
    ErrorHandler handler{dialogs, clock, folder.file("KEO_ERR.LOG"), [] { throw ProgramEnded(); }};

    QString log() const { return QString::fromLatin1(folder.read("KEO_ERR.LOG")); }

    // A step that fails `failures` times, then succeeds.
    void runStep(Procedure& proc, int number, int failures, int* runs, bool* completed)
    {
        *completed = proc.step(number, [&] {
            // runs counts every attempt; attempts 1 to failures throw error 53 and the next
            // returns, so failures = 2 ends with runs = 3.
            ++*runs;
            if (*runs <= failures)
                throw KeoError(53, QStringLiteral("Fichier introuvable"));
        });
    }
};

// The exact report line for error 53 at step 14 of Config.Read_Path at the fixed clock time, with
// its padding and CRLF.
const char* const kReportLine =
    "05/03/2026 09:07:03         Erreur 53 dans (Config.Read_Path) \xE0 la ligne 14 : Fichier "
    "introuvable\r\n";
const char* const kHeader = "==================Pile des appels=================\r\n";

} // namespace

TEST_F(ErrorHandlerTest, AFailureInTheFirstProcedureListsOnlyItsLabel)
{
    Procedure proc(handler, "Config", "Read_Path");
    dialogs.queueAnswer(DialogAnswer::Ignore);
    int runs = 0;
    bool completed = true;
    runStep(proc, 14, 1, &runs, &completed);

    // Ignore abandons the step after one run and step returns false; the log lists only this
    // procedure's label, then the IGNORER marker.
    EXPECT_FALSE(completed);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(folder.read("KEO_ERR.LOG"),
              QByteArray(kReportLine) + kHeader + "Config.Read_Path()\r\n+++ IGNORER +++\r\n");

    ASSERT_EQ(dialogs.messages().size(), 1);
    const MessageBox box = dialogs.messages().at(0);
    EXPECT_EQ(box.title, QStringLiteral("Config.Read_Path()"));
    EXPECT_EQ(box.text, QStringLiteral("Erreur 53 à la ligne 14.\r\nFichier introuvable"));
    EXPECT_EQ(box.icon, DialogIcon::Question);
    EXPECT_EQ(box.buttons, DialogButtons::AbortRetryIgnore);
}

TEST_F(ErrorHandlerTest, TheStackKeepsTheNineNewestLabelsNewestFirstAndEmptiesAfterAReport)
{
    // 25 procedures are made and destroyed at once, yet their labels stay on the stack; only the
    // newest survive.
    for (int i = 1; i <= 25; ++i)
        Procedure(handler, "Module", "P", {QString::number(i)});
    Procedure proc(handler, "Config", "Read_Path", {QStringLiteral("a"), QStringLiteral("2")});
    dialogs.queueAnswer(DialogAnswer::Ignore);
    int runs = 0;
    bool completed = false;
    runStep(proc, 14, 1, &runs, &completed);

    QStringList expected{QStringLiteral("Config.Read_Path(a, 2)")};
    for (int i = 25; i >= 18; --i)
        expected.append(QStringLiteral("Module.P(%1)").arg(i));
    QStringList lines = log().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.mid(2, 9), expected);
    EXPECT_EQ(lines.at(11), QStringLiteral("+++ IGNORER +++"));
    // Writing the report empties the stack.
    EXPECT_TRUE(handler.callStack().isEmpty());

    // A second failure lists only what was pushed since the first report.
    Procedure second(handler, "TraceEvent", "Contenu", {}, Procedure::Accessor::Let);
    dialogs.queueAnswer(DialogAnswer::Ignore);
    second.step(3, [] { throw KeoError(70, QStringLiteral("Permission refusée")); });
    lines = log().split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.at(13), QStringLiteral("==================Pile des appels================="));
    EXPECT_EQ(lines.at(14), QStringLiteral("(Let)TraceEvent.Contenu()"));
    EXPECT_EQ(lines.at(15), QStringLiteral("+++ IGNORER +++"));
    EXPECT_TRUE(lines.at(12).endsWith(
        QStringLiteral("Erreur 70 dans (TraceEvent.Contenu) à la ligne 3 : Permission refusée")));
    EXPECT_EQ(dialogs.messages().at(1).title, QStringLiteral("TraceEvent.Contenu()"));
}

TEST_F(ErrorHandlerTest, RetryRunsTheStepAgainAndEachFailureIsReported)
{
    Procedure proc(handler, "Config", "Read_Path");
    dialogs.queueAnswer(DialogAnswer::Retry);
    dialogs.queueAnswer(DialogAnswer::Retry);
    int runs = 0;
    bool completed = false;
    runStep(proc, 14, 2, &runs, &completed);

    // Two Retry answers cover two failures; the third run succeeds, so step returns true.
    EXPECT_TRUE(completed);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(dialogs.messages().size(), 2);
    // The ring was emptied by the first report, so the second lists no label.
    EXPECT_EQ(folder.read("KEO_ERR.LOG"), QByteArray(kReportLine) + kHeader +
                                              "Config.Read_Path()\r\n+++ REESSAYER +++\r\n" +
                                              kReportLine + kHeader + "+++ REESSAYER +++\r\n");
}

TEST_F(ErrorHandlerTest, AbortAsksForConfirmationAndCancelRetries)
{
    Procedure proc(handler, "Config", "Read_Path");
    dialogs.queueAnswer(DialogAnswer::Abort);
    dialogs.queueAnswer(DialogAnswer::Cancel);
    int runs = 0;
    bool completed = false;
    runStep(proc, 14, 1, &runs, &completed);

    // Cancelling the abort confirmation runs the step again, as Retry does, logged with its own
    // marker.
    EXPECT_TRUE(completed);
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(dialogs.messages().size(), 2);
    const MessageBox confirm = dialogs.messages().at(1);
    EXPECT_EQ(confirm.title, QStringLiteral("Attention"));
    EXPECT_EQ(confirm.text, QStringLiteral("Ceci va interrompre le programme. Etes-vous sûr de "
                                           "vouloir poursuivre ?"));
    EXPECT_EQ(confirm.icon, DialogIcon::Critical);
    EXPECT_EQ(confirm.buttons, DialogButtons::OkCancel);
    EXPECT_TRUE(
        folder.read("KEO_ERR.LOG").endsWith("+++ REESSAYER apr\xE8s refus de fermeture +++\r\n"));
}

TEST_F(ErrorHandlerTest, ConfirmedAbortLogsTheClosingAndEndsTheProgram)
{
    Procedure proc(handler, "Config", "Read_Path");
    dialogs.queueAnswer(DialogAnswer::Abort);
    dialogs.queueAnswer(DialogAnswer::Ok);
    int runs = 0;
    EXPECT_THROW(proc.step(14,
                           [&] {
                               ++runs;
                               throw KeoError(53, QStringLiteral("Fichier introuvable"));
                           }),
                 ProgramEnded);
    // The confirmed abort logs FERMETURE, then the end callback's throw leaves step before any
    // rerun.
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(folder.read("KEO_ERR.LOG").endsWith("+++ FERMETURE +++\r\n"));
}

TEST_F(ErrorHandlerTest, AnUnwritableLogStillShowsTheBoxAndAppliesTheDecision)
{
    // A log path inside folders that do not exist; the handler must not create them.
    ErrorHandler blocked(dialogs, clock, folder.file("absent/dossier/KEO_ERR.LOG"),
                         [] { throw ProgramEnded(); });
    Procedure proc(blocked, "Config", "Read_Path");
    dialogs.queueAnswer(DialogAnswer::Retry);
    int runs = 0;
    const bool completed = proc.step(14, [&] {
        if (++runs == 1)
            throw KeoError(53, QStringLiteral("Fichier introuvable"));
    });
    // The Retry answer still applies although the report could not be logged.
    EXPECT_TRUE(completed);
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_FALSE(folder.exists("absent"));
    // The report that could not be logged is not lost without a word.
    EXPECT_EQ(dialogs.messages().first().text,
              QStringLiteral("Erreur 53 à la ligne 14.\r\nFichier introuvable\r\n\r\nCe "
                             "rapport n'a pas pu être écrit dans KEO_ERR.LOG : Fichier "
                             "introuvable : ") +
                  folder.file("absent/dossier/KEO_ERR.LOG"));
}

TEST_F(ErrorHandlerTest, TheLogGrowsAcrossRuns)
{
    folder.write("KEO_ERR.LOG", "ancien rapport\r\n");
    Procedure proc(handler, "Config", "Read_Path");
    dialogs.queueAnswer(DialogAnswer::Ignore);
    proc.step(14, [] { throw KeoError(53, QStringLiteral("Fichier introuvable")); });
    // The new report is appended after the old content.
    EXPECT_TRUE(folder.read("KEO_ERR.LOG").startsWith("ancien rapport\r\n05/03/2026"));
}

TEST_F(ErrorHandlerTest, ANoteIsOneDatedLineThatKeepsTheStackAndAsksNothing)
{
    Procedure proc(handler, "Download5", "WriteDocToFile");
    handler.note(QStringLiteral("Une ressource laissée de côté."));
    // A note writes one dated line with no stack or marker and shows no box. Unlike a report, it
    // leaves the open procedure's label on the stack.
    EXPECT_EQ(folder.read("KEO_ERR.LOG"), "05/03/2026 09:07:03         Une ressource laiss\xE9"
                                          "e de c\xF4t\xE9.\r\n");
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(handler.callStack().newestFirst(), QStringList{"Download5.WriteDocToFile()"});
}

TEST(ProcedureLabel, FollowsTheLabelRules)
{
    ScriptedDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2026, 1, 1), QTime(0, 0))};
    // An empty log path and a no-op end callback: label and qualifiedName need neither.
    ErrorHandler handler(dialogs, clock, QString(), [] {});
    const Procedure a(handler, "FormUsers", "Form_Load");
    const Procedure b(handler, "FormUsers", "Form_KeyDown",
                      {QStringLiteral("112"), QStringLiteral("0")});
    const Procedure c(handler, "TraceEvents", "Count", {}, Procedure::Accessor::Get);
    const Procedure d(handler, "TraceEvents", "Histo", {}, Procedure::Accessor::Set);
    EXPECT_EQ(a.label(), QStringLiteral("FormUsers.Form_Load()"));
    EXPECT_EQ(b.label(), QStringLiteral("FormUsers.Form_KeyDown(112, 0)"));
    EXPECT_EQ(c.label(), QStringLiteral("(Get)TraceEvents.Count()"));
    EXPECT_EQ(d.label(), QStringLiteral("(Set)TraceEvents.Histo()"));
    // qualifiedName drops both the accessor prefix and the argument list.
    EXPECT_EQ(c.qualifiedName(), QStringLiteral("TraceEvents.Count"));
}
