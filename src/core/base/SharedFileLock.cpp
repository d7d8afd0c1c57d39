/*
 * Takes the lock file beside a shared file for the life of a SharedFileLock object, retrying with
 * jittered sleeps until it is taken, fails, is given up or reaches the deadline. A map shared by
 * the program counts nested holders of one lock path, so only the outermost object makes a
 * LockFile, and erasing its entry at the last release destroys it. The optional waitNotice is told
 * after a second of waiting and on each try after, and is told an empty text when that wait ends,
 * whichever way it ends.
 */
#include "SharedFileLock.h"

#include "KeoError.h"
#include "LockFile.h"
#include "TextFile.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>
#include <map>
#include <memory>

namespace keo {
namespace {

// count is the number of live objects for one path; lock is set only once the first of them has
// taken the file.
struct Held
{
    int count = 0;
    std::unique_ptr<LockFile> lock;
};

// The locks this program holds, by lock file: a procedure that holds one may call another
// that takes it again.
std::map<QString, Held>& heldLocks()
{
    static std::map<QString, Held> held;
    return held;
}

// Shorter waits stay silent; after this long, waitNotice is told.
constexpr int kNoticeAfterMs = 1000;

// EACCES, EPERM and an unknown error (0) give the permission message naming the file; any other
// errno is reported as that system error.
KeoError cannotCreate(int systemError, const QString& name, const QString& lockPath)
{
    // A full disk or a missing folder cannot take the lock file: said as such.
    if (systemError != 0 && systemError != EACCES && systemError != EPERM)
        return KeoError::fromErrno(systemError, lockPath);
    return KeoError(ErrorNumber::PermissionDenied, QStringLiteral("Le fichier verrou de ") + name +
                                                       QStringLiteral(" ne peut pas être créé : ") +
                                                       lockPath + kCrLf +
                                                       QStringLiteral("Rien n'a été modifié."));
}

QString beingChanged(const QString& name)
{
    return QStringLiteral("Le fichier ") + name + QStringLiteral(" est en cours de modification");
}

KeoError heldElsewhere(const QString& name, const std::optional<LockOwner>& holder)
{
    // Only a holder with a host is named: an unreadable lock file, or one without a host line,
    // gives the bare message.
    const bool known = holder && !holder->host.isEmpty();
    return KeoError(ErrorNumber::PermissionDenied,
                    beingChanged(name) +
                        (known ? QStringLiteral(" par ") + holder->description() : QString()) +
                        u'.' + kCrLf +
                        QStringLiteral("Rien n'a été modifié : réessayez dans quelques instants."));
}

QString waitedFor(const QString& name, const std::optional<LockOwner>& holder)
{
    const bool known = holder && !holder->host.isEmpty();
    return beingChanged(name) +
           (known
                ? QStringLiteral(" par ") + holder->program + QStringLiteral(" sur ") + holder->host
                : QString()) +
           u'.';
}

} // namespace

int SharedFileLock::waitMilliseconds = 30 * 1000;
std::function<bool(const QString&)> SharedFileLock::waitNotice;

QString SharedFileLock::lockPath(const QString& sharedFile)
{
    // Hidden, so that an archive of the folder never carries a lock away.
    const QFileInfo info(sharedFile);
    // For example, /data/Users.txt gives /data/.Users.txt.lck.
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lck");
}

QString lockHolder(const QString& lockFile)
{
    const std::optional<LockOwner> owner = LockFile::read(lockFile);
    return owner && !owner->host.isEmpty() ? owner->description() : QString();
}

SharedFileLock::SharedFileLock(const QString& sharedFile) : m_lockPath(lockPath(sharedFile))
{
    // operator[] inserts an entry with count 0 on first use; each failure path below erases it so
    // that no empty entry is left behind.
    Held& held = heldLocks()[m_lockPath];
    // A lock this program already holds is only counted: no file access and no wait.
    if (held.count > 0) {
        ++held.count;
        return;
    }
    auto lock = std::make_unique<LockFile>(m_lockPath);
    const QString name = QFileInfo(sharedFile).fileName();
    // One deadline for the whole loop, not one per try.
    const QDeadlineTimer deadline(waitMilliseconds);
    QElapsedTimer waited;
    waited.start();
    bool told = false;
    const auto endTelling = [&] {
        if (told && waitNotice)
            waitNotice(QString());
    };
    for (;;) {
        const LockFile::Attempt attempt = lock->tryLock();
        if (attempt == LockFile::Attempt::Taken)
            break;
        if (attempt == LockFile::Attempt::Failed) {
            heldLocks().erase(m_lockPath);
            endTelling();
            throw cannotCreate(lock->error(), name, m_lockPath);
        }
        // told turns true once, after a second, and only when a callback is set; from then on each
        // try reports.
        told = told || (waited.elapsed() >= kNoticeAfterMs && waitNotice);
        // A false answer ends the wait with the same error as an expired deadline.
        const bool givenUp = told && !waitNotice(waitedFor(name, lock->holder()));
        if (givenUp || deadline.hasExpired()) {
            heldLocks().erase(m_lockPath);
            endTelling();
            throw heldElsewhere(name, lock->holder());
        }
        // Short, jittered tries: many programs may queue on the registry of a room at once.
        QThread::msleep(10 + QRandomGenerator::global()->bounded(40));
    }
    endTelling();
    // held is still a valid reference: std::map keeps references across inserts, and nothing was
    // erased on this path.
    held.count = 1;
    held.lock = std::move(lock);
}

SharedFileLock::~SharedFileLock()
{
    auto it = heldLocks().find(m_lockPath);
    if (it == heldLocks().end())
        return;
    // Inner releases only decrement; the last one erases the entry, destroying the LockFile.
    if (--it->second.count == 0)
        heldLocks().erase(it);
}

} // namespace keo
