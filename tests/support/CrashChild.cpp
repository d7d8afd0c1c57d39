// A program that ends as KEO may end: it opens a user's session as KEO does, traces a page,
// then dies the way its last argument says, with the crash log installed as in keo's main.
//   keo-crash-child PROGRAM_FOLDER USERS_FOLDER NAME SIGSEGV|SIGABRT|SIGBUS|SIGFPE|SIGILL|exception

#include "ScriptedDialogs.h"
#include "core/base/Clock.h"
#include "core/base/CrashLog.h"
#include "core/base/ErrorHandler.h"
#include "core/capture/TraceEvent.h"
#include "core/capture/TraceRecorder.h"
#include "core/shell/ProgramServices.h"
#include "core/shell/UserOpening.h"

#include <QDateTime>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

namespace {

// Each way is a real fault of the processor where there is one, through volatile accesses that
// the compiler must make as written.
[[noreturn]] void dieBy(const QString& how)
{
    volatile std::uintptr_t nowhere = 0;
    volatile int zero = 0;
    volatile int seven = 7;
    if (how == QLatin1String("SIGSEGV")) {
        *reinterpret_cast<volatile int*>(nowhere) = 1;
    } else if (how == QLatin1String("SIGABRT")) {
        std::abort();
    } else if (how == QLatin1String("SIGFPE")) {
        zero = seven / zero;
    } else if (how == QLatin1String("SIGILL")) {
        __builtin_trap();
    } else if (how == QLatin1String("SIGBUS")) {
        std::raise(SIGBUS);
    } else {
        throw std::runtime_error("fichier introuvable :\r\nessai");
    }
    std::_Exit(3);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    keo::test::ScriptedDialogs dialogs;
    keo::FixedClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)));
    keo::ProgramServices services(QString::fromLocal8Bit(argv[1]), dialogs, clock,
                                  [] { std::_Exit(4); });
    keo::crashlog::install(services.errors.logPath(), services.errors.callStack());
    services.settings.UsersFolder = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    if (!keo::LoadUser(services.session, services.users, name) ||
        !keo::OpenSession(services.session, dialogs))
        return 5;
    clock.advanceSeconds(5);
    keo::TraceEvent visit = keo::CreateEventTrace(
        services.errors, clock, keo::TraceCode::DNav, 1,
        keo::TraceEvent::navigationContent(QStringLiteral("origine : inconnue"),
                                           QStringLiteral("vers cadre : - "),
                                           QStringLiteral("http://www.site-un.test/")));
    services.session.Recorder().ProcessTrace(visit);

    const QString how = QString::fromLocal8Bit(argv[4]);
    keo::Procedure proc(services.errors, "CrashChild", "dieBy", {how});
    dieBy(how);
}
