/*
 * Implements the navigation fixture: SetUp installs the test engine definitions and ad list,
 * registers one user and opens a session for it; TearDown ends never-ending pages, closes the bar
 * and windows, and lets events run so pages are freed. Helpers read the user's trace and history
 * files from disk on every call, so tests see what has been written so far. attends spins a real
 * event loop and is the wait that every helper and test uses.
 */
#include "NavigationFixture.h"

#include "core/base/TextFile.h"
#include "core/capture/AdvertisingFilter.h"
#include "core/capture/LocalCopy.h"
#include "core/capture/TraceEvents.h"
#include "core/history/Analyse_URL.h"
#include "core/history/HistoryAnalyser.h"
#include "core/shell/ProgramServices.h"
#include "core/shell/UserOpening.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserWindow.h"
#include "platform/web/OfflineState.h"
#include "support/E2eEnvironment.h"
#include "support/LocalWebServer.h"
#include "ui/capture/FormBar.h"
#include "ui/capture/FormDownloads.h"
#include "ui/capture/WebSinkCtl.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>
#include <algorithm>

namespace keo::test {

// Lets googletest print trace lines in failure messages.
void PrintTo(const LigneTrace& ligne, std::ostream* out)
{
    *out << "{" << ligne.code << ", " << ligne.fenetre << ", \"" << ligne.contenu.toStdString()
         << "\"}";
}

// Returns at once, without running events, when the condition already holds; otherwise it polls
// every 10 ms until it holds or timeoutMs passes. The final check lets a condition that became
// true at the deadline still count.
bool attends(const std::function<bool()>& condition, int timeoutMs)
{
    // A real event loop: the test's web server answers only while events run, and waiting
    // by sleeps between rounds would starve a page of many images.
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return condition();
}

// Gathers every dialog text, the error log and folder listings into one failure, then throws to
// end the test.
void NavigationFixture::finAbandon()
{
    QString said;
    for (const auto& box : dialogs.messages())
        said += box.text + QStringLiteral("\n");
    ADD_FAILURE() << "KEO ended on an error: " << said.toStdString()
                  << folder.read(QStringLiteral("KEO_ERR.LOG")).toStdString() << "\n"
                  << QDir(usersFolder.path()).entryList().join(' ').toStdString() << "\n"
                  << QDir(usersFolder.filePath("anne")).entryList().join(' ').toStdString();
    throw std::runtime_error("fin");
}

void NavigationFixture::SetUp()
{
    // Each test starts online, whatever the previous one left.
    SetGlobalOffline(false);
    const QString moteurs = QStringLiteral(KEO_TEST_DATA_DIR "/moteurs-e2e");
    // Copied before ReadMoteurs reads the definitions.
    for (const QString& name : QDir(moteurs).entryList(QDir::Files))
        QFile::copy(moteurs + u'/' + name, folder.file(QStringLiteral("Moteurs/") + name));
    // Removed first because QFile::copy does not overwrite an existing file.
    QFile::remove(folder.file(QStringLiteral("pub.txt")));
    QFile::copy(QStringLiteral(KEO_TEST_DATA_DIR "/pub-e2e/pub.txt"),
                folder.file(QStringLiteral("pub.txt")));
    app.settings.UsersFolder = usersFolder.path();
    app.settings.PubFolder = folder.path();
    app.settings.StartingURL.clear();
    app.engines.ReadMoteurs(app.errors, app.program.file(QStringLiteral("Moteurs")));
    app.pub.Read_Pub(app.errors, app.dialogs, app.settings.PubFolder);
    BrowserWindow::setHomePage(QUrl::fromLocalFile(folder.file(QStringLiteral("accueil.htm"))));

    // The registry must list the user before it is created and loaded.
    QFile registry(usersFolder.filePath(QStringLiteral("Users.txt")));
    ASSERT_TRUE(registry.open(QIODevice::WriteOnly));
    registry.write("anne\r\n");
    registry.close();
    User(app.users).Create(QStringLiteral("anne"));
    ASSERT_TRUE(LoadUser(app.session, app.users, QStringLiteral("anne")));
    OpenSession(app.session, app.dialogs);
}

void NavigationFixture::TearDown()
{
    // A page that never ends would keep its window loading past the test.
    webServer().terminerPagesSansFin();
    if (bar) {
        // The downloads form is deleted before the bar closes.
        delete bar->Telechargements();
        bar->Fermer();
    }
    FermerFenetresIE();
    // The windows close and free their pages before the next test.
    attends([] { return false; }, 300);
    SetGlobalOffline(false);
}

FormBar* NavigationFixture::openBar()
{
    bar = new FormBar(app.errors, app.dialogs, app.clock, app.settings, app.program, app.engines,
                      app.pub, app.session);
    bar->show();
    return bar;
}

BrowserWindow* NavigationFixture::fenetre(int number) const
{
    // Null when no bar exists yet or the number has no window.
    WebSinkCtl* sink = bar ? bar->windowSink(number) : nullptr;
    return sink ? sink->GetIExplHandle() : nullptr;
}

BrowserWindow* NavigationFixture::ouvreFenetre(const QString& address)
{
    // The bar is created on the first window.
    if (!bar)
        openBar();
    bar->CreateAndLaunchIESink(address, false);
    BrowserWindow* window = fenetre(bar->WindowCounter());
    // Counts FCharg lines first, then waits for one more, so an earlier load is not mistaken for
    // this one.
    const int before = int(trace(TraceCode::FCharg).size());
    EXPECT_TRUE(attends([&] { return int(trace(TraceCode::FCharg).size()) > before; }))
        << "the page loads: " << testing::PrintToString(trace());
    return window;
}

std::vector<LigneTrace> NavigationFixture::trace() const
{
    TraceEvents events;
    // The trace is read from its file on each call; the const_cast is needed because LoadTrace
    // takes the error service as non-const.
    events.LoadTrace(const_cast<ProgramServices&>(app).errors,
                     app.session.CurrentUser->FileTraceName());
    std::vector<LigneTrace> lines;
    for (const TraceEvent& event : events)
        lines.push_back({event.CodeAction, event.NumFen, event.Contenu});
    return lines;
}

std::vector<LigneTrace> NavigationFixture::trace(int code) const
{
    std::vector<LigneTrace> lines;
    for (const LigneTrace& line : trace())
        if (line.code == code)
            lines.push_back(line);
    return lines;
}

bool NavigationFixture::traced(int code, const QString& content, int window) const
{
    const auto lines = trace(code);
    // Matches code, window and content exactly.
    return std::find(lines.begin(), lines.end(), LigneTrace{code, window, content}) != lines.end();
}

QStringList NavigationFixture::histoLines() const
{
    return textfile::splitLines(textfile::read(app.session.CurrentUser->FileHistoName()));
}

QString NavigationFixture::downloadFolder() const
{
    return usersFolder.filePath(QStringLiteral("anne/telechargements"));
}

QString NavigationFixture::htmlFolder() const
{
    return app.session.CurrentUser->SavePathHtml();
}

QString NavigationFixture::copie(const QString& address) const
{
    // Empty while the history holds no copy for the address.
    return const_cast<ProgramServices&>(app).session.Analyser().URLLocalHisto(address);
}

QString NavigationFixture::attendCopie(const QString& address, int timeoutMs) const
{
    QString path;
    attends(
        [&] {
            // Done only once the history names a copy and its file exists; a timeout returns an
            // empty string.
            const QString name = copie(address);
            if (name.isEmpty())
                return false;
            path = CopyFilePath(htmlFolder(), name);
            return QFileInfo::exists(path);
        },
        timeoutMs);
    return QFileInfo::exists(path) ? path : QString();
}

} // namespace keo::test
