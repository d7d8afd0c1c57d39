#pragma once

#include <QJsonObject>
#include <QObject>

namespace keo {

// The one object a page's watching script reaches through the web channel. Pages cannot
// reach it: the channel lives in KEO's own script world.
class DocumentBridge : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE void report(const QString& json);

Q_SIGNALS:
    void reported(const QJsonObject& report);
};

} // namespace keo
