#include "core/base/Clock.h"
#include "core/base/CrashLog.h"
#include "core/base/Dialogs.h"
#include "core/help/HTMLHelp.h"
#include "core/shell/ProgramServices.h"
#include "core/shell/Startup.h"
#include "platform/help/HelpScheme.h"
#include "platform/help/WindowHelp.h"
#include "platform/shell/FrenchInterface.h"
#include "platform/shell/SingleInstance.h"
#include "platform/web/BrowserWindow.h"
#include "platform/web/PageSnapshot.h"
#include "ui/base/LockWaitNotice.h"
#include "ui/base/QtDialogs.h"
#include "ui/capture/FormBar.h"
#include "ui/help/ConnectHelp.h"
#include "ui/help/HelpWindows.h"
#include "ui/notes/DigestRoutes.h"
#include "ui/notes/FormDigest.h"
#include "ui/resources/ImageStrip.h"
#include "ui/shell/EndWithMainWindow.h"
#include "ui/shell/FormUsers.h"
#include "ui/users/FormTeacher.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// A confirmed abort in the uniform handler ends KEO at once, without any closing step.
[[noreturn]] void endAtOnce()
{
    std::fflush(nullptr);
    std::_Exit(EXIT_FAILURE);
}

void bringForward()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            window->raise();
            window->activateWindow();
            return;
        }
    }
}

// The main window. Left for the administration panel, it unloads; the panel gives a fresh one
// back when it closes.
void showMainWindow(keo::ProgramServices& services, keo::HTMLHelp& help)
{
    QPointer<keo::FormUsers> main =
        new keo::FormUsers(services.errors, services.dialogs, services.settings, services.program,
                           services.users, services.session);
    main->setAttribute(Qt::WA_DeleteOnClose);
    keo::EndWithMainWindow(*main);
    keo::connectHelp(main.data(), help);
    // The bar and the note-taking window lead to each other, and back to this main window.
    auto* routes = new keo::DigestRoutes(services.errors, services.dialogs, services.clock,
                                         services.settings, services.program, services.engines,
                                         services.pub, services.session, *main, main);
    QObject::connect(routes, &keo::DigestRoutes::barOpened, routes,
                     [&help](keo::FormBar* bar) { keo::connectHelp(bar, help); });
    QObject::connect(routes, &keo::DigestRoutes::notesOuvertes, routes,
                     [&help](keo::FormDigest* notes) { keo::connectHelp(notes, help); });
    QObject::connect(main, &keo::FormUsers::navigateRequested, routes,
                     [routes] { routes->openBar(); });
    QObject::connect(main, &keo::FormUsers::takeNotesRequested, routes,
                     [routes] { routes->openNotes(); });
    main->show();
    QObject::connect(main, &keo::FormUsers::administrationRequested, [&services, &help] {
        // The main window's help goes with it.
        help.HHClose();
        auto* panel = new keo::FormTeacher(services.errors, services.dialogs, services.settings,
                                           services.program, services.users, services.session);
        keo::connectHelp(panel, help);
        QObject::connect(panel, &keo::FormTeacher::closed,
                         [&services, &help] { showMainWindow(services, help); });
        panel->show();
    });
}

} // namespace

int main(int argc, char** argv)
{
    // A file grown past the size limit then fails like a full disk, and is reported, instead of
    // ending the program with a half-written file.
    std::signal(SIGXFSZ, SIG_IGN);
    keo::registerHelpScheme();
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KEO"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.3.1"));
    QApplication::setWindowIcon(keo::programIcon());
    const keo::FrenchInterface french;

    keo::QtDialogs dialogs;
    keo::SingleInstance instance;
    if (!instance.acquire()) {
        dialogs.message({keo::startup::alreadyRunningTitle(), keo::startup::alreadyRunningText(),
                         keo::DialogIcon::Information, keo::DialogButtons::Ok,
                         keo::DialogAnswer::Ok});
        return EXIT_SUCCESS;
    }
    QObject::connect(&instance, &keo::SingleInstance::secondStartRefused, &bringForward);

    keo::SystemClock clock;
    keo::ProgramServices services(QCoreApplication::applicationDirPath(), dialogs, clock,
                                  &endAtOnce);
    // A crash leaves its report in KEO_ERR.LOG beside those of the uniform handler.
    keo::crashlog::install(services.errors.logPath(), services.errors.callStack());
    keo::lockwaitnotice::install();
    if (!keo::startup::prepare(services.errors, services.dialogs, services.settings,
                               services.program, services.session, services.pub, services.engines))
        return EXIT_SUCCESS;

    // The page saves a KEO ended by force left behind.
    keo::PageSnapshot::removeLeftovers(QDir::tempPath());
    // A new browser window opens on KEO's start page when no starting address is set.
    keo::BrowserWindow::setHomePage(
        QUrl::fromLocalFile(services.program.file(QStringLiteral("accueil.htm"))));

    // One help window for the whole program.
    keo::HelpWindows helpWindows(services.dialogs);
    keo::HTMLHelp help(services.dialogs, services.errors, services.program.path(), helpWindows);
    help.setCHMFile(services.program.HelpFile);
    keo::allowHelpFile(services.program.HelpFile);
    // F1 in the windows that declared their topic.
    const keo::WindowHelp windowHelp(help);

    showMainWindow(services, help);
    return application.exec();
}
