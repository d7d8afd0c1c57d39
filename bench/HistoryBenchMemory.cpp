// The memory a history holds once read and analysed, as while the history viewer is open:
// its lines and its tree, per line.

#include "HistoryBenchData.h"
#include "HistoryBenchSupport.h"
#include "core/base/KeoError.h"
#include "core/history/Histo.h"
#include "core/users/User.h"

using namespace keo;
using namespace keo::bench;

namespace {

constexpr int kLines = 100000;
constexpr double kTargetBytes = 1024;

int run()
{
    BenchProgram program;
    User& user = program.makeCurrentUser(QStringLiteral("lea"));
    writeUserHistory(program, user, kLines);

    const std::size_t before = heapInUse();
    user.ReadHistoFile();
    const std::size_t read = heapInUse();
    user.Historique().AnalyseHistoComplet();
    const std::size_t analysed = heapInUse();
    const double lines = user.Historique().Count();
    const double perLineRead = static_cast<double>(read - before) / lines;
    const double perLine = static_cast<double>(analysed - before) / lines;
    // Held: the lines, and the tree the history viewer builds from them.
    report(QStringLiteral("history memory"),
           QStringLiteral("%1 lines held with their tree, %2 bytes per line (lines alone %3)")
               .arg(lines, 0, 'f', 0)
               .arg(perLine, 0, 'f', 0)
               .arg(perLineRead, 0, 'f', 0),
           QStringLiteral("< %1 bytes per line").arg(kTargetBytes), perLine < kTargetBytes);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmark(argc, argv, run);
}
