/*
 * Parses each report as JSON and signals it only when it is an object.
 */
#include "DocumentBridge.h"

#include <QJsonDocument>

namespace keo {

void DocumentBridge::report(const QString& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (document.isObject())
        Q_EMIT reported(document.object());
}

} // namespace keo
