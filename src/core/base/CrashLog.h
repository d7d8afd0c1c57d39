#pragma once

#include <QByteArray>
#include <QString>

namespace keo {

class CallStack;

// What is known of a program's sudden end, written to KEO_ERR.LOG before the end: a fatal
// signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) or an exception that nothing caught. The
// report reads as the uniform handler's: the date, the cause, the call-stack ring newest first,
// then the native stack of the program and the line "+++ ARRET INATTENDU +++". The program
// then ends as the signal would have ended it.
namespace crashlog {

// Once, at the start of the program. Everything the report needs is prepared here: a signal
// handler may only make async-signal-safe calls. The ring must outlive the program's run.
void install(const QString& logPath, const CallStack& stack);

// The cause as the report's first line gives it, after the date.
QByteArray signalCause(int signalNumber);
QByteArray exceptionCause(const QString& what);

} // namespace crashlog
} // namespace keo
