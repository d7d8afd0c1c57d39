// The help window shown by F1: its first opening on a topic, the web engine started cold, then
// F1 pressed again on other topics while it is open; each time runs from the key's request to
// the page loaded from the help file.

#include "HistoryBenchSupport.h"
#include "WindowBenchSupport.h"
#include "core/help/HTMLHelp.h"
#include "ui/help/FormHelp.h"
#include "ui/help/HelpWindows.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <vector>

using namespace keo;
using namespace keo::bench;

namespace {

constexpr double kTargetColdSeconds = 1.0;
constexpr double kTargetOpenMs = 200.0;
constexpr int kPresses = 40;

// Seconds from the request to the page shown; throws when the page does not come.
double showTopic(HTMLHelp& help, HelpWindows& windows, int topic)
{
    QElapsedTimer timer;
    timer.start();
    help.setHHTopicID(topic);
    help.HHDisplayTopicID(0);
    FormHelp* aide = windows.window();
    if (!aide)
        throw std::runtime_error("no help window");
    QEventLoop loop;
    bool shown = false;
    QObject::connect(aide, &FormHelp::pageShown, &loop, [&](bool ok) {
        shown = ok;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    if (!shown)
        throw std::runtime_error("the topic's page did not load");
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

int run()
{
    BenchProgram program;
    HelpWindows windows(program.dialogs());
    HTMLHelp help(program.dialogs(), program.app().errors, program.app().program.path(), windows);
    help.setCHMFile(QStringLiteral(KEO_BENCH_HELP_FILE));

    const double cold = showTopic(help, windows, 11000);
    report(QStringLiteral("help window, first F1 (web engine cold)"),
           QStringLiteral("%1 s").arg(cold, 0, 'f', 3),
           QStringLiteral("< %1 s").arg(kTargetColdSeconds), cold < kTargetColdSeconds);

    const int topics[] = {12000, 15000, 10000, 11000};
    std::vector<double> times;
    for (int i = 0; i < kPresses; ++i)
        times.push_back(showTopic(help, windows, topics[i % 4]) * 1000.0);
    double total = 0;
    for (const double t : times)
        total += t;
    const double max = *std::max_element(times.begin(), times.end());
    report(QStringLiteral("help window, F1 while open"),
           QStringLiteral("%1 presses over 4 topics, mean %2 ms, max %3 ms")
               .arg(times.size())
               .arg(total / static_cast<double>(times.size()), 0, 'f', 1)
               .arg(max, 0, 'f', 1),
           QStringLiteral("< %1 ms each").arg(kTargetOpenMs), max < kTargetOpenMs);
    if (program.dialogs().shown != 0)
        throw std::runtime_error("a box was shown");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return keo::bench::runWindowBenchmark(argc, argv, run, {true, true});
}
