/*
 * Exercises the admin tool's tree, rebuild-history and upgrade commands on one user's trace and
 * history files, taken from the analysis fixtures. The fixture class writes the registry, the
 * trace and placeholder page copies. writeHistory adds the history files only for the tests that
 * call it, so the other tests see a user with a trace alone. run appends the program folder to
 * every command line. Results are compared with the fixture bytes to show what each command keeps,
 * rewrites or backs up. One test kills a child run part way through and checks that the next run
 * recovers.
 */
#include "AdminRun.h"
#include "TempProgramFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

using namespace keo::test;

namespace {

QByteArray fixture(const char* name)
{
    // KEO_TEST_DATA_DIR is a string literal, joined with the subfolder at compile time. A missing
    // fixture yields an empty array.
    QFile file(QStringLiteral(KEO_TEST_DATA_DIR "/analysis/") + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Léa's two days: a search on Google, then its next page, an empty session, a search on
// Qwant; two pages marked, one deleted, some pages saved.
class HistoryCommandsTest : public ::testing::Test
{
protected:
    HistoryCommandsTest()
    {
        folder.write("KEO.ini", crlf("[PASSWORD]\nCODE=\n"));
        // The registry lists one user, with a CRLF line end.
        folder.write("Users/Users.txt", "lea\r\n");
        folder.write("Users/lea/lea.csv", fixture("lea.csv"));
        // Placeholder pages written under html for the copy names listed here; their content does
        // not matter.
        for (const char* copy : {"260302_140525", "260302_140541", "260302_140710", "260302_140830",
                                 "260303_083020", "260303_083100"})
            folder.write(QStringLiteral("Users/lea/html/%1.htm").arg(copy), "<html></html>");
    }

    // Kept out of the constructor so the rebuild tests can start from the trace alone.
    void writeHistory()
    {
        folder.write("Users/lea/lea_Histo.csv", fixture("lea_Histo.csv"));
        folder.write("Users/lea/lea_Histo_M.txt", fixture("lea_Histo_M.txt"));
        folder.write("Users/lea/lea_Histo_S.txt", fixture("lea_Histo_S.txt"));
    }

    // Taken by value so the folder option can be appended without touching the caller's list.
    AdminRun run(QStringList arguments)
    {
        arguments << "--app-folder" << folder.path();
        return runAdmin(arguments);
    }

    TempProgramFolder folder{TempProgramFolder::WithDeliveredFiles};
};

} // namespace

TEST_F(HistoryCommandsTest, TreePrintsTheSessionsAsTheViewerShowsThem)
{
    writeHistory();
    // Without --admin the tree shows sessions, searches, sites and pages, with copy counts and
    // marks but no durations.
    const AdminRun user = run({"tree", "lea"});
    EXPECT_EQ(user.status, 0) << user.err.toStdString();
    EXPECT_EQ(user.out,
              QStringLiteral("Sessions\n"
                             "  session :  2 mars 2026 - 14:05\n"
                             "    Google\n"
                             "    Google rech Simple - equ : éléphant d'Afrique - 1 - 1 copie\n"
                             "      fr.wikipedia.org [marqué]\n"
                             "        /wiki/%C3%89l%C3%A9phant_d%27Afrique - 2 copies\n"
                             "        /wiki/Savane [marqué]\n"
                             "      www.nationalgeographic.fr [marqué]\n"
                             "        /animaux/elephants [marqué]\n"
                             "    Google rech Simple - equ : éléphant d'Afrique - 10 - 1 copie\n"
                             "  session :  3 mars 2026 - 08:30\n"
                             "    Qwant rech Simple - equ : savane - 1\n"
                             "      fr.vikidia.org\n"
                             "        /wiki/Savane - 1 copie\n"
                             "        /wiki/Savane_africaine - 1 copie\n"
                             "      home\n"
                             "        /lea/Documents/expos%C3%A9.html\n"));

    // --admin adds durations and visit counts to the same tree; the lines and their order stay as
    // above.
    const AdminRun admin = run({"tree", "lea", "--admin"});
    EXPECT_EQ(admin.status, 0) << admin.err.toStdString();
    EXPECT_EQ(
        admin.out,
        QStringLiteral(
            "Sessions\n"
            "  session :  2 mars 2026 - 14:05\n"
            "    Google durée : 13 s\n"
            "    Google rech Simple - equ : éléphant d'Afrique - 1 - 1 copie durée : 31 s\n"
            "      fr.wikipedia.org durée : 109 s [marqué]\n"
            "        /wiki/%C3%89l%C3%A9phant_d%27Afrique - 2 copies - 2 visites - durée : 69 s\n"
            "        /wiki/Savane - durée : 40 s [marqué]\n"
            "      www.nationalgeographic.fr durée : 45 s [marqué]\n"
            "        /animaux/elephants - durée : 45 s [marqué]\n"
            "    Google rech Simple - equ : éléphant d'Afrique - 10 - 1 copie\n"
            "  session :  3 mars 2026 - 08:30\n"
            "    Qwant rech Simple - equ : savane - 1 durée : 15 s\n"
            "      fr.vikidia.org durée : 80 s\n"
            "        /wiki/Savane - 1 copie - durée : 40 s\n"
            "        /wiki/Savane_africaine - 1 copie - durée : 40 s\n"
            "      home\n"
            "        /lea/Documents/expos%C3%A9.html - durée : 0 s\n"));

    // Looking writes nothing.
    EXPECT_EQ(folder.read("Users/lea/lea_Histo.csv"), fixture("lea_Histo.csv"));
    EXPECT_EQ(folder.read("Users/lea/lea.csv"), fixture("lea.csv"));
    // tree without a user name is a usage error, status 2, which is distinct from the status 1 of
    // a failed command.
    EXPECT_EQ(run({"tree"}).status, 2);
}

TEST_F(HistoryCommandsTest, RebuildHistoryFindsThePreviousCopyNamesBack)
{
    writeHistory();
    // With both trace and history present, the rebuild reuses the copy names of the existing
    // history. The result equals the fixture, and the former file is kept as _Old.
    const AdminRun first = run({"rebuild-history", "lea"});
    EXPECT_EQ(first.status, 0) << first.err.toStdString();
    EXPECT_EQ(first.err, "[KEO-Keoscope] Le fichier historique a été créé à partir du fichier des "
                         "traces\net du précédent fichier des historiques :\n" +
                             folder.file("Users/lea/lea_Histo.csv") + "\n");
    EXPECT_EQ(folder.read("Users/lea/lea_Histo.csv"), fixture("lea_Histo.csv"));
    EXPECT_EQ(folder.read("Users/lea/lea_Histo.csv_Old"), fixture("lea_Histo.csv"));
    EXPECT_EQ(folder.read("Users/lea/lea_Histo_M.txt"), fixture("lea_Histo_M.txt"));

    // A backup is there now: without --yes it stays, and so does everything.
    folder.write("Users/lea/lea_Histo.csv_Old", "sauvegarde\r\n");
    // A backup already exists, so the rebuild asks before replacing it. Without --yes it is
    // refused with status 1, and the backup keeps its content.
    const AdminRun refused = run({"rebuild-history", "lea"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.endsWith("[Mise à jour de fichier] Mise à jour non effectuée.\n"));
    EXPECT_EQ(folder.read("Users/lea/lea_Histo.csv_Old"), "sauvegarde\r\n");

    // With --yes the backup is replaced by the current history, and the rebuilt file again matches
    // the fixture.
    const AdminRun yes = run({"rebuild-history", "lea", "--yes"});
    EXPECT_EQ(yes.status, 0) << yes.err.toStdString();
    EXPECT_EQ(folder.read("Users/lea/lea_Histo.csv_Old"), fixture("lea_Histo.csv"));
    EXPECT_EQ(folder.read("Users/lea/lea_Histo.csv"), fixture("lea_Histo.csv"));
}

TEST_F(HistoryCommandsTest, ARebuildStoppedBeforeItsEndLosesNoCopyName)
{
    // Killed between its two renames: the former history is the backup, the new one lies
    // complete beside the place it was going to.
    folder.write("Users/lea/lea_Histo.csv_Old", fixture("lea_Histo.csv"));
    // There is no lea_Histo.csv, only _Old and a short _Nouveau. The rerun must rebuild from
    // _Old's copy names and remove _Nouveau.
    folder.write("Users/lea/lea_Histo.csv_Nouveau", "version 4.3\r\nlea\r\n\"1\",\"O\"");
    const AdminRun again = run({"rebuild-history", "lea", "--yes"});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_EQ(folder.read("Users/lea/lea_Histo.csv"), fixture("lea_Histo.csv"));
    EXPECT_EQ(folder.read("Users/lea/lea_Histo.csv_Old"), fixture("lea_Histo.csv"));
    EXPECT_FALSE(folder.exists("Users/lea/lea_Histo.csv_Nouveau"));

    // Killed while it reads a long trace, then run again.
    QByteArray trace = fixture("lea.csv");
    // 300000 extra navigation lines make the read long enough for the kill below to land while the
    // rebuild is still running.
    for (int i = 0; i < 300000; ++i)
        trace += "\"05/03/2026\",\"10:00:00\",10,\"DNav\",1,\"\",\"vers cadre : - \","
                 "\"http://exemple.fr/p" +
                 QByteArray::number(i) + "\"\r\n";
    folder.write("Users/lea/lea.csv", trace);
    // With _Old removed, the loop below can see the moment the run writes its backup.
    QFile::remove(folder.file("Users/lea/lea_Histo.csv_Old"));
    QProcess child;
    // Started directly rather than through runAdmin, because the test needs the process handle to
    // kill it.
    child.start(QStringLiteral(KEO_ADMIN_PROGRAM),
                {"rebuild-history", "lea", "--yes", "--app-folder", folder.path()});
    ASSERT_TRUE(child.waitForStarted());
    QElapsedTimer started;
    started.start();
    // Polls in 2 ms steps for up to 400 ms, stopping as soon as the backup exists or the child has
    // ended. The kill then lands at some point within the run.
    while (started.elapsed() < 400 && child.state() == QProcess::Running &&
           !folder.exists("Users/lea/lea_Histo.csv_Old"))
        child.waitForFinished(2);
    child.kill();
    // Waits for the killed child to be gone before the retry touches the same files.
    child.waitForFinished(60000);

    const AdminRun retry = run({"rebuild-history", "lea", "--yes"});
    EXPECT_EQ(retry.status, 0) << retry.err.toStdString();
    // The fixture's lines come first and the appended navigation follows, so startsWith shows that
    // the earlier copy names survived.
    EXPECT_TRUE(folder.read("Users/lea/lea_Histo.csv").startsWith(fixture("lea_Histo.csv")));
    EXPECT_FALSE(folder.exists("Users/lea/lea_Histo.csv_Nouveau"));
}

TEST_F(HistoryCommandsTest, RebuildHistoryFromTheTraceAloneOrRefused)
{
    // Without a history file, the rebuild works from the trace alone and says so on stderr.
    const AdminRun alone = run({"rebuild-history", "lea"});
    EXPECT_EQ(alone.status, 0) << alone.err.toStdString();
    EXPECT_EQ(alone.err, "[KEO-Keoscope] Le fichier historique a été créé uniquement à partir\n du "
                         "fichier des traces :\n" +
                             folder.file("Users/lea/lea_Histo.csv") + "\n");
    const QByteArray rebuilt = folder.read("Users/lea/lea_Histo.csv");
    // The file begins with the version line, the user name and a session-opening record.
    EXPECT_TRUE(rebuilt.startsWith("version 4.3\r\nlea\r\n\"1\",\"O\",\"OSess\""));
    // The rebuilt file has 19 line ends. No line names a .htm copy, because there was no earlier
    // history to take copy names from.
    EXPECT_EQ(rebuilt.count("\r\n"), 19);
    EXPECT_FALSE(rebuilt.contains(".htm\""));

    // A trace naming another user makes the rebuild refuse and leave the previous history as it
    // was.
    folder.write("Users/lea/lea.csv", "version 4.3\r\nanne\r\n");
    const AdminRun other = run({"rebuild-history", "lea"});
    EXPECT_EQ(other.status, 1);
    EXPECT_TRUE(other.err.contains("n'est pas compatible avec cette version."));
    EXPECT_EQ(folder.read("Users/lea/lea_Histo.csv"), rebuilt);
}

TEST_F(HistoryCommandsTest, KeosStartPageAndErrorPagesStayOutOfTheRebuiltTree)
{
    // The start page's address as the trace records it: the fully encoded file URL of accueil.htm
    // in the program folder.
    const QByteArray accueil =
        QUrl::fromLocalFile(folder.file("accueil.htm")).toString(QUrl::FullyEncoded).toUtf8();
    // Builds one navigation record for the given time and address.
    auto dnav = [](const char* heure, const QByteArray& address) {
        return "\"04/03/2026\",\"" + QByteArray(heure) +
               "\",10,\"DNav\",1,\"origine : inconnue\",\"vers cadre : - \",\"" + address +
               "\"\r\n";
    };
    // Appends a new session: the start page, a site, an error page, another site, then the start
    // page again.
    folder.write("Users/lea/lea.csv",
                 fixture("lea.csv") + "\"04/03/2026\",\"09:00:00\",1,\"OSess\",0,\"\"\r\n" +
                     dnav("09:00:02", accueil) + dnav("09:00:20", "http://www.ecole.fr/") +
                     dnav("09:00:40", "chrome-error://chromewebdata/") +
                     dnav("09:01:00", "http://www.musee.fr/") + dnav("09:01:30", accueil));
    const AdminRun rebuilt = run({"rebuild-history", "lea"});
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.err.toStdString();
    // Traced as they were, in the history file too: only the analysis leaves them out.
    const QByteArray lines = folder.read("Users/lea/lea_Histo.csv");
    // Both visits to the start page are written to the history.
    EXPECT_EQ(lines.count(accueil), 2);
    EXPECT_TRUE(lines.contains("chrome-error://chromewebdata/"));

    const AdminRun tree = run({"tree", "lea", "--admin"});
    EXPECT_EQ(tree.status, 0) << tree.err.toStdString();
    // In the tree, the start page and the error page are left out and the rest forms one direct
    // consultation. The first site's 40 s runs from 09:00:20 to the next site at 09:01:00.
    EXPECT_TRUE(tree.out.endsWith(QStringLiteral("  session :  4 mars 2026 - 09:00\n"
                                                 "    Consultation directe\n"
                                                 "      www.ecole.fr durée : 40 s\n"
                                                 "        / - durée : 40 s\n"
                                                 "      www.musee.fr\n"
                                                 "        / - durée : 0 s\n")))
        << tree.out.toStdString();
}

TEST_F(HistoryCommandsTest, UpgradeUpdatesAnEarlierTraceOnly)
{
    // A current-version trace needs no upgrade: status 0, a message on stderr, and the file
    // unchanged.
    const AdminRun useless = run({"upgrade", "lea"});
    EXPECT_EQ(useless.status, 0);
    EXPECT_EQ(useless.err, QStringLiteral("[KEO-Keoscope]  Mise à jour inutile ...\n\nLe fichier "
                                          "des TRACES correspond déjà à la version actuelle\n"));
    EXPECT_EQ(folder.read("Users/lea/lea.csv"), fixture("lea.csv"));

    QByteArray earlier = fixture("lea.csv");
    // Overwrites the first 11 bytes, the "version 4.3" header, with "version 4.1", so the trace
    // reads as an earlier one.
    earlier.replace(0, 11, "version 4.1");
    folder.write("Users/lea/lea.csv", earlier);
    // A copy at the root of the user's folder, which the upgrade must move into html.
    folder.write("Users/lea/260302_140512.htm", "<html></html>");
    const AdminRun updated = run({"upgrade", "lea"});
    EXPECT_EQ(updated.status, 0) << updated.err.toStdString();
    EXPECT_EQ(folder.read("Users/lea/lea.csv"), fixture("lea.csv"));
    EXPECT_EQ(folder.read("Users/lea/lea.csv_Old"), earlier);
    EXPECT_TRUE(folder.exists("Users/lea/html/260302_140512.htm"));
    EXPECT_FALSE(folder.exists("Users/lea/260302_140512.htm"));

    // Run again without --yes while lea.csv_Old exists from the previous upgrade: the run is
    // refused, and the trace stays as written.
    folder.write("Users/lea/lea.csv", earlier);
    const AdminRun refused = run({"upgrade", "lea"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(folder.read("Users/lea/lea.csv"), earlier);
}
