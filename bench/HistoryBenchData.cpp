/*
 * Builds the files a benchmark user needs on disk before anything is measured. writeUserHistory
 * turns a generated trace into a history through historyOf, keeps its first `lines` lines as the
 * history file, then walks those lines to fill the marks and deletions lists with site idents and
 * to create local copy files. openUserWithHistory adds a trace file and the caller's own files,
 * then discards the in-memory user and opens it again through LoadUser, so that every file is read
 * as a real opening reads it.
 */
#include "HistoryBenchData.h"

#include "HistoryBenchSupport.h"
#include "HistoryTraceGenerator.h"
#include "core/history/Histo.h"
#include "core/shell/ProgramServices.h"
#include "core/shell/UserOpening.h"
#include "core/users/User.h"

#include <QFile>
#include <stdexcept>

namespace keo::bench {

int writeUserHistory(BenchProgram& program, User& user, int lines)
{
    ProgramServices& app = program.app();
    // The history is built apart from the user, so the user's own history stays unread until the
    // benchmark reads it.
    Histo histo(app.errors, app.dialogs, app.program.path());
    // About one history line for every three or four events.
    for (int events = lines * 4; histo.Count() < lines; events *= 2) {
        histo.Clear();
        historyOf(app, program.clock(), generateTrace(events), histo);
    }
    // The history may hold more than `lines` lines, so only the first `lines` are written.
    writeFile(user.FileHistoName(), historyFileText(user.Name, histo, lines));

    QByteArray marks = "\"";
    QByteArray deletions = "\"";
    int copies = 0;
    int sites = 0;
    for (int position = 1; position <= lines; ++position) {
        const auto* site = std::get_if<RequeteSite>(&histo.Item(position));
        if (site) {
            ++sites;
            // With 4000 sites, every 250th gives 16 marks and every 2000th gives 2 deletions.
            if (sites % 250 == 0)
                marks += site->Ident.toLatin1() + "\r\n";
            if (sites % 2000 == 0)
                deletions += site->Ident.toLatin1() + "\r\n";
        }
        const auto* moteur = std::get_if<RequeteMoteur>(&histo.Item(position));
        // A line that is neither a site nor an engine query gives an empty name and no copy.
        const QString copy =
            site ? site->FichierHTMLLocal : (moteur ? moteur->FichierHTMLLocal : QString());
        // Only even positions get a copy, which is about half of the lines that have a copy name.
        if (!copy.isEmpty() && position % 2 == 0) {
            QFile file(user.SavePathHtml() + u'/' + copy);
            // The file is only opened, so it is created empty, and `copies` counts only the files
            // actually created.
            if (file.open(QIODevice::WriteOnly))
                ++copies;
        }
    }
    writeFile(user.FileListMarksName(), marks + "\"\r\n");
    writeFile(user.FileListDelName(), deletions + "\"\r\n");
    return copies;
}

void openUserWithHistory(BenchProgram& program, const QString& name, int lines, int traceEvents,
                         const std::function<void(User&)>& more)
{
    ProgramServices& app = program.app();
    User& made = program.makeCurrentUser(name);
    writeUserHistory(program, made, lines);
    writeFile(made.FileTraceName(), traceFileText(app, made.Name, generateTrace(traceEvents, 7)));
    if (more)
        more(made);
    app.session.CurrentUser.reset();
    // A user that cannot be loaded ends the benchmark through the exception.
    if (!LoadUser(app.session, app.users, name))
        throw std::runtime_error("the user cannot be opened");
}

} // namespace keo::bench
