#pragma once

#include "AdminOperations.h"

#include <QString>

namespace keo {

class UsersFolder;

// The two boxes of the "Mises à jour" tab, which run the same procedure.
enum class UpdateMode {
    TraceAndHistoryFiles, // "Fichiers traces et historique": the version update
    APartirDesTraces,     // "à partir des traces": the history rebuilt from the trace
};

// "Effectuer la mise à jour" and "Effectuer la création": each selected name (each followed
// by CR LF), after the confirmations, gets his trace updated then his history rebuilt, or
// his history rebuilt. Ends with the box that lists the names whose files were rewritten.
//
// The version update is meant for trace files of an earlier version, which the file check
// refuses: it runs without that check, and tells itself when a trace is already current.
// The rebuild runs for users whose trace and history files pass the check.
OperationResult UpdateUsers(UsersFolder& users, UpdateMode mode, const QString& selection);

} // namespace keo
