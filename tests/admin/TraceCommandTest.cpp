/*
 * Checks the trace command. It prints each line of a user's trace with fields separated by '|' and
 * quotes removed, joins any fields after the sixth with ';', and decodes the Windows-1252 text. It
 * refuses a trace whose header names another user, and a registered user whose files are missing.
 */
#include "AdminRun.h"
#include "TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace keo::test;

TEST(AdminTrace, PrintsTheTraceAsItIsReadBack)
{
    TempProgramFolder folder(TempProgramFolder::WithDeliveredFiles);
    folder.write("KEO.ini", crlf("[PASSWORD]\nCODE=\n"));
    folder.write("Users/Users.txt", "anne\r\n");
    folder.write("Users/anne/anne_Histo.csv", "version 4.3\r\nanne\r\n");
    // The last three lines carry extra fields after the sixth; the third holds Windows-1252 bytes.
    folder.write("Users/anne/anne.csv",
                 "version 4.3\r\nanne\r\n"
                 "\"11/12/2026\",\"16:45:11\",1,\"OSess\",0,\"\"\r\n"
                 "\"11/12/2026\",\"16:45:20\",10,\"DNav\",1,\"origine : page courante\","
                 "\"vers cadre : - \",\"http://exemple.fr/a;b?q=1\"\r\n"
                 "\"11/12/2026\",\"16:45:21\",20,\"Titre\",1,\"L'\xE9t\xE9, enfin\"\r\n"
                 "\"11/12/2026\",\"16:45:22\",41,\"MDown\",0,\"2 A \",\"http://exemple.fr/b\"\r\n");

    const AdminRun run = runAdmin({"trace", "anne", "--app-folder", folder.path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The DNav line shows the extra fields joined with ';', while the ';' inside the URL stays as
    // it is.
    EXPECT_EQ(run.out, QStringLiteral("11/12/2026|16:45:11|1|OSess|0|\n"
                                      "11/12/2026|16:45:20|10|DNav|1|origine : page courante;vers "
                                      "cadre : - ;http://exemple.fr/a;b?q=1\n"
                                      "11/12/2026|16:45:21|20|Titre|1|L'été, enfin\n"
                                      "11/12/2026|16:45:22|41|MDown|0|2 A ;http://exemple.fr/b\n"));
    // Reading writes nothing.
    EXPECT_TRUE(folder.read("Users/anne/anne.csv").endsWith("\"http://exemple.fr/b\"\r\n"));
}

TEST(AdminTrace, AnIncompatibleOrMissingUserIsRefused)
{
    TempProgramFolder folder(TempProgramFolder::WithDeliveredFiles);
    folder.write("KEO.ini", crlf("[PASSWORD]\nCODE=\n"));
    // paul's trace is headed with anne's name, which makes it incompatible.
    folder.write("Users/paul/paul.csv", "version 4.3\r\nanne\r\n");
    folder.write("Users/paul/paul_Histo.csv", "version 4.3\r\npaul\r\n");
    // zoe is registered but has no folder.
    folder.write("Users/Users.txt", "paul\r\nzoe\r\n");

    const AdminRun other = runAdmin({"trace", "paul", "--app-folder", folder.path()});
    EXPECT_EQ(other.status, 1);
    EXPECT_TRUE(other.out.isEmpty());
    EXPECT_EQ(other.err, "[KEO-Keoscope] Le fichier des TRACES " +
                             folder.file("Users/paul/paul.csv") +
                             "\nn'est pas compatible avec cette version.\n");

    const AdminRun missing = runAdmin({"trace", "zoe", "--app-folder", folder.path()});
    EXPECT_EQ(missing.status, 1);
    // One missing-file message for each of zoe's two files.
    EXPECT_EQ(missing.err.count(QStringLiteral("n'existe pas. L'utilisateur est inscrit")), 2);
}
