#include "SessionLock.h"

#include "SharedFileLock.h"

#include <QLockFile>

namespace keo {

QString SessionLockFile(const QString& userFolder)
{
    return userFolder + QStringLiteral("/.session.lck");
}

QString SessionOpenMark(const QString& userFolder)
{
    return userFolder + QStringLiteral("/.session.open");
}

std::optional<QString> sessionHolder(const QString& userFolder)
{
    const QString path = SessionLockFile(userFolder);
    QLockFile lock(path);
    // As a session takes it: only a lock whose program is gone from this machine is stale.
    lock.setStaleLockTime(0);
    if (lock.tryLock(0)) {
        lock.unlock();
        return std::nullopt;
    }
    // A folder where no lock can be made holds no session either.
    if (lock.error() != QLockFile::LockFailedError)
        return std::nullopt;
    return lockHolder(path);
}

} // namespace keo
