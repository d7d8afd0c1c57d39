#include "core/base/Clock.h"
#include "core/base/Dialogs.h"
#include "core/shell/AppState.h"
#include "core/shell/Startup.h"
#include "platform/shell/SingleInstance.h"
#include "platform/web/BrowserWindow.h"
#include "ui/base/QtDialogs.h"
#include "ui/notes/DigestRoutes.h"
#include "ui/resources/ImageStrip.h"
#include "ui/shell/FinDuProgramme.h"
#include "ui/shell/FormUsers.h"

#include <QApplication>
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

} // namespace

int main(int argc, char** argv)
{
    // A file grown past the size limit then fails like a full disk, and is reported, instead of
    // ending the program with a half-written file.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KEO"));
    QCoreApplication::setApplicationVersion(QStringLiteral("4.3.1"));
    QApplication::setWindowIcon(keo::programIcon());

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
    keo::AppState app(QCoreApplication::applicationDirPath(), dialogs, clock, &endAtOnce);
    if (!keo::startup::prepare(app))
        return EXIT_SUCCESS;

    // A new browser window opens on KEO's start page when no starting address is set.
    keo::BrowserWindow::setHomePage(
        QUrl::fromLocalFile(app.inAppFolder(QStringLiteral("accueil.htm"))));

    QPointer<keo::FormUsers> main = new keo::FormUsers(app);
    main->setAttribute(Qt::WA_DeleteOnClose);
    keo::TerminerAvecFenetrePrincipale(*main);
    // The bar and the note-taking window lead to each other, and back to the main window.
    keo::DigestRoutes routes(app, *main);
    QObject::connect(main, &keo::FormUsers::navigateRequested, &routes,
                     [&routes] { routes.ouvreBarre(); });
    QObject::connect(main, &keo::FormUsers::takeNotesRequested, &routes,
                     [&routes] { routes.ouvreNotes(); });
    main->show();
    return application.exec();
}
