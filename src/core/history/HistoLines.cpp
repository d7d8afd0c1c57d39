/*
 * Maps a session trace code to the marker text that session lines carry.
 */
#include "HistoLines.h"

namespace keo {

QString RequeteSession::reqString(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("OSess");
    case 2:
        return QStringLiteral("FSess");
    default:
        return QString();
    }
}

} // namespace keo
