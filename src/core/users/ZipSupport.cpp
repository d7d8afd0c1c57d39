/*
 * Turns libzip failures into KeoError values and opens archives for reading. failure picks the
 * most telling report: ENOENT for a missing file, the errno behind a library I/O code, "not an
 * archive" apart from "cut short", and the library's own message for anything else. openForReading
 * checks the file itself before libzip gets its descriptor, and Archive::close either commits the
 * archive or leaves it for the destructor to discard.
 */
#include "ZipSupport.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace keo::zipsupport {
namespace {

constexpr int kOutOfMemory = 7;

// The library codes that come with an errno, which then says more than the code.
bool isSystemError(int zipCode)
{
    switch (zipCode) {
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_WRITE:
    case ZIP_ER_SEEK:
    case ZIP_ER_CLOSE:
    case ZIP_ER_TMPOPEN:
    case ZIP_ER_RENAME:
    case ZIP_ER_REMOVE:
        return true;
    default:
        return false;
    }
}

// A file that begins like a zip file but has no readable central directory was cut short.
bool beginsLikeZip(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArray("PK\x03\x04", 4);
}

} // namespace

KeoError failure(int zipCode, int systemCode, const QString& path)
{
    if (zipCode == ZIP_ER_NOENT)
        return KeoError::fromErrno(ENOENT, path);
    // A system code of 0 means none was recorded (openForReading passes 0), so the zip code
    // decides.
    if (isSystemError(zipCode) && systemCode != 0)
        return KeoError::fromErrno(systemCode, path);
    switch (zipCode) {
    // Only a file that does not even begin like a zip file is called not an archive; any other
    // falls through and is reported as truncated.
    case ZIP_ER_NOZIP:
        if (!beginsLikeZip(path))
            return KeoError(kBadFormat,
                            QStringLiteral("Le fichier %1 n'est pas une archive zip.").arg(path));
        [[fallthrough]];
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
        return KeoError(kBadFormat,
                        QStringLiteral("L'archive %1 est tronquée ou endommagée.").arg(path));
    case ZIP_ER_MEMORY:
        return KeoError(kOutOfMemory, QStringLiteral("Mémoire insuffisante"));
    default: {
        zip_error_t error;
        zip_error_init_with_code(&error, zipCode);
        const QString reason = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return KeoError(ErrorNumber::PathFileAccess, errorDescription(ErrorNumber::PathFileAccess) +
                                                         QStringLiteral(" : ") + path +
                                                         QStringLiteral(" (") + reason + u')');
    }
    }
}

KeoError failure(const zip_error_t& error, const QString& path)
{
    return failure(zip_error_code_zip(&error), zip_error_code_system(&error), path);
}

void Archive::close(const QString& path)
{
    // The pointer is cleared only on success; on failure it is kept so that ~Archive discards the
    // archive.
    if (zip_close(m_zip) == 0) {
        m_zip = nullptr;
        return;
    }
    throw failure(*zip_get_error(m_zip), path);
}

zip_t* openForReading(const QString& path)
{
    const QByteArray local = QFile::encodeName(path);
    // Not blocking: a named pipe in the archive's place is refused, not waited on.
    const int fd = ::open(local.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw KeoError::fromErrno(errno, path);
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        // errno is saved first, since close may overwrite it.
        const int systemCode = errno;
        ::close(fd);
        throw KeoError::fromErrno(systemCode, path);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        // A folder is reported as EISDIR; a pipe, device or other non-regular file as EINVAL.
        throw KeoError::fromErrno(S_ISDIR(info.st_mode) ? EISDIR : EINVAL, path);
    }
    if (info.st_size == 0) {
        ::close(fd);
        throw KeoError(kBadFormat, QStringLiteral("L'archive %1 est vide.").arg(path));
    }

    int code = 0;
    // On success the archive owns the descriptor; on failure it is closed here.
    zip_t* archive = zip_fdopen(fd, ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive)
        return archive;
    ::close(fd);
    throw failure(code, 0, path);
}

} // namespace keo::zipsupport
