#include "DiskReserve.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <algorithm>
#include <utility>

namespace keo {

DiskReserve::DiskReserve(qint64 megabytes, FreeSpace freeSpace)
    : m_megabytes(megabytes), m_freeSpace(std::move(freeSpace))
{
}

bool DiskReserve::allows(const QString& folder, qint64 bytes) const
{
    const qint64 free = m_freeSpace(folder);
    if (free < 0)
        return true;
    return free - std::max<qint64>(bytes, 0) >= m_megabytes * 1024 * 1024;
}

qint64 DiskReserve::systemFreeSpace(const QString& folder)
{
    // A download's folder is made with its first file.
    QString existing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    while (!QFileInfo(existing).isDir() && existing != QFileInfo(existing).path())
        existing = QFileInfo(existing).path();
    const QStorageInfo disk(existing);
    // Some network clients say 0 of a share they cannot measure: unknown, and the writes
    // themselves tell a full disk.
    if (!disk.isValid() || !disk.isReady() || disk.bytesTotal() <= 0 || disk.bytesAvailable() <= 0)
        return -1;
    return disk.bytesAvailable();
}

} // namespace keo
