// Archiving a user of 2000 saved pages from the administration panel's "Archiver" button, as the
// teacher does: the longest time the window's thread goes without handling its messages while
// the archiving window is up, and the whole run against the zip command on the same folder.

#include "HistoryBenchSupport.h"
#include "UserFolderGenerator.h"
#include "core/base/Clock.h"
#include "core/base/Dialogs.h"
#include "core/shell/ProgramServices.h"
#include "core/users/UserArchive.h"
#include "ui/users/UsersListCtl.h"
#include "ui/users/UsersPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QListWidgetItem>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <unistd.h>
#include <vector>

using namespace keo;

namespace {

constexpr int kPages = 2000;
// Three runs, their measures printed in order of size.
constexpr int kRuns = 3;
constexpr double kStallLimitMs = 100;
constexpr double kRatioLimit = 1.5;

// The teacher agrees to every question; a box that tells of a failure ends the measure.
class AgreeingDialogs final : public Dialogs
{
public:
    void beep() override {}

protected:
    DialogAnswer showMessage(const MessageBox& box) override
    {
        if (box.failure || box.buttons == DialogButtons::AbortRetryIgnore)
            throw std::runtime_error(
                QStringLiteral("[%1] %2").arg(box.title, box.text).toStdString());
        return box.buttons == DialogButtons::YesNo ? DialogAnswer::Yes : DialogAnswer::Ok;
    }
    QString askInput(const InputBox&) override { return QString(); }
};

// The longest time between two moments the window's thread handled its messages, from the
// click to the end of the run.
struct Stall
{
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;

    void start()
    {
        clock.start();
        last = 0;
        longest = 0;
    }
    void tick()
    {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    }
};

int measure(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir work;
    if (!work.isValid())
        throw std::runtime_error("no temporary folder");
    AgreeingDialogs dialogs;
    SystemClock clock;
    ProgramServices app(work.path(), dialogs, clock,
                        [] { throw std::runtime_error("ended by the error handler"); });
    app.settings.UsersFolder = work.filePath(QStringLiteral("Users"));

    const QString name = QStringLiteral("classe");
    const QString userFolder = app.settings.UsersFolder + u'/' + name;
    const bench::GeneratedFolder data = bench::generateUserFolder(userFolder, name, kPages);
    QFile registry(app.settings.UsersFolder + QStringLiteral("/Users.txt"));
    if (!registry.open(QIODevice::WriteOnly) || registry.write("classe\r\n") != 8)
        throw std::runtime_error("no registry");
    registry.close();
    std::printf("panel archive bench: %d pages, %d files, %.0f MB\n", kPages, data.files,
                static_cast<double>(data.bytes) / 1e6);
    std::fflush(stdout);
    ::sync();

    QWidget panel;
    auto* list = new UsersListCtl(app.errors, app.settings, app.users, &panel);
    auto* page = new UsersPage(app.errors, app.dialogs, app.settings, app.users, *list, &panel);
    auto* layout = new QHBoxLayout(&panel);
    layout->addWidget(list);
    layout->addWidget(page);
    panel.show();
    page->findChild<QCheckBox*>(QStringLiteral("CheckConserver"))->setChecked(true);
    auto* archiver = page->findChild<QPushButton*>(QStringLiteral("CommandZip"));

    Stall stall;
    QTimer ticker;
    ticker.setInterval(2);
    QObject::connect(&ticker, &QTimer::timeout, [&] { stall.tick(); });

    const QString keoZip = UserZipFile(app.users, name);
    const QString toolZip = work.filePath(QStringLiteral("zip-command.zip"));
    double keoSeconds = 1e9;
    double zipSeconds = 1e9;
    std::vector<double> stallsMs;
    for (int run = 0; run < kRuns; ++run) {
        QFile::remove(keoZip);
        list->item(0)->setSelected(true);
        ticker.start();
        stall.start();
        archiver->click();
        stall.tick();
        ticker.stop();
        keoSeconds = std::min(keoSeconds, static_cast<double>(stall.clock.nsecsElapsed()) / 1e9);
        stallsMs.push_back(static_cast<double>(stall.longest) / 1e6);
        if (!QFile::exists(keoZip))
            throw std::runtime_error("no archive made");

        QElapsedTimer timer;
        timer.start();
        bench::runTool(QStringLiteral("zip"),
                       {QStringLiteral("-r"), QStringLiteral("-q"), toolZip, QStringLiteral(".")},
                       userFolder);
        zipSeconds = std::min(zipSeconds, static_cast<double>(timer.nsecsElapsed()) / 1e9);
        QFile::remove(toolZip);
    }

    // A stall of the code comes back at every run; one that a burst of other work on the
    // machine causes does not: the median run is judged.
    std::sort(stallsMs.begin(), stallsMs.end());
    const double longestStallMs = stallsMs[stallsMs.size() / 2];
    std::printf("panel archive: longest stall of the window's thread %.0f ms in the median run "
                "(runs: %.0f, %.0f, %.0f ms; limit %.0f ms)\n",
                longestStallMs, stallsMs[0], stallsMs[1], stallsMs[2], kStallLimitMs);
    std::printf("panel archive: keo %.1f s, zip %.1f s, ratio %.2f (limit %.2f)\n", keoSeconds,
                zipSeconds, keoSeconds / zipSeconds, kRatioLimit);
    std::fflush(stdout);
    return longestStallMs < kStallLimitMs && keoSeconds / zipSeconds <= kRatioLimit ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    return keo::bench::runGuarded([&] { return measure(argc, argv); });
}
