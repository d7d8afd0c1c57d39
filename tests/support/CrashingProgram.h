#pragma once

#include "TestProgram.h"
#include "core/users/User.h"

#include <QDir>
#include <QProcess>
#include <sys/resource.h>

namespace keo::test {

// How the crashing program ended.
struct CrashRun
{
    bool crashed = false;
    int signal = 0;
};

// A program folder and a users folder holding anne, and the program that opens her session
// there and dies (tests/support/CrashChild.cpp), leaving its report in the program folder.
class CrashingProgram : public TestProgram
{
public:
    CrashingProgram()
    {
        app.settings.UsersFolder = folder.file(QStringLiteral("Users"));
        QDir().mkpath(folder.file(QStringLiteral("Users/anne/html")));
        User(app.users).CreateFilesTraceAndHisto(QStringLiteral("anne"));
    }

    // `how`: SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL or exception.
    CrashRun crash(const QString& how) const
    {
        QProcess child;
        child.setWorkingDirectory(folder.path());
        // The report is what the tests read: no core file.
        child.setChildProcessModifier([] {
            const rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
        });
        child.start(
            QStringLiteral(KEO_CRASH_CHILD),
            {folder.path(), folder.file(QStringLiteral("Users")), QStringLiteral("anne"), how});
        child.waitForFinished(120000);
        return {child.exitStatus() == QProcess::CrashExit, child.exitCode()};
    }
};

} // namespace keo::test
