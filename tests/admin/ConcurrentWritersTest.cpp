/*
 * Starts several keo-admin processes at once on one users folder copied from the adminops/users
 * fixture, and checks that the shared registry files Users.txt and Groupes.txt stay consistent.
 * together() launches every process before waiting on any, so their runs overlap; each test then
 * reads the registry back to see that no name was lost or written twice. The lock tests plant a
 * .lck file beside a registry file to stand for a lock held elsewhere. They check that a refused
 * command leaves both the registry and the user folders exactly as they were.
 */
#include "AdminUsersFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QSysInfo>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace keo::test;

namespace {

// keo-admin runs started together on one users folder, as the machines of a room would.
class ConcurrentWriters : public AdminUsersFolder
{
protected:
    // Every test starts from this fixture, whose Users.txt already lists anne, paul and equipe and
    // whose Groupes.txt begins with the group equipe; the tests below rely on those entries.
    ConcurrentWriters() : AdminUsersFolder(QStringLiteral("adminops/users")) {}

    // Runs the commands at the same time; their exit statuses, in order.
    QList<int> together(const QList<QStringList>& commands) const
    {
        // All processes are started in this loop and only waited on in the next one, so they
        // really run at the same time; waiting inside this loop would run them one after another.
        // unique_ptr is needed because a QProcess cannot be copied or moved into the vector.
        std::vector<std::unique_ptr<QProcess>> processes;
        // The argument list is taken by value so the folder options can be appended without
        // changing the caller's list.
        for (QStringList arguments : commands) {
            arguments << "--app-folder" << folder.path() << "--users-folder"
                      << folder.file("eleves");
            auto process = std::make_unique<QProcess>();
            process->start(QStringLiteral(KEO_ADMIN_PROGRAM), arguments);
            processes.push_back(std::move(process));
        }
        QList<int> statuses;
        for (const auto& process : processes) {
            process->waitForFinished(120000);
            // A crashed run is reported as -1 rather than its exit code, as runAdmin does.
            statuses << (process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1);
        }
        return statuses;
    }

    // The names in Users.txt, read as Latin-1 and split on the CRLF the file uses; removing empty
    // strings drops empty pieces such as the one after a final CRLF.
    QStringList registered() const
    {
        QStringList names = QString::fromLatin1(read("Users.txt")).split("\r\n");
        names.removeAll(QString());
        return names;
    }
};

TEST_F(ConcurrentWriters, RegistrationsRunTogetherLoseNoName)
{
    // Each of the 50 rounds registers two distinct names at once, so the final list must be the
    // fixture's names plus 100 more. If two writers each read the file and then wrote it back, one
    // of the two names would go missing.
    QStringList expected = registered();
    for (int round = 0; round < 50; ++round) {
        const QString a = QStringLiteral("a%1").arg(round);
        const QString b = QStringLiteral("b%1").arg(round);
        const QList<int> statuses = together({{"register", a}, {"register", b}});
        EXPECT_EQ(statuses, QList<int>({0, 0})) << round;
        expected << a << b;
    }
    QStringList names = registered();
    names.sort();
    expected.sort();
    EXPECT_EQ(names, expected);
    // Once every run has ended, no lock file may remain beside Users.txt.
    EXPECT_FALSE(exists(".Users.txt.lck"));
}

TEST_F(ConcurrentWriters, GroupCreationsAndRegistrationsTogetherLoseNothing)
{
    for (int round = 0; round < 5; ++round) {
        const QString g = QStringLiteral("groupe%1").arg(round);
        const QString h = QStringLiteral("autre%1").arg(round);
        const QString u = QStringLiteral("eleve%1").arg(round);
        // Two group creations race one registration. The check on names below shows that
        // group-create also registers the group's name in Users.txt, so all three runs write that
        // file.
        const QList<int> statuses = together({{"group-create", g, "anne", "paul"},
                                              {"group-create", h, "ab", "cab"},
                                              {"register", u}});
        EXPECT_EQ(statuses, QList<int>({0, 0, 0})) << round;
    }
    const QStringList names = registered();
    const QString groups = QString::fromLatin1(read("Groupes.txt"));
    for (int round = 0; round < 5; ++round) {
        for (const QString& name :
             {QStringLiteral("groupe%1").arg(round), QStringLiteral("autre%1").arg(round),
              QStringLiteral("eleve%1").arg(round)})
            EXPECT_TRUE(names.contains(name)) << name.toStdString();
        EXPECT_TRUE(groups.contains("<Nom>\r\ngroupe" + QString::number(round) + "\r\n</Nom>"));
        EXPECT_TRUE(groups.contains("<Nom>\r\nautre" + QString::number(round) + "\r\n</Nom>"));
    }
    // The fixture's group equipe must still head Groupes.txt after all the concurrent rewrites.
    EXPECT_TRUE(groups.startsWith("<Groupe>\r\n<Nom>\r\nequipe\r\n</Nom>"));
}

TEST_F(ConcurrentWriters, TheSameNameRegisteredTwiceAtOnceIsRegisteredOnce)
{
    for (int round = 0; round < 10; ++round) {
        const QString name = QStringLiteral("double%1").arg(round);
        const QList<int> statuses = together({{"register", name}, {"register", name}});
        // Exactly one of the two runs succeeds; the other must fail rather than add a second line,
        // and the user's folder with its CSV file exists.
        EXPECT_EQ(statuses.count(0), 1) << round;
        EXPECT_EQ(registered().count(name), 1) << round;
        EXPECT_TRUE(exists(name + "/" + name + ".csv"));
    }
}

TEST_F(ConcurrentWriters, ALockThatCannotBeHadChangesNothing)
{
    // A lock held by a program still running, on another machine, during a wait shorter than
    // a lock left over takes to be known as such.
    folder.write("KEO.ini", crlf("[PASSWORD]\nCODE=\n\n[ATTENTE_VERROU]\nSECONDES=2\n"));
    // The lock's lines are the process, the program and the host, in that order, as the expected
    // message repeats them.
    folder.write("eleves/.Users.txt.lck", "4242\nkeo\nun-autre-poste\n");
    const QByteArray before = read("Users.txt");
    const AdminRun run = admin({"register", "zoe"});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Le fichier Users.txt est en cours de "
                                                "modification par le poste un-autre-poste "
                                                "(programme keo, processus 4242).\nRien n'a été "
                                                "modifié : réessayez dans quelques instants.")))
        << run.err.toStdString();
    // The refused run must leave Users.txt byte for byte as before and create no folder for zoe.
    EXPECT_EQ(read("Users.txt"), before);
    EXPECT_FALSE(exists("zoe"));

    // The lock of a program that ended on this machine is taken over.
    folder.write("eleves/.Users.txt.lck",
                 "999999\nkeo-admin\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    EXPECT_EQ(admin({"register", "zoe"}).status, 0);
    EXPECT_TRUE(registered().contains("zoe"));
}

// Folder contents by relative path, to tell that nothing of a user went.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> files;
    // Hidden files are included so dot files inside a user folder count too; directories are not
    // entries, so only files are compared.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        // A file that cannot be opened is left out of the map instead of failing the snapshot.
        if (file.open(QIODevice::ReadOnly))
            files.insert(QDir(root).relativeFilePath(path), file.readAll());
    }
    return files;
}

TEST_F(ConcurrentWriters, NothingIsDeletedWhenTheRegistryCannotBeChanged)
{
    // A one-second lock wait keeps each refused case short.
    folder.write("KEO.ini", crlf("[PASSWORD]\nCODE=\n\n[ATTENTE_VERROU]\nSECONDES=1\n"));
    // Each case pairs a deleting command with the registry file whose lock must block it and the
    // user or group folder it would otherwise remove.
    const struct
    {
        const char* what;
        QStringList command;
        const char* lockedFile;
        QString user;
    } cases[] = {
        {"archive with deletion", {"archive", "anne", "--delete", "--yes"}, "Users.txt", "anne"},
        {"deletion of all", {"delete", "paul", "--mode", "all", "--yes"}, "Users.txt", "paul"},
        {"deletion of a group", {"group-delete", "equipe", "--yes"}, "Users.txt", "equipe"},
        {"group deletion, groups file locked",
         {"group-delete", "equipe", "--yes"},
         "Groupes.txt",
         "equipe"},
    };
    for (const auto& c : cases) {
        const QString lock = QStringLiteral("eleves/.") + c.lockedFile + QStringLiteral(".lck");
        // The lock names another host, as in ALockThatCannotBeHadChangesNothing, so it stays held
        // for the whole wait.
        folder.write(lock, "999999\nkeo\nun-autre-poste\nid\nboot\njeton\n");
        const auto before = snapshot(folder.file("eleves/" + c.user));
        // A non-empty snapshot shows the folder exists, so an unchanged snapshot afterwards means
        // nothing was deleted, not that there was nothing to delete.
        ASSERT_FALSE(before.isEmpty()) << c.what;
        const AdminRun run = admin(c.command);
        EXPECT_EQ(run.status, 1) << c.what << run.err.toStdString();
        EXPECT_TRUE(registered().contains(c.user)) << c.what;
        EXPECT_EQ(snapshot(folder.file("eleves/" + c.user)), before) << c.what;
        // Removing the lock keeps the cases independent. The last case locks Groupes.txt instead
        // of Users.txt, so group-delete must refuse when either of the two files is locked.
        QFile::remove(folder.file(lock));
    }
    // Once the registry can be changed, the same commands go through.
    EXPECT_EQ(admin({"archive", "anne", "--delete", "--yes"}).status, 0);
    EXPECT_FALSE(registered().contains("anne"));
    EXPECT_FALSE(exists("anne"));
    EXPECT_TRUE(exists("anne.zip"));
}

} // namespace
