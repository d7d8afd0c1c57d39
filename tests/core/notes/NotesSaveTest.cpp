/*
 * Exercises saving and loading of a user's notes file. SaveFragmentsFile writes fragments.txt from
 * the tree and appends a record to histofrags.txt. It also copies whatever changed since the
 * previous save into a backup folder named after the clock. LoadFragmentsFile reads the text back.
 * The tests set file times against the fixed clock, so the set of files counted as changed is
 * exact. Every save is preceded by Init or a rebuild of the tree.
 */
#include "NotesFixture.h"
#include "core/notes/FragmentsFile.h"

using namespace keo;
using namespace keo::test;

namespace {

class NotesSaveTest : public NotesFixture
{
protected:
    // The modification time set here is what the save compares to pick files changed since the
    // last save. An ASSERT failing inside this helper ends only the helper, not the calling test.
    void setModified(const QString& path, const QDateTime& at)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(at, QFileDevice::FileModificationTime));
    }

    // Lists only the plain files of a backup folder, sorted by name, so comparisons do not depend
    // on directory order.
    QStringList backupEntries(const QString& name) const
    {
        return QDir(html(name)).entryList(QDir::Files, QDir::Name);
    }

    // One day before the fixture clock. The tests give fragments.txt this time, so other files can
    // be placed on either side of the previous save.
    const QDateTime lastSave = clock.now().addDays(-1);
};

// This is the start of the record each save appends. It names the backup folder, which is built
// from the fixture clock.
const QByteArray kLogStart = "<sauvegarde>\r\n<date>\r\n14/03/2026 09:05:07\r\n</date>\r\n"
                             "<repertoire>\r\n260314_090507.frg\r\n</repertoire>\r\n";

TEST_F(NotesSaveTest, AUserWithoutNotesGetsHisFirstDocument)
{
    // With no notes file, loading gives an empty text rather than an error. Rebuilding from that
    // text still leaves the single default document made by Init.
    EXPECT_EQ(LoadFragmentsFile(app.errors, user.files()), QString());
    tree.Init();
    fragsText.RebuildFragsTree(tree, LoadFragmentsFile(app.errors, user.files()));

    EXPECT_TRUE(SaveFragmentsFile(app.errors, app.dialogs, app.clock, user.files(), tree));

    // Every line ends in CRLF, and a blank line closes the file.
    EXPECT_EQ(readHtml("fragments.txt"),
              QByteArray("<Document>\r\nNouveau Document\r\n</Document>\r\n\r\n"));
    EXPECT_EQ(readHtml("histofrags.txt"), kLogStart + "<fragments>\r\n</fragments>\r\n"
                                                      "<marquesetsuppr>\r\n</marquesetsuppr>\r\n"
                                                      "</sauvegarde>\r\n");
    // No backup folder is created when there is nothing to copy, even though the log record names
    // one.
    EXPECT_FALSE(existsHtml("260314_090507.frg"));
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // Saves only add to the log.
    clock.advanceSeconds(61);
    EXPECT_TRUE(SaveFragmentsFile(app.errors, app.dialogs, app.clock, user.files(), tree));
    const QByteArray log = readHtml("histofrags.txt");
    EXPECT_TRUE(log.startsWith(kLogStart));
    // Two saves give two records, each naming its own folder: 61 seconds moved the name from
    // ending in 090507 to ending in 090608.
    EXPECT_EQ(log.count("<sauvegarde>"), 2);
    EXPECT_TRUE(log.contains("260314_090608.frg"));
}

TEST_F(NotesSaveTest, WithoutANotesFileTheListsOfTheLastTwoHoursAreKept)
{
    folder.write("Users/anne/anne_Histo_M.txt", "1\r\n");
    folder.write("Users/anne/anne_Histo_S.txt", "2\r\n");
    // Without a notes file there is no previous save, so a two-hour window decides. The marks
    // list, one hour old, is copied and listed. The deletions list, three hours old, is left out.
    setModified(user.FileListMarksName(), clock.now().addSecs(-3600));
    setModified(user.FileListDelName(), clock.now().addSecs(-3 * 3600));
    tree.Init();

    EXPECT_TRUE(SaveFragmentsFile(app.errors, app.dialogs, app.clock, user.files(), tree));

    EXPECT_EQ(backupEntries("260314_090507.frg"), QStringList{"anne_Histo_M.txt"});
    EXPECT_TRUE(readHtml("histofrags.txt")
                    .endsWith("<fragments>\r\n</fragments>\r\n<marquesetsuppr>\r\n"
                              "anne_Histo_M.txt\r\n</marquesetsuppr>\r\n</sauvegarde>\r\n"));
}

TEST_F(NotesSaveTest, FragmentsChangedSinceTheLastSaveAreBackedUp)
{
    // Document B is nested inside A, after A's own fragment, so a walk of the tree meets 00000002
    // before 00000001. The log below keeps that walk order, not numeric order.
    const QByteArray notes = crlf("<Document>\nA\n"
                                  "<Fragment>\ndeux\n00000002.frg\nabout:blank\n\n</Fragment>\n"
                                  "<Document>\nB\n"
                                  "<Fragment>\nun\n00000001.frg\n260310_142233.htm\nhttp://a.fr/\n"
                                  "</Fragment>\n"
                                  "<Fragment>\ntrois\n00000003.frg\nabout:blank\n\n</Fragment>\n"
                                  "</Document>\n</Document>\n\n");
    writeHtml("fragments.txt", notes);
    // Each file holds its own name, so a backed-up copy can be matched to its source.
    for (const char* name :
         {"00000001.frg", "00000001.frg.cmt", "00000002.frg", "00000003.frg", "00000003.frg.cmt"})
        writeHtml(name, name);
    folder.write("Users/anne/anne_Histo_M.txt", "1\r\n");
    folder.write("Users/anne/anne_Histo_S.txt", "2\r\n");
    setModified(html("fragments.txt"), lastSave);
    setModified(html("00000001.frg"), lastSave.addSecs(60));
    setModified(html("00000002.frg"), lastSave.addSecs(1));
    setModified(html("00000003.frg.cmt"), lastSave.addSecs(60));
    // 00000003 only had its comment changed.
    setModified(html("00000003.frg"), lastSave.addSecs(-60));
    setModified(user.FileListMarksName(), lastSave.addSecs(-60));
    setModified(user.FileListDelName(), lastSave.addSecs(60));

    tree.Init();
    fragsText.RebuildFragsTree(tree, LoadFragmentsFile(app.errors, user.files()));
    // The rename makes the tree differ from the file on disk. This proves the save rewrites
    // fragments.txt from the tree, with the accented letter stored as a single byte.
    tree.Rename(key("A"), QStringLiteral("A renommé"));
    EXPECT_TRUE(SaveFragmentsFile(app.errors, app.dialogs, app.clock, user.files(), tree));

    const QByteArray written = readHtml("fragments.txt");
    QByteArray expected = notes;
    expected.replace("\r\nA\r\n", "\r\nA renomm\xE9\r\n");
    EXPECT_EQ(written, expected);
    // Copied are the fragments changed after the previous save with their comments, the deletions
    // list, and the notes file just written. Left out are 00000003, whose .frg is older even
    // though its comment is newer, and the older marks list.
    EXPECT_EQ(backupEntries("260314_090507.frg"),
              (QStringList{"00000001.frg", "00000001.frg.cmt", "00000002.frg", "anne_Histo_S.txt",
                           "fragments.txt"}));
    EXPECT_EQ(readHtml("260314_090507.frg/00000001.frg.cmt"), QByteArray("00000001.frg.cmt"));
    EXPECT_EQ(readHtml("260314_090507.frg/fragments.txt"), written);
    EXPECT_EQ(readHtml("histofrags.txt"),
              kLogStart + "<fragments>\r\n00000002.frg\r\n00000001.frg\r\n</fragments>\r\n"
                          "<marquesetsuppr>\r\nanne_Histo_S.txt\r\n</marquesetsuppr>\r\n"
                          "</sauvegarde>\r\n");
}

TEST_F(NotesSaveTest, AFailureStopsTheSaveWithTheUserClassMessage)
{
    tree.Init();
    QDir(html()).removeRecursively();

    // With the html folder gone, writing fragments.txt fails. The save returns false and shows
    // exactly one message, and no notes file is left behind.
    EXPECT_FALSE(SaveFragmentsFile(app.errors, app.dialogs, app.clock, user.files(), tree));

    ASSERT_EQ(dialogs.messages().size(), 1);
    const MessageBox box = dialogs.messages().first();
    EXPECT_EQ(box.text, QStringLiteral("Classe User - Erreur : 53\r\nProblème rencontré à la "
                                       "sauvegarde des fragments ou du fichier : fragments.txt"));
    EXPECT_EQ(box.title, QStringLiteral("KEO-Keoscope"));
    EXPECT_EQ(box.buttons, DialogButtons::Ok);
    EXPECT_FALSE(existsHtml("fragments.txt"));
}

TEST_F(NotesSaveTest, AnUnreadableNotesFileReadsAsEmpty)
{
    // A folder where the notes file should be cannot be read as a file, so loading gives an empty
    // text.
    QDir().mkpath(html("fragments.txt"));
    EXPECT_EQ(LoadFragmentsFile(app.errors, user.files()), QString());
    QDir(html("fragments.txt")).removeRecursively();
    // The bytes are read as Windows-1252, so the single-byte accented letters come back as the
    // expected text, and no message is shown.
    writeHtml("fragments.txt", "<Document>\r\nL'\xE9t\xE9\r\n</Document>\r\n\r\n");
    EXPECT_EQ(LoadFragmentsFile(app.errors, user.files()),
              QStringLiteral("<Document>\r\nL'été\r\n</Document>\r\n\r\n"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

} // namespace
