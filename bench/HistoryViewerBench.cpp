// The history window over a 50 000-line history: its opening (the full analysis, the three
// views filled, the first paint), then live navigations, each through the trace, the history
// analysis and the viewer's signals until the window has painted it, with each view shown
// in turn.

#include "HistoryBenchData.h"
#include "HistoryBenchSupport.h"
#include "HistoryTraceGenerator.h"
#include "WindowBenchSupport.h"
#include "core/base/FrenchDate.h"
#include "core/capture/TraceRecorder.h"
#include "core/history/Histo.h"
#include "core/shell/UserOpening.h"
#include "core/users/User.h"
#include "ui/history/FormHistorique.h"
#include "ui/history/HistoryCtl2.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTreeWidget>
#include <algorithm>

using namespace keo;
using namespace keo::bench;

namespace {

constexpr int kLines = 50000;
constexpr int kLiveLinesPerView = 500;
constexpr double kTargetOpenSeconds = 1.0;
constexpr double kTargetLiveMs = 20.0;

int nodes(const QTreeWidgetItem* node)
{
    int count = 1;
    for (int i = 0; i < node->childCount(); ++i)
        count += nodes(node->child(i));
    return count;
}

int run()
{
    BenchProgram program;
    ProgramServices& app = program.app();
    openUserWithHistory(program, QStringLiteral("lea"), kLines, 1000);
    // The administrator's display: the selector to show each view, and the longest texts.
    app.session.ModeProf = true;

    std::unique_ptr<FormHistorique> form;
    const double opening = seconds([&] {
        form = std::make_unique<FormHistorique>(app.errors, app.dialogs, app.settings, app.session);
        form->show();
        QApplication::processEvents();
    });
    HistoryCtl2& ctl = *form->HistoryCtl();
    report(QStringLiteral("history window opening"),
           QStringLiteral("%1 lines, %2 nodes in the sessions tree, %3 in the simple tree, %4 s")
               .arg(app.session.CurrentHisto()->Count())
               .arg(nodes(ctl.SessionsTree()->topLevelItem(0)))
               .arg(nodes(ctl.SimpleTree()->topLevelItem(0)))
               .arg(opening, 0, 'f', 3),
           QStringLiteral("< %1 s").arg(kTargetOpenSeconds), opening < kTargetOpenSeconds);

    // Another stretch of navigation, event by event as the browser gives them, the window
    // painting after each; a line's time runs from its event to its paint.
    const std::vector<TraceEvent> events = generateTrace(kLiveLinesPerView * 3 * 8, 3);
    auto next = events.begin();
    const char* const views[] = {"sessions tree", "simple tree", "chronological list"};
    for (int view = 0; view < 3; ++view) {
        ctl.ModeSelector()->setCurrentIndex(view);
        QApplication::processEvents();
        std::vector<qint64> times;
        while (static_cast<int>(times.size()) < kLiveLinesPerView && next != events.end()) {
            TraceEvent event = *next++;
            program.clock().set(
                QDateTime(frenchdate::parseDay(event.Jour), frenchdate::parseTime(event.Heure)));
            const int before = app.session.CurrentHisto()->Count();
            QElapsedTimer timer;
            timer.start();
            app.session.Recorder().ProcessTrace(event);
            QApplication::processEvents();
            if (app.session.CurrentHisto()->Count() != before)
                times.push_back(timer.nsecsElapsed());
        }
        if (times.empty())
            throw std::runtime_error("no live line");
        double total = 0;
        for (const qint64 t : times)
            total += static_cast<double>(t);
        const double mean = total / static_cast<double>(times.size()) / 1e6;
        const double max = static_cast<double>(*std::max_element(times.begin(), times.end())) / 1e6;
        report(QStringLiteral("history window live line, %1").arg(QString::fromLatin1(views[view])),
               QStringLiteral("%1 lines after %2, mean %3 ms, max %4 ms")
                   .arg(times.size())
                   .arg(kLines)
                   .arg(mean, 0, 'f', 3)
                   .arg(max, 0, 'f', 3),
               QStringLiteral("< %1 ms each").arg(kTargetLiveMs), max < kTargetLiveMs);
    }
    form.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return keo::bench::runWindowBenchmark(argc, argv, run);
}
