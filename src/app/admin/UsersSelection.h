#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace keo {
class AppState;
}

namespace keo::admin {

// The names given on the command line as the panel's list would select them: registered
// names (matched ignoring case), each once, in the list's order. Nothing, after a message,
// when one of them is not registered.
std::optional<QStringList> selectionInscrite(AppState& app, const QStringList& words);

} // namespace keo::admin
