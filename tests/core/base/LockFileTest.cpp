/*
 * Exercises the lock file set beside a shared file: what a taker writes into it, when a lock left
 * by someone else may be taken over, that concurrent waiters never hold it together, and how
 * SharedFileLock waits, reports and gives up. The fixture shortens LockFile::staleMilliseconds to
 * 400 ms. After each test it restores that value and SharedFileLock::waitMilliseconds, and clears
 * the wait notice, because these static settings are shared by every lock. A lock's content is
 * text lines: process id, program, host, a fourth line, boot id and a token.
 */
#include "core/base/LockFile.h"

#include "TempProgramFolder.h"
#include "core/base/KeoError.h"
#include "core/base/SharedFileLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QThread>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace keo;
using keo::test::TempProgramFolder;

namespace {

// The rules measured in a fraction of a second, as a room measures them in tens.
class LockRules : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedStale = LockFile::staleMilliseconds;
        savedWait = SharedFileLock::waitMilliseconds;
        LockFile::staleMilliseconds = 400;
    }
    void TearDown() override
    {
        LockFile::staleMilliseconds = savedStale;
        SharedFileLock::waitMilliseconds = savedWait;
        SharedFileLock::waitNotice = nullptr;
    }

    // Tries for `ms`, moving the lock's time meanwhile when told: whether it was taken.
    bool takenWithin(const QString& path, int ms, bool lockKeepsMoving = false)
    {
        LockFile lock(path);
        QElapsedTimer timer;
        timer.start();
        // A refused try sleeps 20 ms, so with `ms` of 1 the loop makes exactly one try.
        while (timer.elapsed() < ms) {
            if (lock.tryLock() == LockFile::Attempt::Taken)
                return true;
            // utimensat with null times sets the file's times to now, as a holder still at work
            // keeps doing.
            if (lockKeepsMoving)
                ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, 0);
            QThread::msleep(20);
        }
        return false;
    }

    QStringList lockFolderFiles() const
    {
        // Hidden is needed because lock names begin with a dot; an empty list means neither a lock
        // nor anything moved aside stayed behind.
        return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    }

    TempProgramFolder folder;
    int savedStale = 0;
    int savedWait = 0;
};

// Read once for the whole run; contents built below carry this machine's host and boot id so that
// the "this machine" cases apply.
const QByteArray kHost = QSysInfo::machineHostName().toUtf8();
const QByteArray kBoot = QSysInfo::bootUniqueId();

TEST_F(LockRules, ALockNamesItsTakerAndATokenReadBackAndGoesWithIt)
{
    const QString path = folder.file(".Users.txt.lck");
    {
        LockFile lock(path);
        ASSERT_EQ(lock.tryLock(), LockFile::Attempt::Taken);
        const QList<QByteArray> lines = folder.read(".Users.txt.lck").split('\n');
        // Six lines, each ending in a newline, split into seven pieces, the last one empty.
        ASSERT_EQ(lines.size(), 7);
        EXPECT_EQ(lines.at(2), kHost);
        EXPECT_EQ(lines.at(4), kBoot);
        EXPECT_EQ(lines.at(5).size(), 36);
        EXPECT_EQ(lockHolder(path), QStringLiteral("le poste ") + QString::fromUtf8(kHost) +
                                        QStringLiteral(" (programme ") +
                                        LockFile::read(path)->program +
                                        QStringLiteral(", processus ") +
                                        QString::number(QCoreApplication::applicationPid()) + u')');
        // Held, and kept moving while held, however long: nobody else takes it. A limit that
        // leaves the beats room on a loaded machine.
        LockFile::staleMilliseconds = 2000;
        // The test never touches the file during these 4000 ms, twice the stale limit, so only the
        // holder's own beats keep it from being taken.
        EXPECT_FALSE(takenWithin(path, 2 * LockFile::staleMilliseconds));
    }
    EXPECT_TRUE(lockFolderFiles().isEmpty());
}

TEST_F(LockRules, ALockIsLeftOverByItsRulesAndNeverBefore)
{
    struct Case
    {
        const char* what;
        QByteArray content;
        bool keepsMoving;
        bool takenAtOnce;
        bool takenOnceStill;
    };
    // Both contents name this host and boot; they differ in the process id, this test's own in
    // liveHere, and in the fourth line.
    const QByteArray deadHere = "999999\nkeo\n" + kHost + "\nid-clone\n" + kBoot + "\ntok\n";
    const QByteArray liveHere = QByteArray::number(QCoreApplication::applicationPid()) + "\nkeo\n" +
                                kHost + "\nid\n" + kBoot + "\ntok\n";
    // A single try takes only the two locks of this host under pid 999999, the one with the
    // current boot id and the one with no boot line. The others must first be seen unchanged for
    // the stale time within 1600 ms, and those the test keeps touching are never taken.
    const std::vector<Case> cases{
        {"gone from this machine", deadHere, false, true, true},
        {"gone, older program without boot", "999999\nkeo-admin\n" + kHost + "\n", false, true,
         true},
        {"same host, another boot: maybe a clone", "999999\nkeo\n" + kHost + "\nid\nautre\n", false,
         false, true},
        {"another machine, same machine id", "4242\nkeo\npc-salle-12\nid-clone\nb\ntok\n", false,
         false, true},
        {"another machine still at work", "4242\nkeo\npc-salle-12\nid\nb\ntok\n", true, false,
         false},
        {"a process of this machine at work", liveHere, true, false, false},
        {"a creator that has not written yet", "", false, false, true},
    };
    for (const Case& c : cases) {
        const QString path = folder.file(".Groupes.txt.lck");
        folder.write(".Groupes.txt.lck", c.content);
        EXPECT_EQ(takenWithin(path, 1), c.takenAtOnce) << c.what;
        // Rewritten because a lock taken by the single try was removed again when takenWithin
        // returned.
        folder.write(".Groupes.txt.lck", c.content);
        EXPECT_EQ(takenWithin(path, 4 * LockFile::staleMilliseconds, c.keepsMoving),
                  c.takenOnceStill)
            << c.what;
        QFile::remove(path);
        EXPECT_TRUE(lockFolderFiles().isEmpty()) << c.what;
    }
}

TEST_F(LockRules, ALockStillForLongerThanTheClocksOfARoomDriftIsTakenAtOnce)
{
    const QString path = folder.file(".Users.txt.lck");
    folder.write(".Users.txt.lck", "4242\nkeo\npc-salle-12\nid\nb\ntok\n");
    // UTIME_OMIT leaves the access time alone while the modification time goes eleven minutes
    // back; at that age one try takes a lock of another machine that the cases above only take
    // after watching it.
    const struct timespec old[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 11 * 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), old, 0), 0);
    EXPECT_TRUE(takenWithin(path, 1));
}

TEST_F(LockRules, WaitersOfALeftOverLockNeverHoldItTogether)
{
    const QString path = folder.file(".Users.txt.lck");
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::atomic<int> taken{0};
    // Each of five rounds leaves another machine's lock and starts six threads on it, so 30 holds
    // must come one after another.
    for (int round = 0; round < 5; ++round) {
        folder.write(".Users.txt.lck", "4242\nkeo\npc-salle-12\nid\nb\ntok\n");
        std::vector<std::thread> waiters;
        for (int i = 0; i < 6; ++i)
            waiters.emplace_back([&] {
                LockFile lock(path);
                while (lock.tryLock() != LockFile::Attempt::Taken)
                    QThread::msleep(5);
                // fetch_add returns the earlier count, so a non-zero value means another thread
                // held the lock at that moment; the 30 ms hold gives an overlap time to show.
                if (inside.fetch_add(1) != 0)
                    ++overlaps;
                QThread::msleep(30);
                inside.fetch_sub(1);
                ++taken;
                lock.unlock();
            });
        for (std::thread& waiter : waiters)
            waiter.join();
    }
    EXPECT_EQ(taken, 30);
    EXPECT_EQ(overlaps, 0);
    // Nothing left behind: neither the lock nor a lock moved aside.
    EXPECT_TRUE(lockFolderFiles().isEmpty()) << lockFolderFiles().join(u' ').toStdString();
}

TEST_F(LockRules, AHolderTakenOverWhileStillRemovesNoLockButItsOwn)
{
    const QString path = folder.file(".Users.txt.lck");
    // The file is then replaced with the same fields but another token; unlock must see that the
    // file is no longer its own and leave it.
    LockFile first(path);
    ASSERT_EQ(first.tryLock(), LockFile::Attempt::Taken);
    const QByteArray other = "4242\nkeo\npc-salle-12\nid\nb\nother\n";
    folder.write(".Users.txt.lck", other);
    first.unlock();
    EXPECT_EQ(folder.read(".Users.txt.lck"), other);
}

TEST_F(LockRules, TheWaitIsToldAfterASecondAndThePersonCanGiveUp)
{
    folder.write(".Groupes.txt.lck", "4242\nkeo\npc-salle-12\nid\nb\ntok\n");
    // A stale limit of a minute keeps the other machine's lock from being taken during the test,
    // so the wait can end only by giving up.
    LockFile::staleMilliseconds = 60 * 1000;
    QStringList told;
    // Returning true keeps waiting; the third call, when told holds three texts, returns false.
    SharedFileLock::waitNotice = [&](const QString& text) {
        told << text;
        return told.size() < 3;
    };
    QElapsedTimer timer;
    timer.start();
    try {
        // The constructor waits on the hidden ".Groupes.txt.lck" beside the file and throws once
        // the wait is given up.
        const SharedFileLock lock(folder.file("Groupes.txt"));
        ADD_FAILURE() << "pris malgré l'abandon";
    } catch (const KeoError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::PermissionDenied);
        EXPECT_EQ(error.description(),
                  QStringLiteral("Le fichier Groupes.txt est en cours de modification par le "
                                 "poste pc-salle-12 (programme keo, processus 4242).\r\nRien "
                                 "n'a été modifié : réessayez dans quelques instants."));
    }
    EXPECT_GE(timer.elapsed(), 1000);
    // Three times while waiting, then once more with nothing, when the wait ends.
    ASSERT_EQ(told.size(), 4);
    EXPECT_EQ(told.last(), QString());
    EXPECT_EQ(told.first(), QStringLiteral("Le fichier Groupes.txt est en cours de modification "
                                           "par keo sur pc-salle-12."));
    EXPECT_TRUE(folder.exists(".Groupes.txt.lck"));
}

TEST_F(LockRules, AWaitOutlastsALeftOverLockOfAnotherMachine)
{
    folder.write(".Users.txt.lck", "4242\nkeo\npc-salle-12\nid\nb\ntok\n");
    // The wait allows a minute while the stale limit is 400 ms, so the left-over lock is taken
    // over during the wait and the file then names this host.
    SharedFileLock::waitMilliseconds = 60 * 1000;
    {
        const SharedFileLock lock(folder.file("Users.txt"));
        EXPECT_EQ(LockFile::read(folder.file(".Users.txt.lck"))->host, QString::fromUtf8(kHost));
    }
    EXPECT_TRUE(lockFolderFiles().isEmpty());
}

} // namespace
