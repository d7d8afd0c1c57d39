#pragma once

#include <QByteArray>
#include <QString>

namespace keo {

// Keeps the time of the lock files this program holds moving, from a thread of its own, so
// that the other machines of a room know the holder alive however long it works or waits
// for the person; a lock whose time stands still is one left over.
namespace lockheartbeat {

void add(const QString& path, const QByteArray& token);
void remove(const QString& path);
// Refreshes a lock now if it still holds `token`: false when another program holds it.
bool refresh(const QString& path, const QByteArray& token);

} // namespace lockheartbeat
} // namespace keo
