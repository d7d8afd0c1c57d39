#include "SessionLock.h"

#include "LockFile.h"
#include "SharedFileLock.h"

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
    // As a session takes it: a lock left over by a program that ended is free.
    LockFile lock(path);
    const LockFile::Attempt attempt = lock.tryLock();
    // A folder where no lock can be made holds no session either.
    if (attempt != LockFile::Attempt::HeldElsewhere)
        return std::nullopt;
    return lockHolder(path);
}

} // namespace keo
