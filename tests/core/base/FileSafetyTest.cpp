/*
 * Tests file writes against a full disk, and a lock shared through a file beside the shared one.
 * numberUnderLimit stands in for a full disk by forking a child with a file-size limit, so a write
 * fails while the test process keeps running. The child's exit status carries the KeoError number.
 * The AtomicFile tests check that failed rewrites and appends leave the former bytes and no
 * temporary file, that a rewrite keeps permissions and that a missing folder is PathNotFound. The
 * lock tests cover its place, reentry and refusal.
 */
#include "ScriptedDialogs.h"
#include "TempProgramFolder.h"
#include "core/base/AtomicFile.h"
#include "core/base/KeoError.h"
#include "core/base/SharedFileLock.h"
#include "core/base/TextFile.h"
#include "core/base/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace keo;
using keo::test::TempProgramFolder;

namespace {

// Runs the write in a child process whose files may not grow past `limit` bytes, as on a full
// disk; the error number it ended with, 0 when it succeeded.
int numberUnderLimit(qint64 limit, const std::function<void()>& write)
{
    const pid_t child = fork();
    if (child == 0) {
        // Ignored, SIGXFSZ no longer kills the child when a write passes the limit, and the write
        // fails with an error instead.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit rl{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        // Caps both soft and hard limits on the size any file written by the child may reach.
        setrlimit(RLIMIT_FSIZE, &rl);
        int number = 0;
        try {
            write();
        } catch (const KeoError& error) {
            number = error.number();
        }
        // _exit skips destructors and exit handlers inherited from the test process; only the low
        // 8 bits of the number reach the parent.
        _exit(number);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // -1 when the child did not exit normally, for example when a signal killed it.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AtomicFile, AFailedRewriteLeavesTheFormerFileAndNoTemporaryFile)
{
    TempProgramFolder dir;
    const QByteArray former = "anne\r\npaul\r\n";
    dir.write("Users.txt", former);
    QFile::setPermissions(dir.file("Users.txt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadGroup);

    // 200 extra characters take the new text past the 100-byte limit, while the former 12 bytes
    // fit under it.
    const QString longer = QStringLiteral("anne\r\npaul\r\n") + QString(200, u'x');
    EXPECT_EQ(numberUnderLimit(100, [&] { textfile::writeWhole(dir.file("Users.txt"), longer); }),
              ErrorNumber::DiskFull);
    EXPECT_EQ(
        numberUnderLimit(
            100, [&] { atomicfile::replace(dir.file("Users.txt"), encodeWindows1252(longer)); }),
        ErrorNumber::DiskFull);
    EXPECT_EQ(dir.read("Users.txt"), former);
    // Hidden files are listed too, so a leftover temporary with a leading dot would show.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Users.txt"});

    // A rewrite that succeeds keeps the permissions of the file it replaces.
    textfile::writeWhole(dir.file("Users.txt"), longer);
    EXPECT_EQ(dir.read("Users.txt"), encodeWindows1252(longer));
    // ReadUser and WriteUser appear beside the owner bits because the test runs as the file's
    // owner.
    EXPECT_EQ(QFile::permissions(dir.file("Users.txt")),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser | QFileDevice::ReadGroup);
}

TEST(AtomicFile, AFailedAppendIsReportedAndLeavesNoHalfLine)
{
    TempProgramFolder dir;
    const QByteArray former = "version 4.3\r\nanne\r\n";
    dir.write("anne.csv", former);
    // The former 19 bytes fit under 30, but the line and its CRLF add 25, so only a partial write
    // could fit; the file must still equal the former bytes.
    EXPECT_EQ(numberUnderLimit(30,
                               [&] {
                                   textfile::appendLine(
                                       dir.file("anne.csv"),
                                       QStringLiteral("\"05/03/2026\",\"09:07:03\""));
                               }),
              ErrorNumber::DiskFull);
    EXPECT_EQ(dir.read("anne.csv"), former);
}

TEST(AtomicFile, AMissingFolderIsAPathNotFound)
{
    TempProgramFolder dir;
    try {
        atomicfile::replace(dir.file("absent/Users.txt"), "anne\r\n");
        FAIL();
    } catch (const KeoError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::PathNotFound);
    }
}

TEST(SharedFileLock, IsHeldBesideTheFileAndReentrantWithinTheProgram)
{
    TempProgramFolder dir;
    const QString shared = dir.file("Users.txt");
    // The lock file sits in the shared file's folder, named with a leading dot and a .lck suffix.
    EXPECT_EQ(SharedFileLock::lockPath(shared), dir.file(".Users.txt.lck"));
    {
        const SharedFileLock outer(shared);
        EXPECT_TRUE(dir.exists(".Users.txt.lck"));
        {
            // A procedure holding the lock calls one that takes it again.
            const SharedFileLock inner(shared);
        }
        EXPECT_TRUE(dir.exists(".Users.txt.lck"));
    }
    EXPECT_FALSE(dir.exists(".Users.txt.lck"));
}

TEST(SharedFileLock, ALockHeldElsewhereIsWaitedForThenRefusedWithItsHolder)
{
    TempProgramFolder dir;
    const QString shared = dir.file("Groupes.txt");
    // A lock file whose three lines the refusal quotes as process, program and machine.
    dir.write(".Groupes.txt.lck", "4242\nkeo\nautre-poste\n");
    const int wait = SharedFileLock::waitMilliseconds;
    // waitMilliseconds is static, so it is shortened for this test and restored afterwards.
    SharedFileLock::waitMilliseconds = 300;
    try {
        const SharedFileLock lock(shared);
        ADD_FAILURE() << "le verrou d'un autre poste a été pris";
    } catch (const KeoError& error) {
        EXPECT_EQ(error.number(), ErrorNumber::PermissionDenied);
        EXPECT_EQ(error.description(),
                  QStringLiteral("Le fichier Groupes.txt est en cours de modification par le "
                                 "poste autre-poste (programme keo, processus 4242).\r\nRien n'a "
                                 "été modifié : réessayez dans quelques instants."));
    }
    SharedFileLock::waitMilliseconds = wait;
    // A lock held elsewhere is left in place after the refusal.
    EXPECT_TRUE(dir.exists(".Groupes.txt.lck"));
}

} // namespace
