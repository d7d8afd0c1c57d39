// Saving the local copy of a page of 100 images, in a real browser window of the navigation
// bar, on a page served by the end-to-end tests' web server inside this process: the time
// from the document's full load to the copy written with its image folder, and the longest
// stall of the user-interface thread meanwhile. Then a page styled by 20 imported style sheets
// that show 50 images: the time its style's files add to the copy.

#include "GeneratedPages.h"
#include "HistoryBenchSupport.h"
#include "LocalWebServer.h"
#include "ReservedPort.h"
#include "core/base/KeoError.h"
#include "core/capture/LocalCopy.h"
#include "core/history/HistoryAnalyser.h"
#include "core/shell/UserOpening.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"
#include "platform/web/BrowserProfile.h"
#include "platform/web/BrowserWindow.h"
#include "platform/web/OfflineState.h"
#include "ui/capture/FormBar.h"
#include "ui/capture/WebSinkCtl.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace keo;
using namespace keo::bench;
using keo::test::LocalWebServer;
using keo::test::ReservedPort;

namespace {

constexpr int kImages = 100;
constexpr int kSheets = 20;
constexpr int kCssImages = 50;
constexpr double kTargetStyleSeconds = 0.5;
constexpr int kRuns = 5;
constexpr int kTickMs = 10;
constexpr double kTargetSeconds = 2.0;
constexpr double kTargetGapMs = 100.0;
constexpr int kTimeoutMs = 30000;

// The clock every moment of a run is read from, in nanoseconds.
QElapsedTimer g_clock;

qint64 now()
{
    return g_clock.nsecsElapsed();
}

double ms(qint64 nanoseconds)
{
    return static_cast<double>(nanoseconds) / 1e6;
}

// Runs the events until the condition holds; false after the time.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = kTimeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition() || waited.elapsed() > timeoutMs)
            loop.quit();
    });
    if (condition())
        return true;
    poll.start(2);
    loop.exec();
    return condition();
}

// The user-interface thread's beats: a timer that should tick every kTickMs.
class Heartbeat
{
public:
    Heartbeat()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_ticks.push_back(now()); });
        m_timer.start(kTickMs);
    }
    // The longest time between two ticks around [from, to]: a stall that began before `from`
    // counts whole.
    qint64 longestGap(qint64 from, qint64 to) const
    {
        qint64 longest = 0;
        for (std::size_t i = 1; i < m_ticks.size(); ++i) {
            if (m_ticks[i] > from && m_ticks[i - 1] < to)
                longest = std::max(longest, m_ticks[i] - m_ticks[i - 1]);
        }
        return longest;
    }
    // The longest time between two ticks of which the second came in (from, to].
    qint64 longestGapEndingIn(qint64 from, qint64 to) const
    {
        qint64 longest = 0;
        for (std::size_t i = 1; i < m_ticks.size(); ++i) {
            if (m_ticks[i] > from && m_ticks[i] <= to)
                longest = std::max(longest, m_ticks[i] - m_ticks[i - 1]);
        }
        return longest;
    }

private:
    QTimer m_timer;
    std::vector<qint64> m_ticks;
};

// The moments of one save, as the engine and the bar report them.
struct Moments
{
    std::optional<qint64> loaded;     // FullDocumentLoaded of the window
    std::optional<qint64> saveAsked;  // the engine's save request reaches the profile
    std::optional<qint64> engineDone; // the engine says the save is complete
    std::optional<qint64> afterWrite; // the bar's handling of the finished save has run
    std::optional<qint64> copySeen;   // the copy file exists (polled)
};

struct Result
{
    qint64 total = 0;
    qint64 untilSave = 0;
    qint64 engine = 0;
    qint64 writing = 0; // the style's files fetched, the text rewritten, the files written
    qint64 gap = 0;
    qint64 gapEngine = 0; // during the engine's save
    qint64 gapCopy = 0;   // while the bar writes the copy
    int imagesServed = 0; // image requests the server answered during the save
};

class PageSaveBench
{
public:
    explicit PageSaveBench(LocalWebServer& server) : m_server(server)
    {
        ProgramServices& app = m_program.app();
        app.settings.StartingURL.clear();
        QFile registry(m_program.usersFolder() + QStringLiteral("/Users.txt"));
        if (!registry.open(QIODevice::WriteOnly) || registry.write("anne\r\n") != 6)
            throw std::runtime_error("cannot write the user registry");
        registry.close();
        User(app.users).Create(QStringLiteral("anne"));
        if (!LoadUser(app.session, app.users, QStringLiteral("anne")))
            throw std::runtime_error("the user cannot be opened");
        OpenSession(app.session, app.dialogs);

        // Connected after the profile's own handler: the page has taken the save by then,
        // and its end of save runs before ours.
        QObject::connect(BrowserProfile(), &QWebEngineProfile::downloadRequested,
                         [this](QWebEngineDownloadRequest* request) { onSave(request); });
        // Whether the engine fetches the images again to save them.
        QObject::connect(&m_server, &LocalWebServer::requestServed,
                         [this](const keo::test::ServedRequest& request) {
                             if (m_moments.loaded && !m_moments.copySeen &&
                                 request.path.startsWith(QLatin1String("/_keo/img/")))
                                 ++m_imagesServed;
                         });
    }

    ~PageSaveBench()
    {
        if (m_bar)
            m_bar->Fermer();
        FermerFenetresIE();
        waitFor([] { return false; }, 300);
        delete m_bar;
    }

    // `files`: what the copy's folder must hold.
    Result run(const QString& path, int number, int files)
    {
        ProgramServices& app = m_program.app();
        // Each copy is named after the time of its navigation: one name a run.
        m_program.clock().advanceSeconds(60);
        if (!m_bar) {
            m_bar = new FormBar(app.errors, app.dialogs, app.clock, app.settings, app.program,
                                app.engines, app.pub, app.session);
            m_bar->show();
        }
        const QString address = LocalWebServer::siteUrl(QStringLiteral("www.site-un.test"),
                                                        path + QStringLiteral("?n=%1").arg(number))
                                    .toString();
        m_moments = Moments();
        m_imagesServed = 0;
        m_bar->CreateAndLaunchIESink(address, false);
        WebSinkCtl* sink = m_bar->windowSink(m_bar->WindowCounter());
        if (!sink)
            throw std::runtime_error("no window");
        QObject::connect(sink, &WebSinkCtl::FullDocumentLoaded, sink,
                         [this](const WebDocument& document) {
                             if (document.isTop() && !m_moments.loaded)
                                 m_moments.loaded = now();
                         });

        QString copy;
        const bool written = waitFor([&] {
            if (copy.isEmpty()) {
                const QString name = app.session.Analyser().URLLocalHisto(address);
                if (!name.isEmpty())
                    copy = CopyFilePath(app.session.CurrentUser->SavePathHtml(), name);
            }
            if (!copy.isEmpty() && !m_moments.copySeen && QFileInfo::exists(copy))
                m_moments.copySeen = now();
            return m_moments.copySeen.has_value();
        });
        if (!written || !m_moments.loaded)
            throw std::runtime_error("no copy of " + address.toStdString() + " after " +
                                     std::to_string(kTimeoutMs / 1000) + " s");
        const QString images = CopyBase(copy) + QStringLiteral(".img");
        const qsizetype saved = QDir(images).entryList(QDir::Files).size();
        if (saved != files)
            throw std::runtime_error(std::to_string(saved) + " images in " + images.toStdString());

        Result result;
        // The copy is written once the style's files are fetched, after the engine's save;
        // the poll sees it within its period.
        const qint64 done = *m_moments.copySeen;
        result.total = done - *m_moments.loaded;
        if (m_moments.saveAsked && m_moments.engineDone && m_moments.afterWrite) {
            result.untilSave = *m_moments.saveAsked - *m_moments.loaded;
            result.engine = *m_moments.engineDone - *m_moments.saveAsked;
            result.writing = done - *m_moments.engineDone;
            // The end of the engine's save and the bar's writing come in one notification.
            result.gapEngine =
                m_heartbeat.longestGapEndingIn(*m_moments.saveAsked, *m_moments.engineDone);
            result.gapCopy = m_heartbeat.longestGap(*m_moments.engineDone, done);
        }
        result.gap = m_heartbeat.longestGap(*m_moments.loaded, done);
        result.imagesServed = m_imagesServed;

        if (BrowserWindow* window = sink->GetIExplHandle())
            window->postClose();
        waitFor([] { return false; }, 200);
        return result;
    }

    int boxesShown() { return m_program.dialogs().shown; }

private:
    void onSave(QWebEngineDownloadRequest* request)
    {
        if (!request->isSavePageDownload())
            return;
        m_moments.saveAsked = now();
        QObject::connect(request, &QWebEngineDownloadRequest::stateChanged, request,
                         [this](QWebEngineDownloadRequest::DownloadState state) {
                             if (state == QWebEngineDownloadRequest::DownloadCompleted)
                                 m_moments.engineDone = now();
                         });
        QObject::connect(request, &QWebEngineDownloadRequest::isFinishedChanged, request,
                         [this, request] {
                             if (!request->isFinished())
                                 return;
                             if (!m_moments.engineDone)
                                 m_moments.engineDone = now();
                             m_moments.afterWrite = now();
                         });
    }

    LocalWebServer& m_server;
    BenchProgram m_program;
    Heartbeat m_heartbeat;
    QPointer<FormBar> m_bar;
    Moments m_moments;
    int m_imagesServed = 0;
};

double meanMs(const std::vector<Result>& results, qint64 Result::*field)
{
    const qint64 sum =
        std::accumulate(results.begin(), results.end(), qint64(0),
                        [&](qint64 total, const Result& r) { return total + r.*field; });
    return ms(sum) / static_cast<double>(results.size());
}

double maxMs(const std::vector<Result>& results, qint64 Result::*field)
{
    qint64 longest = 0;
    for (const Result& r : results)
        longest = std::max(longest, r.*field);
    return ms(longest);
}

int measure(LocalWebServer& server)
{
    SetGlobalOffline(false);
    g_clock.start();
    std::vector<Result> results;
    std::vector<Result> styled;
    int boxes = 0;
    {
        PageSaveBench bench(server);
        const QString images = QStringLiteral("/_keo/images-%1.html").arg(kImages);
        for (int run = 1; run <= kRuns; ++run)
            results.push_back(bench.run(images, run, kImages));
        // The page's sheet, the sheets it imports and their images.
        const QString styles = keo::test::pages::stylesPath(kSheets, kCssImages);
        for (int run = 1; run <= kRuns; ++run)
            styled.push_back(bench.run(styles, run, 1 + kSheets + kCssImages));
        boxes = bench.boxesShown();
    }
    if (boxes > 0)
        throw std::runtime_error("KEO showed " + std::to_string(boxes) + " message box(es)");

    const double mean = meanMs(results, &Result::total) / 1000;
    const double max = maxMs(results, &Result::total) / 1000;
    QString times;
    for (const Result& r : results)
        times += (times.isEmpty() ? QString() : QStringLiteral(" ")) +
                 QString::number(ms(r.total) / 1000, 'f', 3);
    report(QStringLiteral("page local copy, %1 images").arg(kImages),
           QStringLiteral("%1 saves (%2 s), mean %3 s, max %4 s; mean until the engine's save "
                          "%5 ms, engine's save %6 ms, the bar's writing of the copy %7 ms; %8 "
                          "image requests during the saves")
               .arg(results.size())
               .arg(times)
               .arg(mean, 0, 'f', 3)
               .arg(max, 0, 'f', 3)
               .arg(meanMs(results, &Result::untilSave), 0, 'f', 1)
               .arg(meanMs(results, &Result::engine), 0, 'f', 1)
               .arg(meanMs(results, &Result::writing), 0, 'f', 1)
               .arg(std::accumulate(results.begin(), results.end(), 0,
                                    [](int n, const Result& r) { return n + r.imagesServed; })),
           QStringLiteral("< %1 s each").arg(kTargetSeconds), max < kTargetSeconds);

    const double gap = maxMs(results, &Result::gap);
    report(
        QStringLiteral("window responsiveness while a copy of %1 images is saved").arg(kImages),
        QStringLiteral(
            "longest gap of a %1 ms timer on the window's thread %2 ms, mean of "
            "each save's longest %3 ms; longest during the engine's save %4 ms, while the copy is "
            "written %5 ms")
            .arg(kTickMs)
            .arg(gap, 0, 'f', 1)
            .arg(meanMs(results, &Result::gap), 0, 'f', 1)
            .arg(maxMs(results, &Result::gapEngine), 0, 'f', 1)
            .arg(maxMs(results, &Result::gapCopy), 0, 'f', 1),
        QStringLiteral("< %1 ms").arg(kTargetGapMs), gap < kTargetGapMs);

    // What the style adds: the page without it would be written as soon as the engine's save
    // ends, as the page of images is.
    const double added =
        (maxMs(styled, &Result::writing) - meanMs(results, &Result::writing)) / 1000;
    report(QStringLiteral("page local copy, %1 imported style sheets and %2 images named in them")
               .arg(kSheets)
               .arg(kCssImages),
           QStringLiteral("mean %1 s, max %2 s; the engine's save %3 ms, then the style's files "
                          "and the writing of the copy %4 ms (max %5 ms) against %6 ms for the "
                          "page of images: %7 s added; longest gap of the window's timer %8 ms")
               .arg(meanMs(styled, &Result::total) / 1000, 0, 'f', 3)
               .arg(maxMs(styled, &Result::total) / 1000, 0, 'f', 3)
               .arg(meanMs(styled, &Result::engine), 0, 'f', 1)
               .arg(meanMs(styled, &Result::writing), 0, 'f', 1)
               .arg(maxMs(styled, &Result::writing), 0, 'f', 1)
               .arg(meanMs(results, &Result::writing), 0, 'f', 1)
               .arg(added, 0, 'f', 3)
               .arg(maxMs(styled, &Result::gap), 0, 'f', 1),
           QStringLiteral("< %1 s added, gap < %2 ms").arg(kTargetStyleSeconds).arg(kTargetGapMs),
           added < kTargetStyleSeconds && maxMs(styled, &Result::gap) < kTargetGapMs);
    return 0;
}

// As the end-to-end tests start the browser: QtWebEngine reads Chromium's switches from
// QTWEBENGINE_CHROMIUM_FLAGS when it is set, otherwise from the arguments after
// "--webEngineArgs"; the variable cannot carry the host mapping, which has spaces.
std::vector<QByteArray> browserArguments(const char* program, quint16 port)
{
    QStringList arguments{QString::fromLocal8Bit(program), QStringLiteral("--webEngineArgs")};
    arguments += qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS").split(u' ', Qt::SkipEmptyParts);
    qunsetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    const QStringList ours{QStringLiteral("--no-sandbox"), QStringLiteral("--disable-gpu"),
                           QStringLiteral("--no-proxy-server"),
                           QStringLiteral("--host-resolver-rules=MAP * 127.0.0.1:%1").arg(port)};
    for (const QString& argument : ours)
        if (!arguments.contains(argument))
            arguments.append(argument);
    std::vector<QByteArray> result;
    for (const QString& argument : arguments)
        result.push_back(argument.toLocal8Bit());
    return result;
}

} // namespace

int main(int, char** argv)
{
    // Windows without a display unless there is one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ReservedPort port;
    if (!port.isValid()) {
        std::fprintf(stderr, "no free port on 127.0.0.1\n");
        return 1;
    }
    std::vector<QByteArray> arguments = browserArguments(argv[0], port.port());
    std::vector<char*> pointers;
    for (QByteArray& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    int count = static_cast<int>(arguments.size());

    // The engine's start-up parameters are no result.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(count, pointers.data());
    QApplication::setQuitOnLastWindowClosed(false);
    int status = 1;
    try {
        LocalWebServer server;
        if (!server.listen(port))
            throw std::runtime_error("the web server cannot take its port");
        status = measure(server);
    } catch (const KeoError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.description()));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return status;
}
