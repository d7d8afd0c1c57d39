// The full analysis of a 100 000-line history, as the history viewer runs it when it opens:
// a history read from its file with its marks and deletions, half of its pages saved.

#include "HistoryBenchData.h"
#include "HistoryBenchSupport.h"
#include "core/base/KeoError.h"
#include "core/history/Histo.h"
#include "core/users/User.h"

using namespace keo;
using namespace keo::bench;

namespace {

constexpr int kLines = 100000;
constexpr double kTargetSeconds = 0.5;

int run()
{
    BenchProgram program;
    User& user = program.makeCurrentUser(QStringLiteral("lea"));
    writeUserHistory(program, user, kLines);
    user.ReadHistoFile();
    Histo& histo = user.Historique();

    const double elapsed = seconds([&] { histo.AnalyseHistoComplet(); });
    int pages = 0;
    for (const auto& session : histo.SessionsColl)
        for (const auto& recherche : session->Searches())
            for (const auto& site : recherche->Sites())
                pages += site->CountPage();
    report(QStringLiteral("history analysis"),
           QStringLiteral("%1 lines, %2 sessions, %3 pages, %4 s")
               .arg(histo.Count())
               .arg(histo.SessionsColl.Count())
               .arg(pages)
               .arg(elapsed, 0, 'f', 3),
           QStringLiteral("< %1 s").arg(kTargetSeconds), elapsed < kTargetSeconds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmark(argc, argv, run);
}
