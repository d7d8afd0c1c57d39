// The HTML editor on a fragment of 1 MB of HTML: from the load asked to the document
// editable, then one save of it, each timed to the editor's own signal.

#include "HistoryBenchSupport.h"
#include "WindowBenchSupport.h"
#include "ui/notes/HtmlEditor.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <stdexcept>

using namespace keo;
using namespace keo::bench;

namespace {

// fragmentOf appends whole paragraphs until the size bound is reached, so the large fragment ends
// a little over kFragmentBytes before its closing tags; the two targets are compared with the
// measured load in seconds and save in milliseconds.
constexpr qint64 kFragmentBytes = 1024 * 1024;
constexpr double kTargetLoadSeconds = 1.0;
constexpr double kTargetSaveMs = 200.0;
// Only a hang ends a wait.
constexpr int kGiveUpMs = 120000;

// The charset this line declares is the one that applies to the single non-ASCII bytes written
// into both fragments below.
const QByteArray kMeta =
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=ISO-8859-1\">\r\n";

// A captured page's text: paragraphs, emphasis, links, a table now and then.
QByteArray fragmentOf(qint64 size)
{
    QByteArray html = kMeta + "<HTML><HEAD><TITLE>Extrait</TITLE></HEAD><BODY>";
    // The size is checked before each paragraph, and i numbers the paragraphs and their links so
    // that no two are the same.
    for (int i = 0; html.size() < size; ++i) {
        html += "<P>Paragraphe " + QByteArray::number(i) +
                " : l'\xE9l\xE8ve lit <B>un passage</B> d'une page, <I>le recopie</I> et "
                "<A href=\"http://exemple.fr/page" +
                QByteArray::number(i) + "\">suit un lien</A> vers la suite.</P>\r\n";
        // This is true for i = 0, so a table follows the first paragraph and then every fiftieth:
        // 0, 50, 100 and so on.
        if (i % 50 == 0)
            html += "<TABLE border=1><TR><TD>Case</TD><TD>" + QByteArray::number(i) +
                    "</TD></TR></TABLE>\r\n";
    }
    // The closing tags are added after the loop, so the size bound does not count them.
    return html + "</BODY></HTML>";
}

void writeFragment(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write is treated as a failure, the same as a file that cannot be opened.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("the fragment cannot be written");
}

// Waits for the signal that `start` leads to; the elapsed time in seconds.
template <typename Signal>
double timeTo(HtmlEditor& editor, Signal signal, const std::function<void()>& start)
{
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    bool arrived = false;
    // The slot is connected before start runs, so a signal sent during start still sets arrived;
    // with &loop as context the connection ends with the loop when the function returns.
    QObject::connect(&editor, signal, &loop, [&] {
        arrived = true;
        loop.quit();
    });
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    // The elapsed time includes start itself. An exception thrown inside start leaves timeTo
    // before any wait.
    start();
    // The give-up timer starts after start returns, and the loop is skipped when the signal has
    // already arrived, since exec would otherwise wait for a signal that is gone.
    limit.start(kGiveUpMs);
    if (!arrived)
        loop.exec();
    const double elapsed = double(timer.nsecsElapsed()) / 1e9;
    if (!arrived)
        throw std::runtime_error("the editor never answered");
    return elapsed;
}

int run()
{
    QTemporaryDir dir;
    QuietDialogs dialogs;
    HtmlEditor editor(dialogs);
    editor.resize(1000, 700);
    editor.show();

    // The engine starts once for the program: a small fragment first.
    const QString small = dir.filePath(QStringLiteral("00000001.frg"));
    writeFragment(small, kMeta + "<HTML><BODY><P>d\xE9"
                                 "but</P></BODY></HTML>");
    // This warm-up load's time is discarded, so the engine's start-up is not counted in the
    // measured load.
    timeTo(editor, &HtmlEditor::DocumentComplete, [&] { editor.DocLoadURL(small); });

    const QString large = dir.filePath(QStringLiteral("00000002.frg"));
    const QByteArray bytes = fragmentOf(kFragmentBytes);
    writeFragment(large, bytes);
    const double load =
        timeTo(editor, &HtmlEditor::DocumentComplete, [&] { editor.DocLoadURL(large); });
    // Any box shown during the load counts as a failed load.
    if (dialogs.shown != 0)
        throw std::runtime_error("the fragment did not load");
    report(QStringLiteral("HTML editor load"),
           QStringLiteral("%1 KB of HTML editable in %2 s")
               .arg(bytes.size() / 1024)
               .arg(load, 0, 'f', 3),
           QStringLiteral("< %1 s").arg(kTargetLoadSeconds), load < kTargetLoadSeconds);

    // The save's seconds are turned into milliseconds; a refused save throws before the wait
    // begins.
    const double save = timeTo(editor, &HtmlEditor::DocSaved,
                               [&] {
                                   if (!editor.SaveDoc(large))
                                       throw std::runtime_error("the save was refused");
                               }) *
                        1000.0;
    if (dialogs.shown != 0)
        throw std::runtime_error("the save failed");
    // The size reported is the saved file's size read after the save, not the generated byte
    // count.
    report(QStringLiteral("HTML editor save"),
           QStringLiteral("%1 KB written in %2 ms")
               .arg(QFile(large).size() / 1024)
               .arg(save, 0, 'f', 1),
           QStringLiteral("< %1 ms").arg(kTargetSaveMs), save < kTargetSaveMs);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return keo::bench::runWindowBenchmark(argc, argv, run, {true, false});
}
