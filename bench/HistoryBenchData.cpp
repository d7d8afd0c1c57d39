#include "HistoryBenchData.h"

#include "HistoryBenchSupport.h"
#include "HistoryTraceGenerator.h"
#include "core/history/Histo.h"
#include "core/users/User.h"

#include <QFile>

namespace keo::bench {

int writeUserHistory(BenchProgram& program, User& user, int lines)
{
    AppState& app = program.app();
    Histo histo(app);
    // About one history line for every three or four events.
    for (int events = lines * 4; histo.Count() < lines; events *= 2) {
        histo.Clear();
        historyOf(app, program.clock(), generateTrace(events), histo);
    }
    writeFile(user.FileHistoName(), historyFileText(user.Name, histo, lines));

    QByteArray marks = "\"";
    QByteArray deletions = "\"";
    int copies = 0;
    int sites = 0;
    for (int position = 1; position <= lines; ++position) {
        const auto* site = std::get_if<RequeteSite>(&histo.Item(position));
        if (site) {
            ++sites;
            if (sites % 250 == 0)
                marks += site->Ident.toLatin1() + "\r\n";
            if (sites % 2000 == 0)
                deletions += site->Ident.toLatin1() + "\r\n";
        }
        const auto* moteur = std::get_if<RequeteMoteur>(&histo.Item(position));
        const QString copy =
            site ? site->FichierHTMLLocal : (moteur ? moteur->FichierHTMLLocal : QString());
        if (!copy.isEmpty() && position % 2 == 0) {
            QFile file(user.SavePathHtml() + u'/' + copy);
            if (file.open(QIODevice::WriteOnly))
                ++copies;
        }
    }
    writeFile(user.FileListMarksName(), marks + "\"\r\n");
    writeFile(user.FileListDelName(), deletions + "\"\r\n");
    return copies;
}

} // namespace keo::bench
