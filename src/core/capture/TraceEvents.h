#pragma once

#include <QObject>

namespace keo {

// The events of the open user, kept in memory as the current trace.
class TraceEvents : public QObject
{
    Q_OBJECT
};

} // namespace keo
