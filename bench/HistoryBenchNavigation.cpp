// One navigation processed end to end while the history viewer is open: the trace filters,
// the trace line appended, the first stage, the history line appended, the second stage and
// the copies of the last session looked up again. The user has a long history behind him.

#include "HistoryBenchData.h"
#include "HistoryBenchSupport.h"
#include "HistoryTraceGenerator.h"
#include "core/base/KeoError.h"
#include "core/capture/TraceEvents.h"
#include "core/capture/TraceRecorder.h"
#include "core/history/Histo.h"
#include "core/shell/UserOpening.h"
#include "core/users/User.h"

#include <QElapsedTimer>
#include <algorithm>
#include <exception>

using namespace keo;
using namespace keo::bench;

namespace {

constexpr int kHistoryLines = 30000;
constexpr int kNavigations = 3000;
constexpr double kTargetMs = 1.0;

int run()
{
    BenchProgram program;
    ProgramServices& app = program.app();
    openUserWithHistory(program, QStringLiteral("lea"), kHistoryLines, kHistoryLines * 3);
    app.session.CurrentHisto()->AnalyseHistoComplet();

    // Another month of navigation, event by event as the browser gives them; a new session
    // as the pupil's sessions come.
    std::vector<qint64> times;
    for (TraceEvent event : generateTrace(kNavigations * 8, 3)) {
        program.clock().set(QDateTime(QDate::fromString(event.Jour, QStringLiteral("dd/MM/yyyy")),
                                      QTime::fromString(event.Heure, QStringLiteral("HH:mm:ss"))));
        if (event.CodeAction != TraceCode::DNav) {
            app.session.Recorder().ProcessTrace(event);
            continue;
        }
        QElapsedTimer timer;
        timer.start();
        app.session.Recorder().ProcessTrace(event);
        times.push_back(timer.nsecsElapsed());
        if (static_cast<int>(times.size()) == kNavigations)
            break;
    }
    std::sort(times.begin(), times.end());
    double total = 0;
    for (const qint64 t : times)
        total += static_cast<double>(t);
    const double mean = total / static_cast<double>(times.size()) / 1e6;
    const double p99 = static_cast<double>(times[times.size() * 99 / 100]) / 1e6;
    report(QStringLiteral("navigation event"),
           QStringLiteral("%1 navigations over a %2-line analysed history, mean %3 ms, 99th "
                          "percentile %4 ms")
               .arg(times.size())
               .arg(kHistoryLines)
               .arg(mean, 0, 'f', 3)
               .arg(p99, 0, 'f', 3),
           QStringLiteral("< %1 ms").arg(kTargetMs), mean < kTargetMs);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmark(argc, argv, run);
}
