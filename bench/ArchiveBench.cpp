// Archiving a large user folder and restoring it, against the zip and unzip commands on the
// same folder in the same run.

#include "UserFolderGenerator.h"
#include "core/base/Clock.h"
#include "core/base/Dialogs.h"
#include "core/base/KeoError.h"
#include "core/shell/ProgramServices.h"
#include "core/users/UserArchive.h"
#include "core/users/UsersFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <unistd.h>

using namespace keo;

namespace {

constexpr int kPages = 2000;
// Each measure is the best of a few runs, the tools taking turns, so that a burst of other
// work on the machine weighs on neither side alone.
constexpr int kRuns = 3;

// A Dialogs that needs no screen: any message box becomes a std::runtime_error carrying its title
// and text, which main prints before exiting with 1, and an input box answers with an empty
// string, so a run never stops to wait for a person.
class TerminalDialogs final : public Dialogs
{
public:
    void beep() override {}

protected:
    DialogAnswer showMessage(const MessageBox& box) override
    {
        throw std::runtime_error(QStringLiteral("[%1] %2").arg(box.title, box.text).toStdString());
    }
    QString askInput(const InputBox&) override { return QString(); }
};

// Wall-clock time of one call of run, from the timer's nanoseconds divided by 1e9; an exception
// thrown by run passes straight through and no time is returned.
double seconds(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void removeFolder(const QString& folder)
{
    // The result of removeRecursively is not checked.
    QDir(folder).removeRecursively();
}

// Counts every file in all subfolders, hidden ones included, and sums their sizes; folders
// themselves are not counted, and an empty or missing folder gives zero files and zero bytes.
bench::GeneratedFolder measureTree(const QString& folder)
{
    bench::GeneratedFolder tree;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++tree.files;
        tree.bytes += it.fileInfo().size();
    }
    return tree;
}

// The ratio is KEO's time over the tool's, so below 1 means KEO was faster: 2.0 s against 4.0 s
// prints ratio 0.50. The flush makes each line appear at once, even when a later step fails.
void report(const char* measure, const char* ours, double keo, const char* theirs, double tool)
{
    std::printf("%s: %s %.1f s, %s %.1f s, ratio %.2f\n", measure, ours, keo, theirs, tool,
                keo / tool);
    std::fflush(stdout);
}

} // namespace

int measure(int argc, char** argv);

// Both kinds of error are printed on stderr and end the program with 1; otherwise the exit code is
// what measure returns.
int main(int argc, char** argv)
{
    try {
        return measure(argc, argv);
    } catch (const KeoError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return 1;
}

int measure(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // The temporary folder, with everything generated, archived and restored in it, is removed
    // when measure returns.
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    TerminalDialogs dialogs;
    SystemClock clock;
    // The error handler throws, so a fatal error ends the bench through main's catch instead of
    // going unnoticed.
    ProgramServices app(work.path(), dialogs, clock,
                        [] { throw std::runtime_error("ended by the error handler"); });
    app.settings.UsersFolder = work.filePath(QStringLiteral("Users"));

    const QString name = QStringLiteral("classe");
    const QString userFolder = app.settings.UsersFolder + u'/' + name;
    // The generator's file and byte counts are kept as the expected result of every restore.
    const bench::GeneratedFolder data = bench::generateUserFolder(userFolder, name, kPages);
    std::printf("archive bench: %d pages, %d files, %.0f MB\n", kPages, data.files,
                static_cast<double>(data.bytes) / 1e6);
    std::fflush(stdout);

    // The generated folder goes to disk now rather than during a measure. What a measure
    // writes is removed right after it, while it is mostly still in memory: removing files
    // already on disk can cost more than the measures themselves.
    ::sync();

    // Removed before each run, so every archive is built from scratch and not on top of the
    // previous run's zip.
    const QString keoZip = UserZipFile(app.users, name);
    const QString toolZip = work.filePath(QStringLiteral("zip-command.zip"));
    // Starting at 1e9 lets the first std::min take the first run's time.
    double keoArchive = 1e9;
    double zipArchive = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        QFile::remove(keoZip);
        keoArchive = std::min(keoArchive, seconds([&] {
                                  if (ArchiveUser(app.users, name) != ZipResult::Done)
                                      throw std::runtime_error("archiving failed");
                              }));
        zipArchive = std::min(zipArchive, seconds([&] {
                                  // zip runs inside the user folder with "." as its input, and
                                  // writes its archive in the work folder, outside the folder
                                  // being archived.
                                  bench::runTool(QStringLiteral("zip"),
                                                 {QStringLiteral("-r"), QStringLiteral("-q"),
                                                  toolZip, QStringLiteral(".")},
                                                 userFolder);
                              }));
        // Removed after each run; zip given an existing archive would update it rather than build
        // a new one.
        QFile::remove(toolZip);
    }
    report("archive", "keo", keoArchive, "zip", zipArchive);

    // Both restore KEO's archive into a folder that does not exist yet.
    const QString keoTarget = app.settings.UsersFolder + QStringLiteral("/restaure");
    const QString toolTarget = work.filePath(QStringLiteral("unzip-command"));
    double keoRestore = 1e9;
    double unzipRestore = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        // RestoreUser's own result is not checked; the file and byte counts taken just after are
        // the check.
        keoRestore =
            std::min(keoRestore,
                     seconds([&] { RestoreUser(app.users, keoZip, QStringLiteral("restaure")); }));
        const bench::GeneratedFolder restored = measureTree(keoTarget);
        removeFolder(keoTarget);
        // A mismatch ends the bench with 1 before the unzip command is measured on that archive.
        if (restored.files != data.files || restored.bytes != data.bytes) {
            std::fprintf(stderr, "restored %d files, %lld bytes\n", restored.files,
                         static_cast<long long>(restored.bytes));
            return 1;
        }
        unzipRestore = std::min(unzipRestore, seconds([&] {
                                    // unzip reads the same archive KEO wrote; -o overwrites
                                    // without asking and -d sets the folder to extract into.
                                    bench::runTool(QStringLiteral("unzip"),
                                                   {QStringLiteral("-q"), QStringLiteral("-o"),
                                                    keoZip, QStringLiteral("-d"), toolTarget},
                                                   work.path());
                                }));
        // Removed so that the next run extracts into a folder that does not exist again.
        removeFolder(toolTarget);
    }
    report("restore", "keo", keoRestore, "unzip", unzipRestore);
    return 0;
}
