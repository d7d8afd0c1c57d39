#pragma once

#include <QString>
#include <QStringList>

namespace keo {

class Histo;

// The start of a session as KEO shows it, "5 févr. 2026 - 09:07", from the day and time
// texts of its line; a text that is not a day or a time is shown as it is.
QString ShownSessionStart(const QString& jour, const QString& heure);

// The main window's recorded sessions, oldest first: one row per session line followed by at
// least one other line before the next session line or the end of the history.
QStringList SessionRows(const Histo& histo);

} // namespace keo
