/*
 * Runs the admin command-line program through admin() on a copied users folder and checks its exit
 * status, standard output, error text, the Users.txt registry and the files left behind. It covers
 * operations refused without --yes, an archive and restore round trip, the three delete modes and
 * the deletion of a group, arguments refused with status 2, and an unknown name and a non-zip file
 * refused with status 1. unzipList uses the external unzip tool to list what an archive holds.
 */
#include "AdminUsersFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace keo::test;

namespace {

// The registry the folder starts with: six names in registry order, each ended by CR LF; tests
// compare with it to show that nothing changed.
const QByteArray kRegistry = "ab\r\nanne\r\ncab\r\nabc\r\npaul\r\nequipe\r\n";

class AdminOperationsCommands : public AdminUsersFolder
{
protected:
    AdminOperationsCommands() : AdminUsersFolder(QStringLiteral("adminops/users")) {}

    // The names that the unzip command lists in an archive, sorted.
    QStringList unzipList(const QString& relative) const
    {
        QProcess process;
        // -Z1 lists one entry name per line; the path is taken from the "eleves" users folder.
        process.start("unzip", {"-Z1", folder.file("eleves/" + relative)});
        process.waitForFinished(60000);
        QStringList names = QString::fromUtf8(process.readAllStandardOutput()).split('\n');
        // The trailing newline leaves an empty last piece, which is dropped; sorting makes the
        // comparison independent of the archive's own order.
        names.removeAll(QString());
        names.sort();
        return names;
    }
};

TEST_F(AdminOperationsCommands, WithoutYesNothingIsDone)
{
    const QList<QStringList> commands{
        {"archive", "anne"},
        {"archive", "anne", "--delete"},
        {"delete", "ab", "--mode", "all"},
        {"delete", "ab", "--mode", "name"},
        {"delete", "anne", "--mode", "pages"},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        // Each command without --yes must end with status 1, print nothing and leave the registry
        // and data untouched.
        const AdminRun r = admin(command);
        EXPECT_EQ(r.status, 1) << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
        EXPECT_EQ(read("Users.txt"), kRegistry);
        EXPECT_FALSE(exists("anne.zip"));
        EXPECT_TRUE(exists("ab/ab.csv"));
        EXPECT_TRUE(exists("anne/html/060102_101010.htm"));
    }
    // The registered user's restore asks first too.
    ASSERT_EQ(admin({"archive", "anne", "--yes"}).status, 0);
    // The restore of a user still registered stops on its warning when --yes is absent.
    const AdminRun restore = admin({"restore", folder.file("eleves/anne.zip")});
    EXPECT_EQ(restore.status, 1);
    EXPECT_TRUE(restore.err.startsWith(
        "[Régénération d'un utilisateur] Attention : cet utilisateur étant inscrit,\n"));
}

TEST_F(AdminOperationsCommands, ArchiveThenRestoreRoundTrip)
{
    // "Anne" is given capitalised, yet the output names the registered "anne", before cab as in
    // the list.
    AdminRun r = admin({"archive", "cab", "Anne", "--yes"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // In the list's order, one name a line.
    EXPECT_EQ(r.out, "anne\ncab\n");
    EXPECT_EQ(unzipList("cab.zip"), QStringList({"cab.csv", "cab_Histo.csv", "html/digest.htm"}));
    EXPECT_TRUE(unzipList("anne.zip").contains("html/060102_101010.img/B.gif"));
    // Archiving without --delete keeps the registry as it was.
    EXPECT_EQ(read("Users.txt"), kRegistry);

    // cab.zip already exists from the first archive; the notice goes to the error text, but the
    // run still succeeds, and cab leaves both the registry and the folder.
    r = admin({"archive", "cab", "--delete", "--yes"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "cab\n");
    EXPECT_TRUE(r.err.contains("[KEO-Keoscope] Il existe déjà un fichier de même nom :\n"));
    EXPECT_EQ(read("Users.txt"), "ab\r\nanne\r\nabc\r\npaul\r\nequipe\r\n");
    EXPECT_FALSE(exists("cab"));

    // The restore registers cab again at the end of Users.txt and brings its files back.
    r = admin({"restore", folder.file("eleves/cab.zip"), "--yes"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "cab\n");
    EXPECT_TRUE(r.err.endsWith(
        "[Régénération d'un utilisateur] cab a été inscrit\ndans la liste des utilisateurs.\n"));
    EXPECT_EQ(read("Users.txt"), "ab\r\nanne\r\nabc\r\npaul\r\nequipe\r\ncab\r\n");
    EXPECT_EQ(read("cab/cab.csv"), "version 4.3\r\ncab\r\n");
    EXPECT_TRUE(exists("cab/html/digest.htm"));

    // A relative path names a file of the current folder.
    QProcess process;
    // The program is started directly, with the app and users folders given, so that the relative
    // "cab.zip" is resolved against the working directory.
    process.setWorkingDirectory(folder.file("eleves"));
    process.start(KEO_ADMIN_PROGRAM, {"restore", "cab.zip", "--yes", "--app-folder", folder.path(),
                                      "--users-folder", folder.file("eleves")});
    process.waitForFinished(60000);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardOutput(), "cab\n");
}

TEST_F(AdminOperationsCommands, DeleteInItsThreeModes)
{
    // Names come out in list order, ab then cab, though given as cab ab; name mode unregisters
    // them but keeps ab's data.
    AdminRun r = admin({"delete", "cab", "ab", "--mode", "name", "--yes"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "ab\ncab\n");
    EXPECT_EQ(read("Users.txt"), "anne\r\nabc\r\npaul\r\nequipe\r\n");
    EXPECT_TRUE(exists("ab/ab.csv"));
    EXPECT_TRUE(r.err.endsWith("[Suppression(s) d'utilisateur(s)] Suppression(s) effectuée(s) "
                               "pour :\nab\ncab\n"));

    // Mode all removes the folder as well as the registry line.
    r = admin({"delete", "abc", "--mode", "all", "--yes"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "abc\n");
    EXPECT_EQ(read("Users.txt"), "anne\r\npaul\r\nequipe\r\n");
    EXPECT_FALSE(exists("abc"));

    // Mode pages keeps anne registered, her reports and her csv; it empties html and adds one
    // archives subfolder named by six digits, an underscore and six digits.
    r = admin({"delete", "anne", "--mode", "pages", "--yes"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "anne\n");
    EXPECT_EQ(read("Users.txt"), "anne\r\npaul\r\nequipe\r\n");
    EXPECT_TRUE(QDir(folder.file("eleves/anne/html")).isEmpty());
    EXPECT_TRUE(exists("anne/rapports/bilan/rapport.htm"));
    EXPECT_EQ(read("anne/anne.csv"), "version 4.3\r\nanne\r\n");
    const QStringList stamps =
        QDir(folder.file("eleves/anne/archives")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(stamps.size(), 1);
    EXPECT_TRUE(QRegularExpression("^\\d{6}_\\d{6}$").match(stamps.first()).hasMatch());

    // Deleting a group reports it, empties Groupes.txt and removes the name from the registry.
    r = admin({"delete", "equipe", "--mode", "all", "--yes"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("[Suppression d'un groupe] equipe est un groupe.\n"));
    EXPECT_EQ(read("Groupes.txt"), QByteArray());
    EXPECT_EQ(read("Users.txt"), "anne\r\npaul\r\n");
}

TEST_F(AdminOperationsCommands, RefusedArguments)
{
    // Missing mode, unknown mode, missing name and bare commands are refused with status 2, even
    // with --yes.
    for (const QStringList& command : QList<QStringList>{{"delete", "ab"},
                                                         {"delete", "ab", "--mode", "tout"},
                                                         {"delete", "--mode", "all"},
                                                         {"archive"},
                                                         {"restore"}}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const AdminRun r = admin(command + QStringList{"--yes"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, QString());
    }

    // Names must be registered; nothing is done for the others either.
    AdminRun r = admin({"delete", "ab", "inconnu", "--mode", "all", "--yes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "[KEO-Keoscope] inconnu n'est pas inscrit dans la liste des utilisateurs.\n");
    // The registered ab is left untouched because the other name was refused.
    EXPECT_TRUE(exists("ab/ab.csv"));

    // A zip file that is not one.
    folder.write("ailleurs/zoe.zip", "pas une archive");
    r = admin({"restore", folder.file("ailleurs/zoe.zip"), "--yes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, QString());
    // The reason comes with the number, and goes to the error log too.
    EXPECT_TRUE(r.err.endsWith("[KEO-Keoscope] L'erreur 321 s'est produite lors de la "
                               "régénération.\nLe fichier " +
                               folder.file("ailleurs/zoe.zip") +
                               " n'est pas une archive zip.\nLa régénération n'est donc pas "
                               "effectuée.\n"))
        << r.err.toStdString();
    // The error log entry carries the procedure name used by the tab's zip file button.
    EXPECT_TRUE(folder.read("KEO_ERR.LOG")
                    .contains("Erreur 321 dans "
                              "(TeacherCtl.CommandFichierZip_Click)"));
    // The failed restore registers nothing and makes no folder.
    EXPECT_EQ(read("Users.txt"), kRegistry);
    EXPECT_FALSE(exists("zoe"));
}

} // namespace
