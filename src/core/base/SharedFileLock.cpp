#include "SharedFileLock.h"

#include "KeoError.h"
#include "TextFile.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>
#include <map>
#include <memory>

namespace keo {
namespace {

struct Held
{
    int count = 0;
    std::unique_ptr<QLockFile> lock;
};

// The locks this program holds, by lock file: a procedure that holds one may call another
// that takes it again.
std::map<QString, Held>& heldLocks()
{
    static std::map<QString, Held> held;
    return held;
}

constexpr int kStaleMilliseconds = 60 * 1000;

} // namespace

int SharedFileLock::waitMilliseconds = 8000;

QString SharedFileLock::lockPath(const QString& sharedFile)
{
    // Hidden, so that an archive of the folder never carries a lock away.
    const QFileInfo info(sharedFile);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".lck");
}

QString lockHolder(const QString& lockFile)
{
    QLockFile lock(lockFile);
    qint64 pid = 0;
    QString host;
    QString program;
    if (!lock.getLockInfo(&pid, &host, &program))
        return QString();
    return QStringLiteral("le poste ") + host + QStringLiteral(" (programme ") + program +
           QStringLiteral(", processus ") + QString::number(pid) + u')';
}

SharedFileLock::SharedFileLock(const QString& sharedFile) : m_lockPath(lockPath(sharedFile))
{
    Held& held = heldLocks()[m_lockPath];
    if (held.count > 0) {
        ++held.count;
        return;
    }
    auto lock = std::make_unique<QLockFile>(m_lockPath);
    lock->setStaleLockTime(kStaleMilliseconds);
    // Short, jittered tries rather than QLockFile's doubling waits: many programs may queue
    // on the registry of a room at once.
    const QDeadlineTimer deadline(waitMilliseconds);
    for (;;) {
        errno = 0;
        if (lock->tryLock(0))
            break;
        const int systemError = errno;
        if (lock->error() != QLockFile::LockFailedError || deadline.hasExpired()) {
            heldLocks().erase(m_lockPath);
            const QString name = QFileInfo(sharedFile).fileName();
            if (lock->error() != QLockFile::LockFailedError) {
                // A full disk or a missing folder cannot take the lock file: said as such.
                if (systemError != 0 && systemError != EACCES && systemError != EPERM)
                    throw KeoError::fromErrno(systemError, m_lockPath);
                throw KeoError(ErrorNumber::PermissionDenied,
                               QStringLiteral("Le fichier verrou de ") + name +
                                   QStringLiteral(" ne peut pas être créé : ") + m_lockPath +
                                   kCrLf + QStringLiteral("Rien n'a été modifié."));
            }
            const QString holder = lockHolder(m_lockPath);
            throw KeoError(ErrorNumber::PermissionDenied,
                           QStringLiteral("Le fichier ") + name +
                               QStringLiteral(" est en cours de modification") +
                               (holder.isEmpty() ? QString() : QStringLiteral(" par ") + holder) +
                               u'.' + kCrLf +
                               QStringLiteral("Rien n'a été modifié : réessayez dans quelques "
                                              "instants."));
        }
        QThread::msleep(10 + QRandomGenerator::global()->bounded(40));
    }
    held.count = 1;
    held.lock = std::move(lock);
}

SharedFileLock::~SharedFileLock()
{
    auto it = heldLocks().find(m_lockPath);
    if (it == heldLocks().end())
        return;
    if (--it->second.count == 0)
        heldLocks().erase(it);
}

} // namespace keo
