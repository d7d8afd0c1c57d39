#pragma once

#include "CommandLine.h"
#include "TerminalDialogs.h"
#include "core/base/Clock.h"
#include "core/shell/ProgramServices.h"

#include <QTextStream>
#include <optional>

namespace keo::admin {

// Where keo-admin is put together: KEO's services over the chosen program folder, with the
// program's voice on the terminal. A command hands each piece the services it uses.
class AdminSession
{
public:
    explicit AdminSession(const CommandLine& line);

    ProgramServices& services() { return m_services; }
    TerminalDialogs& dialogs() { return m_dialogs; }
    const CommandLine& line() const { return m_line; }

    // Reads the configuration as KEO's start-up does; false when KEO would end there.
    bool readConfiguration();

    // The registered name that a word of the command line stands for (ignoring case), whose
    // folder lies in the users folder; nothing, after a message, otherwise. No word becomes a
    // path before it passed here.
    std::optional<QString> registeredName(const QString& word);

    // The registered user that the word names becomes the current one, his folder in the
    // users folder, without being opened (no file check, no session); none, after a message,
    // when the word names no registered user.
    User* userNamed(const QString& word);

    // Standard output, UTF-8.
    QTextStream& out() { return m_out; }

    // 0 when the work was done, 1 when an error was reported along the way.
    int finish(bool succeeded);

private:
    CommandLine m_line;
    TerminalDialogs m_dialogs;
    SystemClock m_clock;
    ProgramServices m_services;
    QTextStream m_out;
};

} // namespace keo::admin
