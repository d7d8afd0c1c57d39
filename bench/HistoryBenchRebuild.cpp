// Rebuilding a history from a 200 000-event trace, the previous history beside it: the
// rebuild proper and the recovery of the local copy names, as the administration panel runs
// them.

#include "HistoryBenchSupport.h"
#include "HistoryTraceGenerator.h"
#include "core/base/KeoError.h"
#include "core/history/Histo.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"
#include "core/users/VersionUpgrade.h"

#include <QFile>
#include <cstdio>

using namespace keo;
using namespace keo::bench;

namespace {

constexpr int kEvents = 200000;
constexpr double kTargetSeconds = 3.0;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int run()
{
    BenchProgram program;
    ProgramServices& app = program.app();
    User& user = program.makeCurrentUser(QStringLiteral("lea"));

    const std::vector<TraceEvent> events = generateTrace(kEvents);
    Histo previous(app.errors, app.dialogs, app.program.path());
    historyOf(app, program.clock(), events, previous);
    const QByteArray previousFile = historyFileText(user.Name, previous);
    writeFile(user.FileTraceName(), traceFileText(app, user.Name, events));
    writeFile(user.FileHistoName(), previousFile);

    UpdateResult result = UpdateResult::Echec;
    const double elapsed = seconds([&] { result = MiseAJourFichierHisto(app.users, user); });
    if (result != UpdateResult::Effectuee) {
        std::fprintf(stderr, "the rebuild failed\n");
        return 1;
    }
    // Every line finds its counterpart: the rebuilt file is the previous one.
    const bool same = readFile(user.FileHistoName()) == previousFile;
    report(QStringLiteral("history rebuild"),
           QStringLiteral("%1 trace events, %2 history lines%3, %4 s")
               .arg(kEvents)
               .arg(user.Historique().Count())
               .arg(same ? QStringLiteral(" as before") : QStringLiteral(" (differing!)"))
               .arg(elapsed, 0, 'f', 2),
           QStringLiteral("< %1 s").arg(kTargetSeconds), elapsed < kTargetSeconds && same);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return runBenchmark(argc, argv, run);
}
