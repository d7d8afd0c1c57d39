#include "LockFile.h"

#include "LockHeartbeat.h"

#include <QDateTime>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace keo {
namespace {

// Time for a second creator that a network client let in to write its own token.
constexpr int kReadBackPauseMs = 40;
// A file that a reader of another machine holds open cannot be removed on SMB for a moment.
constexpr int kRemovalTries = 60;
constexpr int kRemovalPauseMs = 50;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

// Read and closed at once: an open lock file cannot be removed by its holder on SMB.
std::optional<QByteArray> readWhole(const QString& path)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray content;
    char buffer[512];
    ssize_t count = 0;
    while ((count = ::read(fd, buffer, sizeof buffer)) > 0 && content.size() < 4096)
        content.append(buffer, count);
    ::close(fd);
    return content;
}

bool writeWhole(int fd, const QByteArray& content)
{
    qsizetype done = 0;
    while (done < content.size()) {
        const ssize_t count =
            ::write(fd, content.constData() + done, size_t(content.size() - done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += count;
    }
    return ::fsync(fd) == 0 || errno == EINVAL;
}

bool removeRetrying(const QString& path)
{
    for (int attempt = 0; attempt < kRemovalTries; ++attempt) {
        if (::unlink(encoded(path).constData()) == 0 || errno == ENOENT)
            return true;
        QThread::msleep(kRemovalPauseMs);
    }
    return false;
}

} // namespace

int LockFile::staleMilliseconds = 20 * 1000;

LockFile::LockFile(QString path) : m_path(std::move(path)) {}

LockFile::~LockFile()
{
    unlock();
}

std::optional<LockOwner> LockFile::read(const QString& path)
{
    const std::optional<QByteArray> content = readWhole(path);
    if (!content)
        return std::nullopt;
    return LockOwner::parse(*content);
}

LockFile::Attempt LockFile::tryLock()
{
    if (m_held)
        return Attempt::Taken;
    m_error = 0;
    // A second round follows a lock that went or was taken over meanwhile.
    for (int round = 0; round < 3; ++round) {
        if (create())
            return Attempt::Taken;
        if (m_error != EEXIST)
            return Attempt::Failed;
        m_error = 0;
        const std::optional<QByteArray> content = readWhole(m_path);
        if (!content)
            continue;
        m_holder = LockOwner::parse(*content);
        if (!isLeftOver(*content) || !takeOver(*content))
            return Attempt::HeldElsewhere;
    }
    return Attempt::HeldElsewhere;
}

bool LockFile::create()
{
    const int fd =
        ::open(encoded(m_path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_error = errno;
        // Some network clients refuse the creation of a file that exists with another error.
        if (m_error != EEXIST && ::access(encoded(m_path).constData(), F_OK) == 0)
            m_error = EEXIST;
        return false;
    }
    m_token = LockOwner::newToken();
    const bool written = writeWhole(fd, LockOwner::thisProgram(m_token).content());
    const int writeError = errno;
    ::close(fd);
    if (!written) {
        ::unlink(encoded(m_path).constData());
        m_error = writeError != 0 ? writeError : EIO;
        return false;
    }
    QThread::msleep(kReadBackPauseMs);
    const std::optional<LockOwner> back = read(m_path);
    if (!back || back->token != m_token) {
        // Another creator won: its lock stays.
        m_error = EEXIST;
        return false;
    }
    m_held = true;
    lockheartbeat::add(m_path, m_token);
    return true;
}

bool LockFile::isLeftOver(const QByteArray& content)
{
    struct stat status
    {
    };
    if (::stat(encoded(m_path).constData(), &status) != 0)
        return false;
    if (m_holder->isGoneFromThisMachine())
        return true;
    if (QDateTime::currentSecsSinceEpoch() - qint64(status.st_mtime) > kOldSeconds)
        return true;
    const qint64 time = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    if (m_seenTime != time || m_seen != content || !m_stillSince.isValid()) {
        m_seen = content;
        m_seenTime = time;
        m_stillSince.start();
        return false;
    }
    return m_stillSince.elapsed() >= staleMilliseconds;
}

bool LockFile::takeOver(const QByteArray& content)
{
    // Read again just before: a lock refreshed meanwhile stays.
    const std::optional<QByteArray> again = readWhole(m_path);
    if (!again)
        return true;
    if (*again != content)
        return false;
    const QString aside =
        m_path + QStringLiteral(".left-") + QString::fromLatin1(LockOwner::newToken());
    if (::rename(encoded(m_path).constData(), encoded(aside).constData()) != 0)
        return errno == ENOENT;
    m_stillSince.invalidate();
    const std::optional<QByteArray> moved = readWhole(aside);
    if (moved && *moved == content) {
        removeRetrying(aside);
        return true;
    }
    // Another waiter took the left-over lock over first and this one moved its fresh lock:
    // it goes back where its holder expects it, unless a new lock is there already.
    if (::link(encoded(aside).constData(), encoded(m_path).constData()) == 0 || errno == EEXIST)
        removeRetrying(aside);
    else
        ::rename(encoded(aside).constData(), encoded(m_path).constData());
    return false;
}

void LockFile::unlock()
{
    if (!m_held)
        return;
    m_held = false;
    lockheartbeat::remove(m_path);
    // A lock taken over while this program stood still is no longer its own to remove.
    const std::optional<LockOwner> owner = read(m_path);
    if (owner && owner->token == m_token)
        removeRetrying(m_path);
}

} // namespace keo
