#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace keo {
class Dialogs;
struct OperationResult;
} // namespace keo

namespace keo::admin {

class AdminSession;

// The names given on the command line as the panel's list would select them among the
// registered ones: matched ignoring case, each once, in the list's order. Nothing, after a
// message, when one of them is not registered.
std::optional<QStringList> registeredSelection(Dialogs& dialogs, const QStringList& registered,
                                               const QStringList& words);

// The settings read, then the command's arguments selected among the registered names;
// nothing when either fails (after its message).
std::optional<QStringList> argumentsSelection(AdminSession& session);

// The end of an operation on a selection: each processed name on a line of its own; the
// command succeeds when the operation ran and processed every selected name.
int finishSelection(AdminSession& session, const OperationResult& result, qsizetype selected);

} // namespace keo::admin
