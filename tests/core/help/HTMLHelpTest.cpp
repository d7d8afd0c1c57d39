/*
 * Tests HTMLHelp, which is given a help file name and a topic id and then, on each display call,
 * checks that the name ends in ".chm" in any case, that it names an existing regular file, looking
 * a bare name up in the program folder, and only then hands file and topic to a HelpDisplay whose
 * handle it keeps. RecordingDisplay records every request and can be told to refuse the file or
 * throw, so each test can check which warning box, French message or ErrorHandler path follows.
 * setCHMFile and setHHTopicID must come before HHDisplayTopicID, since the display call reads what
 * they stored.
 */
#include "core/help/HTMLHelp.h"

#include "ScriptedDialogs.h"
#include "TempProgramFolder.h"
#include "TestProgram.h"
#include "core/base/Clock.h"
#include "core/base/ErrorHandler.h"
#include "core/help/HelpDisplay.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace keo;
using keo::test::ProgramEnded;
using keo::test::ScriptedDialogs;
using keo::test::TempProgramFolder;

namespace {

// Records what the viewer was asked; fails or refuses the file when told to.
class RecordingDisplay final : public HelpDisplay
{
public:
    Result showTopic(const QString& file, int topic) override
    {
        // One "file#topic" string per request lets the tests compare the whole sequence of
        // requests with a single list.
        shown.append(file + u'#' + QString::number(topic));
        // The throw comes after the request is recorded, so a failing attempt still appears in
        // shown.
        if (failure)
            throw KeoError(57, QStringLiteral("Erreur d'entrée/sortie de périphérique"));
        // The fixed handle 4242 is what HHWndHandle must report afterwards; readable false makes
        // the viewer refuse the file.
        return {readable, 4242};
    }
    void closeAll() override
    {
        ++closings;
        // A std::runtime_error rather than a KeoError checks that HHClose swallows any exception
        // type.
        if (failure)
            throw std::runtime_error("viewer gone");
    }

    QStringList shown;
    int closings = 0;
    bool readable = true;
    bool failure = false;
};

class HTMLHelpTest : public ::testing::Test
{
protected:
    // Every test starts with aide/KEO.chm present on disk, so the existence check passes unless a
    // test names another file.
    void SetUp() override { folder.write(QStringLiteral("aide/KEO.chm"), "ITSF"); }

    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3))};
    // The end callback throws, so an Abort answer would leave the test through ProgramEnded
    // instead of ending the process.
    ErrorHandler errors{dialogs, clock, folder.file("KEO_ERR.LOG"), [] { throw ProgramEnded(); }};
    RecordingDisplay display;
    // Declared last because it holds dialogs, errors, the folder path and display, and members are
    // built in declaration order.
    HTMLHelp help{dialogs, errors, folder.path(), display};
};

} // namespace

TEST_F(HTMLHelpTest, ShowsTheTopicOfTheFileAndKeepsTheHandle)
{
    help.setCHMFile(folder.file("aide/KEO.chm"));
    help.setHHTopicID(11000);
    // The argument of HHDisplayTopicID never reaches the viewer: the topic is the one stored by
    // the last setHHTopicID, so 77 and 78 yield #11000 and #12000.
    help.HHDisplayTopicID(77);
    help.setHHTopicID(12000);
    help.HHDisplayTopicID(78);

    EXPECT_EQ(display.shown, QStringList({folder.file("aide/KEO.chm") + "#11000",
                                          folder.file("aide/KEO.chm") + "#12000"}));
    EXPECT_EQ(help.HHWndHandle(), 4242);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(HTMLHelpTest, ANameThatDoesNotEndInChmIsRefusedWithItsBox)
{
    // The empty name fails the ending check too, so its box text is just the fixed sentence with
    // nothing before it.
    const QString names[] = {folder.file("aide/KEO.hlp"), folder.file("aide/KEO.chm.txt"),
                             QString()};
    for (const QString& name : names) {
        dialogs.clear();
        help.setCHMFile(name);
        help.HHDisplayTopicID(1);
        ASSERT_EQ(dialogs.messages().size(), 1) << name.toStdString();
        const MessageBox box = dialogs.messages().first();
        EXPECT_EQ(box.title, "HTML Help Class");
        EXPECT_EQ(box.text, name + " is not a valid HTML Help file.");
        EXPECT_EQ(box.icon, DialogIcon::Warning);
        EXPECT_EQ(box.buttons, DialogButtons::Ok);
    }
    EXPECT_TRUE(display.shown.isEmpty());
}

TEST_F(HTMLHelpTest, TheEndingIsComparedWithoutRegardToCase)
{
    folder.write(QStringLiteral("aide/Autre.CHM"), "ITSF");
    help.setCHMFile(folder.file("aide/Autre.CHM"));
    help.HHDisplayTopicID(1);
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(display.shown.size(), 1);
}

TEST_F(HTMLHelpTest, AMissingFileShowsTheDoesNotExistBoxOnceForEachPress)
{
    const QString missing = folder.file("aide/Absent.chm");
    help.setCHMFile(missing);
    help.setHHTopicID(11000);
    help.HHDisplayTopicID(1);

    ASSERT_EQ(dialogs.messages().size(), 1);
    const MessageBox box = dialogs.messages().first();
    EXPECT_EQ(box.title, "HTML Help Class");
    EXPECT_EQ(box.text.toUtf8(),
              "The file " + missing.toUtf8() +
                  " does not exist.\nPlease make sure the correct path and file name have been "
                  "specified.");
    EXPECT_EQ(box.icon, DialogIcon::Warning);
    EXPECT_EQ(box.buttons, DialogButtons::Ok);
    EXPECT_TRUE(display.shown.isEmpty());

    // A refusal is not remembered; each press checks the file again and shows the box again.
    help.HHDisplayTopicID(1);
    EXPECT_EQ(dialogs.messages().size(), 2);
}

TEST_F(HTMLHelpTest, AFolderNamedLikeTheFileIsNotTheFile)
{
    // "dossier.chm" exists only as a folder, which the existence check must not take for the file.
    folder.write(QStringLiteral("dossier.chm/page.htm"), "x");
    help.setCHMFile(folder.file("dossier.chm"));
    help.HHDisplayTopicID(1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().text.endsWith("specified."));
}

TEST_F(HTMLHelpTest, ABareNameIsLookedUpInTheProgramFolder)
{
    folder.write(QStringLiteral("Seul.chm"), "ITSF");
    help.setCHMFile(QStringLiteral("Seul.chm"));
    help.setHHTopicID(10000);
    help.HHDisplayTopicID(1);
    EXPECT_EQ(display.shown, QStringList(folder.file("Seul.chm") + "#10000"));
}

TEST_F(HTMLHelpTest, AFileTheViewerCannotReadIsToldInFrench)
{
    // The viewer refuses the file, so the box is in French and the kept handle goes back to 0.
    display.readable = false;
    help.setCHMFile(folder.file("aide/KEO.chm"));
    help.HHDisplayTopicID(1);
    ASSERT_EQ(dialogs.messages().size(), 1);
    const MessageBox box = dialogs.messages().first();
    EXPECT_EQ(box.title, "Aide de KEO");
    EXPECT_EQ(box.text, "Le fichier d'aide " + folder.file("aide/KEO.chm") +
                            " est abîmé ou n'est pas un fichier d'aide : l'aide ne peut pas être "
                            "affichée.");
    EXPECT_EQ(help.HHWndHandle(), 0);
}

TEST_F(HTMLHelpTest, AFailingViewerGoesToTheUniformHandlerAndKeoGoesOn)
{
    display.failure = true;
    // Ignore is queued so the error handler returns instead of ending, and its log line names the
    // failing method.
    dialogs.queueAnswer(DialogAnswer::Ignore);
    help.setCHMFile(folder.file("aide/KEO.chm"));
    help.HHDisplayTopicID(5);
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_EQ(dialogs.messages().first().buttons, DialogButtons::AbortRetryIgnore);
    EXPECT_TRUE(
        QString::fromLatin1(folder.read("KEO_ERR.LOG")).contains("HTMLHelp.HHDisplayTopicID"));
}

TEST_F(HTMLHelpTest, ClosingIgnoresEveryFailure)
{
    // The first close works and the second throws, yet both reach closeAll and neither shows a
    // box.
    help.HHClose();
    display.failure = true;
    EXPECT_NO_THROW(help.HHClose());
    EXPECT_EQ(display.closings, 2);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}
