#include "AdminUsersFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>
#include <gtest/gtest.h>

using namespace keo::test;

namespace {

// keo-admin with writes limited in size, as on a full disk: every command that rewrites a file
// fails with a message and exit 1, and leaves the files it was about to replace as they were.
class FullDisk : public AdminUsersFolder
{
protected:
    FullDisk() : AdminUsersFolder(QStringLiteral("adminops/users"))
    {
        // Registries larger than the limit, and whatever a run writes at its start written once.
        QByteArray registry = read("Users.txt");
        QByteArray comment;
        for (int i = 0; i < 60; ++i) {
            registry += "ancien" + QByteArray::number(i) + "\r\n";
            comment += "commentaire ";
        }
        folder.write("eleves/Users.txt", registry);
        QByteArray other = read("Groupes.txt");
        other.replace("equipe", "autre").replace("sortie au puy", comment);
        folder.write("eleves/Groupes.txt", read("Groupes.txt") + other);
        EXPECT_EQ(admin({"config"}).status, 0);
    }

    // Every file of the users folder with its content, temporary files included.
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> files;
        const QDir root(folder.file("eleves"));
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(root.relativeFilePath(path),
                         folder.read("eleves/" + root.relativeFilePath(path)));
        }
        return files;
    }
};

// The files that appeared, went or changed.
QStringList differences(const QMap<QString, QByteArray>& before,
                        const QMap<QString, QByteArray>& after)
{
    QStringList names;
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (after.value(it.key(), "<absent>") != it.value())
            names << it.key();
    }
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key()))
            names << it.key();
    }
    return names;
}

struct FullDiskCase
{
    const char* label;
    QStringList arguments;
    qint64 limit;
};

TEST_F(FullDisk, EveryRewriteLeavesThePreviousFilesAndFails)
{
    folder.write("eleves/anne/html/digest.htm", "ancien rendu");
    folder.write("eleves/anne/html/fragments.txt", crlf("<Document>\nVolcans\n</Document>\n\n"));
    const QList<FullDiskCase> cases{
        // Users.txt (36 bytes) cannot grow; the new folder's files could be written.
        {"register", {"register", "zoe"}, 300},
        // Not even the new user's trace and history can be written.
        {"register, history", {"register", "zoe"}, 10},
        {"delete --mode name", {"delete", "ab", "--mode", "name", "--yes"}, 300},
        {"group-delete", {"group-delete", "equipe", "--yes"}, 300},
        {"rebuild-history", {"rebuild-history", "anne"}, 150},
        {"render", {"render", "anne", "Volcans"}, 300},
    };
    for (const FullDiskCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QMap<QString, QByteArray> before = snapshot();
        const AdminRun run = admin(c.arguments, c.limit);
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        QMap<QString, QByteArray> after = snapshot();
        // A group's folder goes before its block is rewritten: it is the only change allowed.
        if (c.arguments.first() == QStringLiteral("group-delete")) {
            for (const QString& name : before.keys()) {
                if (name.startsWith(QStringLiteral("equipe/")))
                    after.insert(name, before.value(name));
            }
        }
        EXPECT_EQ(differences(before, after), QStringList());
        EXPECT_FALSE(exists("zoe"));
    }
}

TEST_F(FullDisk, TheMessageSaysTheDiskIsFull)
{
    const AdminRun run = admin({"register", "zoe"}, 300);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("[Users.AddUserName(zoe)] Erreur 61 à la "
                                                  "ligne 2.\nDisque plein : ") +
                                   folder.file("eleves/Users.txt")))
        << run.err.toStdString();

    // Nor could the report be logged: the box says so instead of hiding it.
    const AdminRun locked = admin({"register", "zoe"}, 10);
    EXPECT_EQ(locked.status, 1);
    EXPECT_TRUE(locked.err.contains(QStringLiteral("Ce rapport n'a pas pu être écrit dans "
                                                   "KEO_ERR.LOG : Disque plein")))
        << locked.err.toStdString();
}

} // namespace
