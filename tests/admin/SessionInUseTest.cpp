/*
 * Checks that commands which change a user's files refuse to run while that user's session is
 * open, and leave the users folder untouched. openSession takes the same QLockFile a KEO holds in
 * the user's folder, from this test process. So refusal() builds the expected text from this
 * machine's host name and this process's id, which the refusal quotes. The second test shows that
 * only a live holder blocks: reads and plain archiving pass, and a released lock or one left by an
 * ended program does not stop a rebuild.
 */
#include "AdminUsersFolder.h"
#include "FolderSnapshot.h"

#include <QCoreApplication>
#include <QLockFile>
#include <QSysInfo>
#include <gtest/gtest.h>

using namespace keo::test;

namespace {

class SessionInUseTest : public AdminUsersFolder
{
protected:
    SessionInUseTest() : AdminUsersFolder(QStringLiteral("adminops/users")) {}

    // The lock a KEO holds in the user's folder while his session is open; this test's
    // process stands for that KEO.
    std::unique_ptr<QLockFile> openSession(const QString& name) const
    {
        auto lock = std::make_unique<QLockFile>(folder.file("eleves/" + name + "/.session.lck"));
        lock->setStaleLockTime(0);
        // Zero timeout, so a lock that is already held fails at once instead of waiting.
        EXPECT_TRUE(lock->tryLock(0));
        // The lock stays held until the returned pointer is destroyed, since QLockFile unlocks in
        // its destructor.
        return lock;
    }

    static QString refusal(const QString& title, const QString& name)
    {
        // The quoted program name and process id are those of the test process, because that
        // process holds the lock.
        return u'[' + title + QStringLiteral("] La session de ") + name +
               QStringLiteral(" est ouverte par le poste %1 (programme keo-tests-admin, "
                              "processus %2).\nSes fichiers ne peuvent pas être modifiés tant "
                              "qu'elle dure : rien n'a été fait pour ")
                   .arg(QSysInfo::machineHostName())
                   .arg(QCoreApplication::applicationPid()) +
               name + QStringLiteral(".\n");
    }
};

TEST_F(SessionInUseTest, CommandsThatChangeAUsersFilesChangeNothingWhileHisSessionIsOpen)
{
    // Creates eleves/anne.zip for the restore case below.
    ASSERT_EQ(admin({"archive", "anne", "--yes"}).status, 0);
    struct Case
    {
        QStringList command;
        QString name;
        QString title;
    };
    const Case cases[] = {
        {{"rebuild-history", "anne"}, "anne", "KEO-Keoscope"},
        {{"upgrade", "anne"}, "anne", "KEO-Keoscope"},
        {{"delete", "anne", "--mode", "all"}, "anne", "Suppression(s) d'utilisateur(s)"},
        {{"delete", "anne", "--mode", "name"}, "anne", "Suppression(s) d'utilisateur(s)"},
        {{"delete", "anne", "--mode", "pages"}, "anne", "Suppression(s) d'utilisateur(s)"},
        {{"archive", "anne", "--delete"}, "anne", "Archivage(s) d'utilisateur(s)"},
        {{"restore", folder.file("eleves/anne.zip")}, "anne", "Régénération d'un utilisateur"},
        {{"group-delete", "equipe"}, "equipe", "Suppression d'un groupe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.join(u' ').toStdString());
        // Taken fresh in each pass and released at the end of it, so each command meets a held
        // lock.
        const auto session = openSession(c.name);
        const auto before = snapshotFolder(folder.file("eleves"));
        // --yes answers any confirmation, so a refusal can only come from the lock.
        const AdminRun run = admin(QStringList(c.command) << "--yes");
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, QString());
        EXPECT_TRUE(run.err.contains(refusal(c.title, c.name))) << run.err.toStdString();
        // The whole users folder is compared, so a partial change by any command fails the case.
        EXPECT_EQ(snapshotFolder(folder.file("eleves")), before);
    }
}

TEST_F(SessionInUseTest, OnlyARunningSessionHoldsTheUsersFiles)
{
    {
        // The inner scope releases the lock before the rebuild below.
        const auto session = openSession("anne");
        // Reading and archiving without deletion change none of his files.
        EXPECT_EQ(admin({"archive", "anne", "--yes"}).status, 0);
        EXPECT_EQ(admin({"tree", "anne"}).status, 0);
    }
    // Once the session is closed, or when its program ended on this machine without closing
    // it, the rebuild runs.
    EXPECT_EQ(admin({"rebuild-history", "anne", "--yes"}).status, 0);
    // A lock file in the QLockFile layout of process id, application name and host name, naming
    // this machine.
    folder.write("eleves/anne/.session.lck",
                 "2147483646\nkeo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    const AdminRun rebuilt = admin({"rebuild-history", "anne", "--yes"});
    EXPECT_EQ(rebuilt.status, 0) << rebuilt.err.toStdString();
}

} // namespace
