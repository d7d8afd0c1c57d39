// The note-taking window after a long use: a 50 000-line history and notes of 2 000 fragments,
// from the click to a usable window: the history viewer filled, the notes tree rebuilt from
// fragments.txt, and the first document rendered and shown.

#include "HistoryBenchData.h"
#include "HistoryBenchSupport.h"
#include "HistoryTraceGenerator.h"
#include "WindowBenchSupport.h"
#include "core/base/TextFile.h"
#include "core/history/Histo.h"
#include "core/notes/FragmentsFile.h"
#include "core/notes/NotesTree.h"
#include "core/shell/TemplateConfig.h"
#include "core/shell/UserOpening.h"
#include "core/users/User.h"
#include "platform/web/OfflineState.h"
#include "ui/notes/DropTree.h"
#include "ui/notes/FormDigest.h"
#include "ui/notes/docBrowser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

using namespace keo;
using namespace keo::bench;

namespace {

constexpr int kLines = 50000;
constexpr int kDocuments = 20;
constexpr int kFragmentsPerDocument = 100;
constexpr double kTargetSeconds = 2.0;

// Notes as a pupil leaves them: documents of captured extracts, each a paragraph or two of a
// page, with a comment on every third.
void writeNotes(const User& user)
{
    QString text;
    int number = 0;
    for (int d = 1; d <= kDocuments; ++d) {
        text += QStringLiteral("<Document>\r\nRecherche %1\r\n").arg(d);
        for (int f = 1; f <= kFragmentsPerDocument; ++f) {
            const QString name = QStringLiteral("%1.frg").arg(++number, 8, 10, QLatin1Char('0'));
            QByteArray body = "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; "
                              "charset=ISO-8859-1\">\r\n<HTML><BODY>";
            for (int p = 0; p < 4; ++p)
                body += "<P>Un extrait de la page, avec assez de texte pour ressembler "
                        "\xE0 un paragraphe d'article " +
                        QByteArray::number(number) + ".</P>";
            body += "</BODY></HTML>";
            writeFile(user.SavePathHtml() + u'/' + name, body);
            if (number % 3 == 0)
                writeFile(user.SavePathHtml() + u'/' + name + QStringLiteral(".cmt"),
                          "Un commentaire\r\nsur deux lignes");
            text += QStringLiteral("<Fragment>\r\nExtrait %1\r\n%2\r\n260302_%3.htm\r\n"
                                   "http://exemple.fr/page%1.htm\r\n</Fragment>\r\n")
                        .arg(number)
                        .arg(name)
                        .arg(number % 240000, 6, 10, QLatin1Char('0'));
        }
        text += QStringLiteral("</Document>\r\n");
    }
    textfile::writeWhole(user.SavePathHtml() + QStringLiteral("/fragments.txt"), text + kCrLf);
}

int run()
{
    BenchProgram program;
    AppState& app = program.app();
    User& made = program.makeCurrentUser(QStringLiteral("lea"));
    writeUserHistory(program, made, kLines);
    writeFile(made.FileTraceName(), traceFileText(app, made.Name, generateTrace(1000, 7)));
    writeNotes(made);
    app.CurrentUser.reset();
    if (!OuvrirUtilisateur(app, QStringLiteral("lea")))
        throw std::runtime_error("the user cannot be opened");
    // The default template, from the files delivered beside the program.
    for (const char* name :
         {"digest.htm", "extrait.htm", "fragment.htm", "modele.txt", "modele.gif"})
        QFile::copy(QStringLiteral(KEO_SOURCE_DATA_DIR "/") + QLatin1String(name),
                    app.inAppFolder(QLatin1String(name)));
    app.settings.TemplatesFolder = app.inAppFolder(QStringLiteral("modeles"));
    app.settings.TemplateExtraitFile = QStringLiteral("extrait_defaut.htm");
    app.settings.TemplateFragmentFile = QStringLiteral("fragment_defaut.htm");
    TemplateConfig(app).ModeleDefault();

    FormDigest* window = nullptr;
    bool shown = false;
    QElapsedTimer timer;
    timer.start();
    window = new FormDigest(app);
    // Usable: the notes tree's first document has been rendered and loaded in the document
    // pane, after the tree told its root documents.
    const QString first = QStringLiteral("Recherche 1");
    bool rendered = textfile::read(app.CurrentUser->FileDigestHtmlName()).contains(first);
    QObject::connect(window->DropTree1(), &DropTree::DocumentClick, window,
                     [&](const QString& title) { rendered = rendered || title == first; });
    QObject::connect(window->docBrowser1(), &docBrowser::DownloadComplete, window,
                     [&] { shown = shown || rendered; });
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(60000);
    while (!shown && limit.isActive())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double opening = double(timer.nsecsElapsed()) / 1e9;
    if (!shown)
        throw std::runtime_error("the first document was never shown");

    const NotesTree& notes = window->DropTree1()->GetNodes();
    report(QStringLiteral("note-taking window opening"),
           QStringLiteral("%1 history lines, %2 fragments in %3 documents, %4 s")
               .arg(app.CurrentHisto()->Count())
               .arg(notes.recordCount())
               .arg(notes.childKeys().size())
               .arg(opening, 0, 'f', 3),
           QStringLiteral("< %1 s").arg(kTargetSeconds), opening < kTargetSeconds);
    window->FermerPourFinDuProgramme();
    delete window;
    SetGlobalOffline(false);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return keo::bench::runWindowBenchmark(argc, argv, run, {true, false});
}
