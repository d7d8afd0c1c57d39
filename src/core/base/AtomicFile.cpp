#include "AtomicFile.h"

#include "KeoError.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace keo::atomicfile {
namespace {

// A file descriptor that is closed, and a temporary file that is removed, unless kept.
class Temporary
{
public:
    ~Temporary()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_path.isEmpty())
            ::unlink(m_path.constData());
    }

    void open(const QString& folder, const QString& name)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const QString candidate = folder + QStringLiteral("/.") + name + u'.' +
                                      QString::number(QRandomGenerator::global()->generate(), 36) +
                                      QStringLiteral(".tmp");
            const QByteArray encoded = QFile::encodeName(candidate);
            // 0666 under the umask, as a file created in place would be.
            const int fd =
                ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                m_fd = fd;
                m_path = encoded;
                return;
            }
            if (errno == ENOENT) // the folder itself is missing
                throw KeoError::fromErrno(ENOTDIR, folder + u'/' + name);
            if (errno != EEXIST)
                throw KeoError::fromErrno(errno, folder + u'/' + name);
        }
        throw KeoError::fromErrno(EEXIST, folder + u'/' + name);
    }

    int fd() const { return m_fd; }
    const QByteArray& path() const { return m_path; }

    // Closes the descriptor, checked: some file systems report a failed write only there.
    int close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd);
    }

    void keep() { m_path.clear(); }

private:
    int m_fd = -1;
    QByteArray m_path;
};

void writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw errno;
        }
        if (written == 0)
            throw ENOSPC;
        data += written;
        left -= written;
    }
}

void syncFolder(const QByteArray& folder)
{
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Not every file system can sync a folder; the file itself is already on the disk.
    ::fsync(fd);
    ::close(fd);
}

// A file that a reader of another machine holds open cannot be replaced on SMB for a moment.
bool renameRetrying(const QByteArray& from, const QByteArray& to)
{
    for (int attempt = 0;; ++attempt) {
        if (::rename(from.constData(), to.constData()) == 0)
            return true;
        const bool busy = errno == EBUSY || errno == EACCES || errno == EPERM || errno == ETXTBSY;
        if (!busy || attempt == 60)
            return false;
        QThread::msleep(50);
    }
}

} // namespace

bool existsOrReappears(const QString& path)
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        if (QFileInfo::exists(path))
            return true;
        QThread::msleep(50);
    }
    return false;
}

void replace(const QString& pathIn, const QByteArray& bytes)
{
    // A symbolic link stays a link: its target is replaced, as an editor would do.
    QString path = pathIn;
    const QFileInfo link(pathIn);
    if (link.isSymLink() && link.exists())
        path = link.canonicalFilePath();
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());

    Temporary temporary;
    temporary.open(folder, info.fileName());
    try {
        struct stat former;
        if (::stat(target.constData(), &former) == 0) {
            if (S_ISDIR(former.st_mode))
                throw EISDIR;
            ::fchmod(temporary.fd(), former.st_mode & 07777);
        }
        writeAll(temporary.fd(), bytes);
        if (::fsync(temporary.fd()) != 0 && errno != EINVAL && errno != EROFS)
            throw errno;
        if (temporary.close() != 0)
            throw errno;
        if (!renameRetrying(temporary.path(), target))
            throw errno;
    } catch (int error) {
        throw KeoError::fromErrno(error, pathIn);
    }
    temporary.keep();
    syncFolder(QFile::encodeName(folder));
}

} // namespace keo::atomicfile
