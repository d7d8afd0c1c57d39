/*
 * Members are built in declaration order. The program folder exists before the error log path is
 * taken from it, and settings, filter and engines exist before users and session receive them.
 */
#include "ProgramServices.h"

#include <utility>

namespace keo {

ProgramServices::ProgramServices(const QString& programFolder, Dialogs& dialogs, const Clock& clock,
                                 std::function<void()> endProgram)
    : dialogs(dialogs), clock(clock), program(programFolder),
      errors(dialogs, clock, program.file(QStringLiteral("KEO_ERR.LOG")), std::move(endProgram)),
      users(errors, dialogs, clock, settings, program.path(), engines, pub),
      session(errors, clock, settings.TraceMode, pub, sameActions, engines)
{
}

} // namespace keo
