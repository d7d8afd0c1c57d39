// The long work of an archiving or restoring run handed to another thread: the files are read
// and written there, the per-file event is raised there, and a failure still reaches the
// uniform handler on the caller's thread.

#include "TempProgramFolder.h"
#include "ZipTools.h"
#include "core/base/Clock.h"
#include "core/base/Dialogs.h"
#include "core/base/KeoError.h"
#include "core/shell/ProgramServices.h"
#include "core/users/UserArchive.h"
#include "core/users/UsersFolder.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <exception>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

using namespace keo;
using namespace keo::test;

namespace {

// Notes which thread speaks: a box must never come from the work's thread.
class ThreadNotingDialogs final : public Dialogs
{
public:
    // Filled on whichever thread raises a box; the failure case compares it with the caller's id
    // to show a box never comes from the worker.
    QList<std::thread::id> threads;
    QStringList texts;
    void beep() override {}

protected:
    DialogAnswer showMessage(const MessageBox& box) override
    {
        threads << std::this_thread::get_id();
        texts << box.text;
        // Answering Ignore lets the run go on with no person present, so a failure box never
        // blocks.
        return DialogAnswer::Ignore;
    }
    QString askInput(const InputBox&) override { return QString(); }
};

// Runs the work on a thread of its own and waits for it, as the progress windows do.
struct OtherThread
{
    std::thread::id used;
    int runs = 0;

    // Runs the work synchronously as far as the caller can tell: the worker is joined before
    // returning, so when the run call resumes the files are written and used and runs can be read.
    void operator()(const std::function<void()>& work)
    {
        ++runs;
        // An exception escaping a std::thread's function would call std::terminate, so it is
        // caught on the worker, held here and thrown again on the caller's thread after the join.
        std::exception_ptr failure;
        std::thread thread([&] {
            // Written on the worker and read only after join, which orders the two accesses
            // without a lock.
            used = std::this_thread::get_id();
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        });
        thread.join();
        if (failure)
            std::rethrow_exception(failure);
    }
};

class ZipWorkRunnerTest : public ::testing::Test
{
protected:
    ZipWorkRunnerTest()
    {
        // Points the users folder into the temporary program folder, so archiving and restoring
        // touch only files made here.
        app.settings.UsersFolder = folder.file(QStringLiteral("Users"));
        // One user "anne" with a data file and a page in a subfolder gives two files, in the order
        // the event is expected to report them.
        folder.write(QStringLiteral("Users/anne/anne.csv"), crlf("version 4.3\nanne\n"));
        folder.write(QStringLiteral("Users/anne/html/page.htm"), "<p>page</p>");
    }

    TempProgramFolder folder;
    ThreadNotingDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2026, 12, 11), QTime(16, 45, 11))};
    ProgramServices app{folder.path(), dialogs, clock, [] { throw std::runtime_error("fin"); }};
    OtherThread other;
    // Every run the code asks for goes through other, so its runs counter shows how many hand-offs
    // happened and used shows which thread did the work.
    ZipWorkRunner runner = [this](const std::function<void()>& work) { other(work); };
};

TEST_F(ZipWorkRunnerTest, FilesAreArchivedAndRestoredOnTheWorksThread)
{
    QMutex mutex;
    QStringList seen;
    QList<std::thread::id> threads;
    // Raised on the worker thread; the mutex keeps seen and threads consistent if events come from
    // more than one thread.
    const ZipFileEvent onFile = [&](const QString& name, bool&) {
        QMutexLocker lock(&mutex);
        seen << name;
        threads << std::this_thread::get_id();
    };

    ASSERT_EQ(ArchiveUser(app.users, QStringLiteral("anne"), onFile, false, runner),
              ZipResult::Done);
    EXPECT_EQ(other.runs, 1);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("anne.csv"), QStringLiteral("html/page.htm")}));
    // Both events come from the one worker thread, and that thread is not the test's own.
    EXPECT_EQ(threads, (QList<std::thread::id>{other.used, other.used}));
    EXPECT_NE(other.used, std::this_thread::get_id());
    // The archive is written beside the user folder, named after the user, and holds the same two
    // relative names.
    const QString zipPath = folder.file(QStringLiteral("Users/anne.zip"));
    EXPECT_EQ(unzipList(zipPath),
              (QStringList{QStringLiteral("anne.csv"), QStringLiteral("html/page.htm")}));

    // Cleared so the restore's events are checked on their own.
    seen.clear();
    threads.clear();
    // Restoring under the new name "copie" leaves anne's folder as it is and makes a second
    // hand-off.
    ASSERT_TRUE(RestoreUser(app.users, zipPath, QStringLiteral("copie"), onFile, runner));
    EXPECT_EQ(other.runs, 2);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("anne.csv"), QStringLiteral("html/page.htm")}));
    EXPECT_EQ(threads, (QList<std::thread::id>{other.used, other.used}));
    EXPECT_EQ(folder.read(QStringLiteral("Users/copie/html/page.htm")), QByteArray("<p>page</p>"));
    // Neither run raised a box.
    EXPECT_TRUE(dialogs.texts.isEmpty());
}

TEST_F(ZipWorkRunnerTest, AFailureOfTheWorkIsToldOnTheCallersThread)
{
    // A file that is not a zip already sits where the archive goes, so the archive run fails
    // inside the work.
    folder.write(QStringLiteral("Users/anne.zip"), "pas une archive");
    const QString zipPath = folder.file(QStringLiteral("Users/anne.zip"));

    // An empty event callback is accepted; the failure comes back as Failed rather than as an
    // exception, after its box is shown.
    EXPECT_EQ(ArchiveUser(app.users, QStringLiteral("anne"), {}, false, runner), ZipResult::Failed);
    EXPECT_EQ(dialogs.texts, QStringList{QStringLiteral("Erreur 321 à la ligne 5.\r\nLe fichier ") +
                                         zipPath + QStringLiteral(" n'est pas une archive zip.")});
    // Exactly one box, raised on the test's own thread though the failure arose on the worker.
    EXPECT_EQ(dialogs.threads, QList<std::thread::id>{std::this_thread::get_id()});
    // The failed run leaves the existing file's bytes untouched.
    EXPECT_EQ(folder.read(QStringLiteral("Users/anne.zip")), QByteArray("pas une archive"));

    // The restore throws its failure to the caller, the folder as it was.
    EXPECT_THROW(RestoreUser(app.users, zipPath, QStringLiteral("anne"), {}, runner), KeoError);
    // The user's page still holds its content after the failed restore.
    EXPECT_EQ(folder.read(QStringLiteral("Users/anne/html/page.htm")), QByteArray("<p>page</p>"));
}

} // namespace
