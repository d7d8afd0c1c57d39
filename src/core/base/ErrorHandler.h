#pragma once

#include "CallStack.h"
#include "core/base/KeoError.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace keo {

class Clock;
class Dialogs;

// The uniform handler: every unexpected failure is logged in KEO_ERR.LOG with the recent
// procedures, and the person chooses to abort, retry or ignore the failed step.
class ErrorHandler
{
public:
    enum class Decision { Retry, Ignore };

    // `endProgram` ends KEO at once after a confirmed abort; it must not return.
    ErrorHandler(Dialogs& dialogs, const Clock& clock, QString logPath,
                 std::function<void()> endProgram);

    CallStack& callStack() { return m_stack; }
    const QString& logPath() const { return m_logPath; }

    // `label` is the full label ("(Get)TraceEvents.Count()"), `qualifiedName` the module
    // and procedure alone ("TraceEvents.Count").
    Decision handle(const QString& label, const QString& qualifiedName, const KeoError& error,
                    int step);

    // Logs a failure that its procedure tells the person about itself, with the recent
    // procedures, as the handler would; the failure to write the log, if any.
    std::optional<KeoError> logReport(const QString& qualifiedName, const KeoError& error,
                                      int step);

    // Logs a dated line about something KEO left aside on purpose: no failure, no question,
    // no call stack. The failure to write the log, if any.
    std::optional<KeoError> note(const QString& text);

    // The report text of the first log line and the text of the box.
    static QString reportText(const QString& qualifiedName, int number, int step,
                              const QString& description);
    static QString boxText(int number, int step, const QString& description);

private:
    // The failure to write the log, if any.
    std::optional<KeoError> dumpStack(const QString& report);
    std::optional<KeoError> log(const QStringList& lines);

    Dialogs& m_dialogs;
    const Clock& m_clock;
    QString m_logPath;
    std::function<void()> m_endProgram;
    CallStack m_stack;
};

// The label of a running procedure, pushed on the call-stack ring at its entry, and the step
// helper that sends a failed step to the uniform handler.
class Procedure
{
public:
    enum class Accessor { None, Get, Let, Set };

    Procedure(ErrorHandler& handler, const char* module, const char* name,
              const QStringList& arguments = {}, Accessor accessor = Accessor::None);

    Procedure(const Procedure&) = delete;
    Procedure& operator=(const Procedure&) = delete;

    const QString& label() const { return m_label; }
    QString qualifiedName() const { return m_qualifiedName; }

    // Runs a numbered step; when it throws KeoError, the handler decides: the step is run
    // again (Retry) or skipped (Ignore), or KEO ends. Returns whether the step completed.
    template <class Step> bool step(int number, Step&& body)
    {
        for (;;) {
            try {
                body();
                return true;
            } catch (const KeoError& error) {
                if (m_handler.handle(m_label, m_qualifiedName, error, number) ==
                    ErrorHandler::Decision::Ignore)
                    return false;
            }
        }
    }

private:
    ErrorHandler& m_handler;
    QString m_qualifiedName;
    QString m_label;
};

} // namespace keo
