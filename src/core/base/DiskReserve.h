#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace keo {

// The free space KEO leaves on the disk of the users folder: a download or a page copy that
// would eat into it stops.
class DiskReserve
{
public:
    // The free space of the disk holding a folder, in bytes; -1 when it cannot be read.
    using FreeSpace = std::function<qint64(const QString& folder)>;

    explicit DiskReserve(qint64 megabytes, FreeSpace freeSpace = systemFreeSpace);

    qint64 megabytes() const { return m_megabytes; }
    // Whether `bytes` more written in `folder` leave the reserve free. A disk whose free space
    // cannot be read stops nothing.
    bool allows(const QString& folder, qint64 bytes = 0) const;

    // Of the disk holding the folder, or the nearest folder above it that exists.
    static qint64 systemFreeSpace(const QString& folder);

private:
    qint64 m_megabytes;
    FreeSpace m_freeSpace;
};

} // namespace keo
