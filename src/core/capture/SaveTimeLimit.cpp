/*
 * Gives the time a page's save may take, and the log line for a save given up.
 */
#include "SaveTimeLimit.h"

#include <QtGlobal>

namespace keo {

int SaveTimeLimit::forResources(int resources) const
{
    // Computed in 64 bits, 250 resources give 10000 + 250×40 = 20000 ms; the cap is mostMs, or
    // baseMs when larger.
    const qint64 wanted = qint64(baseMs) + qint64(qMax(resources, 0)) * perResourceMs;
    return int(qBound(qint64(0), wanted, qint64(qMax(mostMs, baseMs))));
}

QString SaveGivenUpNote(const QString& page, int elapsedMs, bool partialKept)
{
    // Rounded up: 1001 ms reads "2 s".
    const QString seconds = QString::number((elapsedMs + 999) / 1000);
    return QStringLiteral("Copie de la page ") + page +
           QStringLiteral(" : enregistrement abandonné après ") + seconds + QStringLiteral(" s, ") +
           (partialKept ? QStringLiteral("la copie est partielle.")
                        : QStringLiteral("pas de copie."));
}

} // namespace keo
