/*
 * Checks that the commands that only read a user refuse files written in version 4.2 and change
 * nothing, and that upgrade converts them to version 4.3. The fixture gives anne a trace and a
 * history headed "version 4.2", plus _Old backups left by an earlier conversion. The run() helper
 * points each command at the temporary folder.
 */
#include "AdminRun.h"
#include "FolderSnapshot.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace keo::test;

namespace {

// One trace line, expected to pass through the upgrade byte for byte and to print with '|'
// separators afterwards.
const QByteArray kTraceBody = "\"11/12/2026\",\"16:45:11\",1,\"OSess\",0,\"\"\r\n";

// Anne's files are still those of the previous version, and an earlier conversion left its
// backups.
class ReadingCommands : public ::testing::Test
{
protected:
    ReadingCommands()
    {
        folder.write("KEO.ini", crlf("[PASSWORD]\nCODE=\n"));
        folder.write("Users/Users.txt", "anne\r\n");
        folder.write("Users/anne/anne.csv", "version 4.2\r\nanne\r\n" + kTraceBody);
        folder.write("Users/anne/anne_Histo.csv", "version 4.2\r\nanne\r\n");
        // Backups already present, so the test shows that upgrade moves them aside instead of
        // overwriting them.
        folder.write("Users/anne/anne.csv_Old", "sauvegarde des traces\r\n");
        folder.write("Users/anne/anne_Histo.csv_Old", "sauvegarde de l'historique\r\n");
        folder.write("Users/anne/html/fragments.txt", crlf("<Document>\nExposé\n</Document>\n\n"));
    }

    AdminRun run(QStringList arguments) const
    {
        // Taken by value, so appending the folder option does not touch the caller's list.
        arguments << "--app-folder" << folder.path();
        return runAdmin(arguments);
    }

    TempProgramFolder folder{TempProgramFolder::WithDeliveredFiles};
};

} // namespace

TEST_F(ReadingCommands, CommandsThatReadTellAFileOfThePreviousVersionAndChangeNothing)
{
    // Snapshot taken once and compared after every command, so no single command may change the
    // Users folder.
    const QMap<QString, QByteArray> before = snapshotFolder(folder.file("Users"));
    const QStringList commands[] = {
        {"check"}, {"trace", "anne"}, {"tree", "anne"}, {"render", "anne", "Exposé"}};
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        const AdminRun result = run(command);
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(result.err.contains(QStringLiteral("version 4.2 : lancer keo-admin upgrade")))
            << result.err.toStdString();
        EXPECT_EQ(snapshotFolder(folder.file("Users")), before);
    }
    // check reports the outdated user on standard output as well as failing.
    EXPECT_EQ(run({"check"}).out, QStringLiteral("anne version 4.2 : lancer keo-admin upgrade\n"));
    // trace reports both files, the history first, each followed by the upgrade hint.
    EXPECT_EQ(
        run({"trace", "anne"}).err,
        "[KEO-Keoscope] Le fichier des HISTORIQUES " + folder.file("Users/anne/anne_Histo.csv") +
            "\nversion 4.2 : lancer keo-admin upgrade\n[KEO-Keoscope] Le fichier des "
            "TRACES " +
            folder.file("Users/anne/anne.csv") + "\nversion 4.2 : lancer keo-admin upgrade\n");
}

TEST_F(ReadingCommands, UpgradeConvertsAndKeepsTheEarlierBackups)
{
    const AdminRun upgrade = run({"upgrade", "anne"});
    EXPECT_EQ(upgrade.status, 0) << upgrade.err.toStdString();
    EXPECT_EQ(folder.read("Users/anne/anne.csv"), "version 4.3\r\nanne\r\n" + kTraceBody);
    EXPECT_EQ(folder.read("Users/anne/anne_Histo.csv"), QByteArray("version 4.3\r\nanne\r\n"));
    // The file as it was before the upgrade becomes the new _Old backup.
    EXPECT_EQ(folder.read("Users/anne/anne.csv_Old"), "version 4.2\r\nanne\r\n" + kTraceBody);
    // The earlier backups are renamed with _Old1 rather than being lost.
    EXPECT_EQ(folder.read("Users/anne/anne.csv_Old1"), QByteArray("sauvegarde des traces\r\n"));
    EXPECT_EQ(folder.read("Users/anne/anne_Histo.csv_Old1"),
              QByteArray("sauvegarde de l'historique\r\n"));

    const AdminRun check = run({"check"});
    EXPECT_EQ(check.status, 0) << check.err.toStdString();
    EXPECT_EQ(check.out, QStringLiteral("anne ok\n"));
    // After the upgrade the same trace line prints, fields joined by '|' and quotes removed.
    EXPECT_EQ(run({"trace", "anne"}).out, QStringLiteral("11/12/2026|16:45:11|1|OSess|0|\n"));
}
