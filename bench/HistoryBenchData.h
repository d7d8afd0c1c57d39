#pragma once

#include <QString>
#include <functional>

namespace keo {
class User;
}

namespace keo::bench {

class BenchProgram;

// Writes the user's history file with `lines` lines of a generated trace, as KEO wrote them
// live, his marks and deletions lists (a few hundred and a few dozen pages), and a copy of
// every other saved page in his html folder. Returns the number of copies made.
int writeUserHistory(BenchProgram& program, User& user, int lines);

// The user `name` with that history and a trace of `traceEvents` generated events, then opened
// as the main window opens a pupil; `more` writes his other files before the opening.
void openUserWithHistory(BenchProgram& program, const QString& name, int lines, int traceEvents,
                         const std::function<void(User&)>& more = {});

} // namespace keo::bench
