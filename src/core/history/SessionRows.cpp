/*
 * Turns the day and time texts of session lines into the rows the main window lists, formatted by
 * the French date helpers when they parse.
 */
#include "SessionRows.h"

#include "Histo.h"
#include "core/base/FrenchDate.h"

namespace keo {

QString ShownSessionStart(const QString& jour, const QString& heure)
{
    const QDate day = frenchdate::parseDay(jour);
    const QTime time = frenchdate::parseTime(heure);
    return (day.isValid() ? frenchdate::dayMonthYear(day) : jour) + QStringLiteral(" - ") +
           (time.isValid() ? frenchdate::hoursMinutes(time) : heure);
}

QStringList SessionRows(const Histo& histo)
{
    QStringList rows;
    const RequeteSession* pending = nullptr; // the last session line, not counted yet
    for (const auto& line : histo) {
        if (const auto* session = std::get_if<RequeteSession>(line.get())) {
            // A session line directly followed by another is replaced by it: with S1, S2, a page,
            // S3, only S2 gives a row, and S3, ending the history, gives none.
            pending = session;
        } else if (pending) {
            rows.append(ShownSessionStart(pending->Jour, pending->Heure));
            pending = nullptr;
        }
    }
    return rows;
}

} // namespace keo
