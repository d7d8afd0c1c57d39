#pragma once

#include "ScriptedDialogs.h"
#include "TempProgramFolder.h"
#include "core/base/Clock.h"
#include "core/shell/ProgramServices.h"

#include <QDateTime>
#include <functional>
#include <stdexcept>
#include <utility>

namespace keo::test {

// Thrown when the uniform handler ends the program, so that the test fails where it happened.
struct ProgramEnded : std::runtime_error
{
    ProgramEnded() : std::runtime_error("fin du programme") {}
};

inline QDateTime testNow()
{
    return QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3));
}

// KEO's services as a program builds them, over a temporary program folder, with scripted
// dialogs and the clock the program runs on: what the tests of core and of the windows start
// from.
template <class ProgramClock> class TestProgramOn
{
public:
    template <class... ClockArguments>
    TestProgramOn(std::function<void()> onEnd, TempProgramFolder::Content content,
                  ClockArguments&&... clockArguments)
        : folder(content), clock(std::forward<ClockArguments>(clockArguments)...),
          app(folder.path(), dialogs, clock, std::move(onEnd))
    {
    }

    TempProgramFolder folder;
    ScriptedDialogs dialogs;
    ProgramClock clock;
    ProgramServices app;
};

// On a clock that stands still, so that every date the program writes is known.
class TestProgram : public TestProgramOn<FixedClock>
{
public:
    explicit TestProgram(
        const QDateTime& now = testNow(),
        std::function<void()> onEnd = [] { throw ProgramEnded(); },
        TempProgramFolder::Content content = TempProgramFolder::Empty)
        : TestProgramOn<FixedClock>(std::move(onEnd), content, now)
    {
    }
};

} // namespace keo::test
