// The note-taking window after a long use: a 50 000-line history and notes of 2 000 fragments,
// from the click to a usable window: the history viewer filled, the notes tree rebuilt from
// fragments.txt, and the first document rendered and shown; then a document of 500 fragments
// from its selection to its rendering shown.

#include "HistoryBenchData.h"
#include "HistoryBenchSupport.h"
#include "WindowBenchSupport.h"
#include "core/base/TextFile.h"
#include "core/history/Histo.h"
#include "core/notes/FragmentsFile.h"
#include "core/notes/NotesTree.h"
#include "core/notes/TemplateConfig.h"
#include "core/users/User.h"
#include "platform/web/OfflineState.h"
#include "ui/notes/DropTree.h"
#include "ui/notes/DropTreeView.h"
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
constexpr int kDocuments = 15;
constexpr int kFragmentsPerDocument = 100;
constexpr int kLargeDocument = 500;
constexpr double kTargetSeconds = 2.0;
constexpr double kTargetRenderingSeconds = 1.5;
const QString kLargeTitle = QStringLiteral("Dossier complet");

// Notes as a pupil leaves them: documents of captured extracts, each a paragraph or two of a
// page, with a comment on every third.
QString documentText(const User& user, const QString& title, int fragments, int& number)
{
    QString text = QStringLiteral("<Document>\r\n%1\r\n").arg(title);
    for (int f = 1; f <= fragments; ++f) {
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
    return text + QStringLiteral("</Document>\r\n");
}

// Notes as a pupil leaves them: documents of captured extracts, each a paragraph or two of a
// page, with a comment on every third; the last document gathers many of them.
void writeNotes(const User& user)
{
    QString text;
    int number = 0;
    for (int d = 1; d <= kDocuments; ++d)
        text += documentText(user, QStringLiteral("Recherche %1").arg(d), kFragmentsPerDocument,
                             number);
    text += documentText(user, kLargeTitle, kLargeDocument, number);
    textfile::writeWhole(user.SavePathHtml() + QStringLiteral("/fragments.txt"), text + kCrLf);
}

// Lets the window work until `done`, or a minute at most.
bool waitFor(const bool& done)
{
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(60000);
    while (!done && limit.isActive())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done;
}

int run()
{
    BenchProgram program;
    ProgramServices& app = program.app();
    openUserWithHistory(program, QStringLiteral("lea"), kLines, 1000, writeNotes);
    // The default template, from the files delivered beside the program.
    for (const char* name :
         {"digest.htm", "extrait.htm", "fragment.htm", "modele.txt", "modele.gif"})
        QFile::copy(QStringLiteral(KEO_SOURCE_DATA_DIR "/") + QLatin1String(name),
                    app.program.file(QLatin1String(name)));
    app.settings.TemplatesFolder = app.program.file(QStringLiteral("modeles"));
    app.settings.TemplateExtraitFile = QStringLiteral("extrait_defaut.htm");
    app.settings.TemplateFragmentFile = QStringLiteral("fragment_defaut.htm");
    TemplateConfig(app.errors, app.dialogs, app.templates()).ModeleDefault();

    FormDigest* window = nullptr;
    bool shown = false;
    QElapsedTimer timer;
    timer.start();
    window =
        new FormDigest(app.errors, app.dialogs, app.clock, app.settings, app.program, app.session);
    // Usable: the notes tree's first document has been rendered and loaded in the document
    // pane, after the tree told its root documents.
    const QString first = QStringLiteral("Recherche 1");
    bool rendered = textfile::read(app.session.CurrentUser->FileDigestHtmlName()).contains(first);
    QObject::connect(window->DropTree1(), &DropTree::DocumentClick, window,
                     [&](const QString& title) { rendered = rendered || title == first; });
    QObject::connect(window->docBrowser1(), &docBrowser::DownloadComplete, window,
                     [&] { shown = shown || rendered; });
    const bool firstShown = waitFor(shown);
    const double opening = double(timer.nsecsElapsed()) / 1e9;
    if (!firstShown)
        throw std::runtime_error("the first document was never shown");

    const NotesTree& notes = window->DropTree1()->GetNodes();
    report(QStringLiteral("note-taking window opening"),
           QStringLiteral("%1 history lines, %2 fragments in %3 documents, %4 s")
               .arg(app.session.CurrentHisto()->Count())
               .arg(notes.recordCount())
               .arg(notes.childKeys().size())
               .arg(opening, 0, 'f', 3),
           QStringLiteral("< %1 s").arg(kTargetSeconds), opening < kTargetSeconds);

    DropTreeView* view = window->DropTree1()->TreeView1();
    const QModelIndex large = view->model()->index(view->model()->rowCount() - 1, 0);
    bool largeShown = false;
    QObject::connect(window->docBrowser1(), &docBrowser::DownloadComplete, window,
                     [&] { largeShown = true; });
    timer.restart();
    view->setCurrentIndex(large);
    const bool largeLoaded = waitFor(largeShown);
    const double rendering = double(timer.nsecsElapsed()) / 1e9;
    if (!largeLoaded ||
        !textfile::read(app.session.CurrentUser->FileDigestHtmlName()).contains(kLargeTitle))
        throw std::runtime_error("the large document was never shown");
    report(QStringLiteral("document rendering in the note-taking window"),
           QStringLiteral("%1 fragments rendered and shown in %2 s")
               .arg(kLargeDocument)
               .arg(rendering, 0, 'f', 3),
           QStringLiteral("< %1 s").arg(kTargetRenderingSeconds),
           rendering < kTargetRenderingSeconds);
    window->closeForProgramEnd();
    delete window;
    SetGlobalOffline(false);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return keo::bench::runWindowBenchmark(argc, argv, run, {true, false});
}
