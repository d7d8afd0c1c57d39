/*
 * Runs the admin tool's group-create, group-delete and check commands on a users folder "eleves"
 * that holds three registered users. Each test compares the exit status, stdout, stderr and the
 * files left behind. Within a test, later steps rely on the files that earlier steps wrote or
 * staged, so the steps must stay in their order.
 */
#include "AdminUsersFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace keo::test;

namespace {

// The members anne, paul and zoe of tests/data/groups in the users folder "eleves".
class AdminGroups : public AdminUsersFolder
{
protected:
    // The base class receives the fixture directory name and prepares the users folder from it.
    AdminGroups() : AdminUsersFolder(QStringLiteral("groups/users")) {}
};

// The expected Groupes.txt block, with CRLF line ends. The name is in lower case, the members
// appear once each in registry order, and the comment is split at its newline.
const QByteArray kEquipe =
    crlf("<Groupe>\n<Nom>\nequipe\n</Nom>\n<Liste>\nanne\npaul\nzoe\n</Liste>\n<Commentaire>\n"
         "Volcans, rivières\ntrois élèves\n</Commentaire>\n</Groupe>\n");

} // namespace

TEST_F(AdminGroups, GroupCreateMergesTheMembersInTheOrderOfTheList)
{
    // The mixed case of "Equipe" and "Paul" and the repeated "anne" exercise case folding and
    // merging of duplicates; the expected block lists three members.
    const AdminRun run = admin({"group-create", "Equipe", "zoe", "Paul", "anne", "anne",
                                "--comment", "Volcans, rivières\ntrois élèves"});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("equipe\n"));
    EXPECT_EQ(run.err, QString());
    // ansi() converts the expected text to the single-byte encoding the tool writes, so the
    // accented comment compares byte for byte.
    EXPECT_EQ(folder.read("eleves/Groupes.txt"), ansi(QString::fromUtf8(kEquipe)));
    // The group's name is appended to the registry after the users.
    EXPECT_EQ(folder.read("eleves/Users.txt"), crlf("anne\npaul\nzoe\nequipe\n"));
    // \xe8 is the single-byte form of the accented letter in the comment, which shows the history
    // line is written in that encoding too.
    EXPECT_TRUE(folder.read("eleves/equipe/equipe_Histo.csv")
                    .contains("\r\n\"7\",\"M\",\"Google\",\"Simple\",\"rivi\xe8res\""));
    EXPECT_TRUE(folder.exists("eleves/equipe/html/1.page1.img/b.gif"));
    EXPECT_TRUE(folder.exists("eleves/equipe/rapports/bilan(1)/rapport.htm"));
}

TEST_F(AdminGroups, GroupCreateRefusesWithThePanelsMessages)
{
    // Each case pairs a command line with its exact stderr; every case must exit 1 and print
    // nothing on stdout.
    const struct
    {
        QStringList arguments;
        QString err;
    } cases[] = {
        {{"group-create", "duo", "anne"},
         "[KEO-Keoscope] Un groupe doit contenir au moins 2 inscrits.\nCréation refusée.\n"},
        {{"group-create", "duo"},
         "[KEO-Keoscope] Création impossible car vous n'avez pas sélectionné\nles utilisateurs "
         "qui font partie de ce groupe. \n"},
        {{"group-create", "ANNE", "paul", "zoe"},
         "[KEO-Keoscope] Création impossible : nom de groupe identique à celui d'un "
         "utilisateur\n"},
        {{"group-create", "duo", "anne", "marc"},
         "[KEO-Keoscope] marc n'est pas inscrit dans la liste des utilisateurs.\n"},
        {{"group-create", "d?o", "anne", "paul"},
         "[KEO-Keoscope] Les caractères suivants sont interdits dans le nom d'un utilisateur : "
         "\n\n\\/:*?<>|\"\n\nCet utilisateur n'est donc pas inscrit.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const AdminRun run = admin(c.arguments);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, QString());
        EXPECT_EQ(run.err, c.err);
    }

    // A folder of the group's name is left as it is.
    QDir().mkpath(folder.file("eleves/ancien"));
    // An existing folder with the group's name blocks creation. Its empty listing after the run
    // shows nothing was written into it.
    const AdminRun folderTaken = admin({"group-create", "ancien", "anne", "paul"});
    EXPECT_EQ(folderTaken.status, 1);
    EXPECT_TRUE(folderTaken.err.startsWith(
        QStringLiteral("[KEO-Keoscope] Cet utilisateur ne peut-être inscrit car\t\n")));
    EXPECT_EQ(QDir(folder.file("eleves/ancien")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList());

    // After every refusal the registry is unchanged and Groupes.txt was never created, so no
    // refused case left a partial write.
    EXPECT_EQ(folder.read("eleves/Users.txt"), crlf("anne\npaul\nzoe\n"));
    EXPECT_FALSE(folder.exists("eleves/Groupes.txt"));
}

TEST_F(AdminGroups, GroupDeleteAsksAndAnswersThroughYes)
{
    // The group is created first so that group-delete has something to remove.
    ASSERT_EQ(admin({"group-create", "equipe", "anne", "paul"}).status, 0);
    const QString question =
        QStringLiteral("[Suppression d'un groupe] Toutes les données du groupe equipe\n vont "
                       "être supprimées.\n\nVous confirmez cette suppression ?\n");

    // Without --yes the question still goes to stderr and counts as a no: exit 1, and the group's
    // files stay.
    const AdminRun no = admin({"group-delete", "equipe"});
    EXPECT_EQ(no.status, 1);
    EXPECT_EQ(no.err, question);
    EXPECT_TRUE(folder.exists("eleves/equipe/equipe_Histo.csv"));

    // With --yes the same question is printed, then the group's folder and its block go.
    // Groupes.txt remains as an empty file, and the group's name leaves the registry.
    const AdminRun yes = admin({"group-delete", "equipe", "--yes"});
    EXPECT_EQ(yes.status, 0) << yes.err.toStdString();
    EXPECT_EQ(yes.err, question);
    EXPECT_FALSE(folder.exists("eleves/equipe"));
    EXPECT_EQ(folder.read("eleves/Groupes.txt"), QByteArray());
    EXPECT_EQ(folder.read("eleves/Users.txt"), crlf("anne\npaul\nzoe\n"));
    // A member's own files are not touched by deleting the group.
    EXPECT_TRUE(folder.exists("eleves/paul/html/page1.img/b.gif"));

    // A registered user that is not a group is refused, and its files are kept.
    const AdminRun unknown = admin({"group-delete", "anne", "--yes"});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.err, QStringLiteral("[KEO-Keoscope] Aucun groupe nommé « anne » dans "
                                          "Groupes.txt.\n"));
    EXPECT_TRUE(folder.exists("eleves/anne/anne.csv"));
}

TEST_F(AdminGroups, CheckPrintsOneLinePerRegisteredUser)
{
    EXPECT_EQ(admin({"check"}).out, QStringLiteral("anne ok\npaul ok\nzoe ok\n"));
    EXPECT_EQ(admin({"check"}).status, 0);
    // runAdmin is called directly so the users folder can point at a path that does not exist;
    // stdout then stays empty.
    const AdminRun unreachable =
        runAdmin({"check", "--app-folder", folder.path(), "--users-folder", folder.file("absent")});
    EXPECT_EQ(unreachable.status, 1);
    EXPECT_EQ(unreachable.out, QString());

    // Three faults are staged: a trace whose second line names another user, a missing history,
    // and a registered name without a folder.
    folder.write("eleves/paul/paul.csv", crlf("version 4.3\npierre\n"));
    QFile::remove(folder.file("eleves/zoe/zoe_Histo.csv"));
    folder.write("eleves/Users.txt", crlf("anne\npaul\nzoe\nmarc\n"));
    const AdminRun run = admin({"check"});
    EXPECT_EQ(run.status, 1);
    // One status line per registered user, in registry order. Any fault makes the whole run exit
    // 1. Stderr carries one message per fault, and two for the missing folder: history first, then
    // trace.
    EXPECT_EQ(run.out, QStringLiteral("anne ok\npaul TRACES incompatible\nzoe HISTORIQUES absent\n"
                                      "marc dossier absent\n"));
    const QString eleves = folder.file("eleves");
    EXPECT_EQ(run.err,
              QStringLiteral("[KEO-Keoscope] Le fichier des TRACES ") + eleves +
                  QStringLiteral("/paul/paul.csv\nn'est pas compatible avec cette version.\n"
                                 "[KEO-Keoscope] Le fichier des HISTORIQUES ") +
                  eleves +
                  QStringLiteral("/zoe/zoe_Histo.csv\nest absent.\n"
                                 "[KEO-Keoscope] Le chemin d'accès au fichier HISTORIQUES ") +
                  eleves +
                  QStringLiteral("/marc/marc_Histo.csv\nn'existe pas. L'utilisateur est inscrit "
                                 "mais son dossier est inexistant. \nSupprimez cet utilisateur "
                                 "et réinscrivez le.\n"
                                 "[KEO-Keoscope] Le chemin d'accès au fichier TRACES ") +
                  eleves +
                  QStringLiteral("/marc/marc.csv\nn'existe pas. L'utilisateur est inscrit mais "
                                 "son dossier est inexistant. \nSupprimez cet utilisateur et "
                                 "réinscrivez le.\n"));
}
