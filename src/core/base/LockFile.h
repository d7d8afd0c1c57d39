#pragma once

#include "LockOwner.h"

#include <QElapsedTimer>
#include <QString>
#include <optional>

namespace keo {

// One lock file that holds between the machines of a room on SMB and NFS as on a local disk.
// Taken by an exclusive creation whose token is read back; kept fresh while held, so that a
// lock whose time and content stay still is known left over by a program that ended,
// whatever machine it names; taken over by renaming it away first, so that two waiters
// never both take it.
class LockFile
{
public:
    enum class Attempt { Taken, HeldElsewhere, Failed };

    explicit LockFile(QString path);
    ~LockFile();

    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // One try. Failed when the lock file cannot be made at all (`error()` is its errno).
    Attempt tryLock();
    void unlock();
    bool isLocked() const { return m_held; }
    int error() const { return m_error; }
    // The holder as last read by `tryLock`.
    const std::optional<LockOwner>& holder() const { return m_holder; }

    // Who holds a lock file now; nothing when there is none or it cannot be read.
    static std::optional<LockOwner> read(const QString& path);

    // How long a lock may stay still before it is left over; the tests shorten it.
    static int staleMilliseconds;
    // A lock still since longer than this by the clock of this machine is left over at once:
    // far beyond the drift of a room's clocks.
    static constexpr qint64 kOldSeconds = 10 * 60;

private:
    bool create();
    bool isLeftOver(const QByteArray& content);
    bool takeOver(const QByteArray& content);

    QString m_path;
    QByteArray m_token;
    bool m_held = false;
    int m_error = 0;
    std::optional<LockOwner> m_holder;
    // The lock as last seen, and since when it has not changed.
    QByteArray m_seen;
    qint64 m_seenTime = -1;
    QElapsedTimer m_stillSince;
};

} // namespace keo
