// "Copier tout" in the history page browser on a local copy of 1 MB: from the click to the
// "HTML Format" text handed to the note-taking window, which makes the fragment of it.

#include "HistoryBenchSupport.h"
#include "WindowBenchSupport.h"
#include "core/users/User.h"
#include "platform/web/HistPage.h"
#include "ui/notes/HistBrowser.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QUrl>
#include <QWebEnginePage>
#include <algorithm>
#include <stdexcept>
#include <vector>

using namespace keo;
using namespace keo::bench;

namespace {

// The mean divides each time by this count.
constexpr int kRuns = 5;
// Judged against the worst of the runs, not the mean.
constexpr double kTargetSeconds = 1.0;
constexpr qint64 kPageBytes = 1024 * 1024;
constexpr int kWaitLimitMs = 120 * 1000;

// A page such as the pupils keep: headings, paragraphs with links and emphasis, a table.
QByteArray onePage()
{
    QByteArray page = "<!URL=http://exemple.fr/etna.htm>\r\n"
                      "<HTML><HEAD><META http-equiv=Content-Type content=\"text/html; "
                      "charset=ISO-8859-1\"><TITLE>Etna</TITLE></HEAD><BODY>\r\n";
    // The size is checked only before each section, so the page ends up to one section over 1 MB.
    for (int section = 0; page.size() < kPageBytes; ++section) {
        page += "<H2>Partie " + QByteArray::number(section) + "</H2>\r\n";
        for (int p = 0; p < 8; ++p)
            page += "<P>Le volcan <B>Etna</B> est en Sicile, \xE0 l'est de l'\xEEle ; "
                    "<A href=\"http://exemple.fr/page" +
                    QByteArray::number(p) +
                    ".htm\">voir la page</A> et <I>les coul\xE9"
                    "es</I> de lave, qui descendent vers la mer.</P>\r\n";
        page += "<TABLE border=1><TR><TD>Ann\xE9"
                "e</TD><TD>Eruption</TD></TR><TR><TD>1669</TD><TD>Catane</TD></TR></TABLE>\r\n";
    }
    return page + "</BODY></HTML>";
}

// The pupil reads the page before he clicks: its first layout and paint are done.
void settle()
{
    // Runs the event loop for one second in slices of 20 ms, so layout and paint do not fall
    // inside a measure.
    QElapsedTimer pause;
    pause.start();
    while (pause.elapsed() < 1000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Polls done while letting events run in slices of 5 ms, and throws once kWaitLimitMs has passed
// without an answer.
template <typename Done> void waitFor(Done done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.elapsed() > kWaitLimitMs)
            throw std::runtime_error("the page browser does not answer");
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

int run()
{
    BenchProgram program;
    User& user = program.makeCurrentUser(QStringLiteral("lea"));
    const QString copy = user.SavePathHtml() + QStringLiteral("/260310_142233.htm");
    const QByteArray page = onePage();
    writeFile(copy, page);

    HistBrowser browser(program.app().dialogs, program.app().settings);
    browser.resize(1000, 700);
    browser.show();
    // The spy is set before Navigate, so a loadFinished sent quickly is not missed.
    QSignalSpy loaded(browser.Document(), &QWebEnginePage::loadFinished);
    browser.Navigate(copy);
    waitFor([&] { return !loaded.isEmpty(); });
    // The first argument of loadFinished tells whether the page loaded.
    if (!loaded.first().value(0).toBool())
        throw std::runtime_error("the copy cannot be shown");

    QSignalSpy made(&browser, &HistBrowser::CreateNewFragment);
    std::vector<double> times;
    qsizetype captured = 0;
    for (int run = 0; run < kRuns; ++run) {
        // Cleared so that each run waits for its own fragment and not for the previous run's.
        made.clear();
        settle();
        QElapsedTimer timer;
        timer.start();
        browser.button(HistBrowser::CopyAll)->trigger();
        // A dialog shown also ends the wait, so an error box fails the run at once instead of
        // after the full wait limit.
        waitFor([&] { return !made.isEmpty() || program.dialogs().shown > 0; });
        if (made.isEmpty())
            throw std::runtime_error("the copy gave no fragment");
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        // Only the last run's captured size is reported.
        captured = made.first().value(0).toByteArray().size();
    }
    const double worst = *std::max_element(times.begin(), times.end());
    double mean = 0;
    // Summing t / kRuns gives the mean: runs of 0.2, 0.3, 0.4, 0.3 and 0.3 s give 0.3 s.
    for (double t : times)
        mean += t / kRuns;
    report(QStringLiteral("Copier tout, page of %1 KB").arg(page.size() / 1024),
           QStringLiteral("%1 runs, %2 KB captured, mean %3 s, max %4 s")
               .arg(kRuns)
               .arg(captured / 1024)
               .arg(mean, 0, 'f', 3)
               .arg(worst, 0, 'f', 3),
           QStringLiteral("< %1 s").arg(kTargetSeconds), worst < kTargetSeconds);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    return keo::bench::runWindowBenchmark(argc, argv, run, {true, false});
}
