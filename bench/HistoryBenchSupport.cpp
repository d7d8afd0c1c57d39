/*
 * Scaffolding shared by every benchmark. BenchProgram builds a throwaway program folder in a
 * temporary directory, copies the engine definitions and the advertising list into it, then
 * creates the ProgramServices on that folder and reads both files. makeCurrentUser installs a user
 * in the session without reading any of his files. seconds and heapInUse take the measures,
 * writeFile and report write the results, and runBenchmark runs a measure inside a
 * QCoreApplication through runGuarded, which turns an exception into exit status 1.
 */
#include "HistoryBenchSupport.h"

#include "core/base/KeoError.h"
#include "core/capture/AdvertisingFilter.h"
#include "core/history/Analyse_URL.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <malloc.h>
#include <stdexcept>

namespace keo::bench {

BenchProgram::BenchProgram()
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    const QString data = QStringLiteral(KEO_SOURCE_DATA_DIR);
    // QFile::copy does not create folders, so the Moteurs folder must exist before the files are
    // copied into it.
    QDir().mkpath(m_dir.filePath(QStringLiteral("Moteurs")));
    QDirIterator it(data + QStringLiteral("/Moteurs"), QDir::Files);
    while (it.hasNext()) {
        it.next();
        QFile::copy(it.filePath(), m_dir.filePath(QStringLiteral("Moteurs/") + it.fileName()));
    }
    QFile::copy(data + QStringLiteral("/pub.txt"), m_dir.filePath(QStringLiteral("pub.txt")));
    QDir().mkpath(usersFolder());

    // The end callback throws, so a program end during a measure unwinds to runGuarded and gives
    // status 1 instead of stopping the process.
    m_app = std::make_unique<ProgramServices>(m_dir.path(), m_dialogs, m_clock,
                                              [] { throw std::runtime_error("KEO ended"); });
    m_app->settings.UsersFolder = usersFolder();
    m_app->settings.PubFolder = m_dir.path();
    // The advertising folder is set first, because Read_Pub reads from settings.PubFolder.
    m_app->pub.Read_Pub(m_app->errors, m_app->dialogs, m_app->settings.PubFolder);
    m_app->engines.ReadMoteurs(m_app->errors, m_app->program.file(QStringLiteral("Moteurs")));
}

User& BenchProgram::makeCurrentUser(const QString& name)
{
    // mkpath also creates the user folder above html.
    QDir().mkpath(usersFolder() + u'/' + name + QStringLiteral("/html"));
    auto user = std::make_unique<User>(m_app->users);
    user->Name = name;
    user->setSavePath(usersFolder() + u'/' + name);
    m_app->session.CurrentUserName = name;
    // The session owns the user, so the returned reference holds only while CurrentUser is not
    // replaced or reset.
    m_app->session.CurrentUser = std::move(user);
    return *m_app->session.CurrentUser;
}

double seconds(const std::function<void()>& run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    // Nanoseconds to seconds: 250000000 ns gives 0.25 s.
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

std::size_t heapInUse()
{
    // glibc's mallinfo2: uordblks counts the bytes malloc has handed out and not yet had freed, so
    // a difference between two calls is what was allocated in between.
    return mallinfo2().uordblks;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write is a failure too, so the file on disk is either whole or the run stops.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

void report(const QString& measure, const QString& value, const QString& target, bool met)
{
    // For example "history analysis: 100000 lines, … (target < 0.5 s): met".
    const QByteArray line =
        (measure + QStringLiteral(": ") + value + QStringLiteral(" (target ") + target +
         QStringLiteral("): ") + (met ? QStringLiteral("met") : QStringLiteral("NOT met")) + u'\n')
            .toUtf8();
    std::fwrite(line.constData(), 1, static_cast<std::size_t>(line.size()), stdout);
    // Flushed at once, so each result line is out before any later failure is printed on stderr.
    std::fflush(stdout);
}

int runGuarded(const std::function<int()>& measure)
{
    try {
        return measure();
    } catch (const KeoError& error) {
        // Only KeoError and std::exception are caught; anything else still propagates out of the
        // measure.
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return 1;
}

int runBenchmark(int argc, char** argv, const std::function<int()>& measure)
{
    // The application object must exist while the measure runs, so it lives for the length of this
    // call.
    QCoreApplication application(argc, argv);
    return runGuarded(measure);
}

} // namespace keo::bench
