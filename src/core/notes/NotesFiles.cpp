/*
 * Wraps the reads, writes, copies and removals done for the notes, turning each failure into a
 * thrown KeoError that carries the path and errno. readNoteFile checks the entry with lstat before
 * handing it to readBytes. The copy into a new file reads the whole source, then writes it through
 * a create-only open. Folder copies walk the tree with QDirIterator, reusing makeFolder and the
 * single-file copy. liesDirectlyIn compares canonical folders, so a path can be checked to stay
 * inside a given folder.
 */
#include "NotesFiles.h"

#include "core/base/AtomicFile.h"
#include "core/base/KeoError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

namespace keo::notesfiles {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // errno is reset so that the KeoError reports the cause of this open rather than a leftover
    // value from an earlier call.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly))
        throw KeoError::fromFile(file, errno);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw KeoError::fromFile(file, errno);
    return bytes;
}

QByteArray readNoteFile(const QString& path)
{
    struct stat info = {};
    // lstat rather than stat: a symbolic link is described as itself, so S_ISREG rejects it
    // instead of judging its target.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        throw KeoError::fromErrno(errno, path);
    if (!S_ISREG(info.st_mode))
        throw KeoError(ErrorNumber::PathFileAccess,
                       QStringLiteral("Le fichier %1 n'est pas un fichier ordinaire : il n'est "
                                      "pas lu.")
                           .arg(path));
    // With the 50 MiB limit the message shows 50; a file of exactly that size is still read.
    if (info.st_size > kMaxNoteFileSize)
        throw KeoError(ErrorNumber::PathFileAccess,
                       QStringLiteral("Le fichier %1 dépasse %2 Mo : il n'est pas lu.")
                           .arg(path)
                           .arg(kMaxNoteFileSize / (1024 * 1024)));
    return readBytes(path);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    atomicfile::replace(path, bytes);
}

void copyFileReplacing(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isFile())
        throw KeoError::fromErrno(ENOENT, from);
    // QFile::copy refuses to overwrite an existing file, so the target is removed first; a link is
    // removed as a link, not the file it points to.
    if (QFileInfo(to).isFile() || QFileInfo(to).isSymLink())
        QFile::remove(to);
    QFile source(from);
    errno = 0;
    if (!source.copy(to))
        throw KeoError::fromFile(source, errno);
}

void writeNewFile(const QString& path, const QByteArray& bytes)
{
    QFile target(path);
    errno = 0;
    // NewOnly makes the open fail when the file already exists, so nothing already there is
    // overwritten.
    if (!target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw KeoError::fromFile(target, errno);
    if (target.write(bytes) != bytes.size() || !target.flush())
        throw KeoError::fromFile(target, errno);
    target.close();
    if (target.error() != QFileDevice::NoError)
        throw KeoError::fromFile(target, errno);
}

void copyIntoNewFile(const QString& from, const QString& to)
{
    if (!QFileInfo(from).isFile())
        throw KeoError::fromErrno(ENOENT, from);
    writeNewFile(to, readBytes(from));
}

void makeFolder(const QString& path)
{
    errno = 0;
    // mkpath can fail without setting errno; EACCES then stands in as the reported cause.
    if (!QDir().mkpath(path))
        throw KeoError::fromErrno(errno ? errno : EACCES, path);
}

void copyFolderReplacing(const QString& from, const QString& to)
{
    makeFolder(to);
    const QDir source(from);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = to + u'/' + source.relativeFilePath(path);
        if (info.isSymLink())
            continue;
        if (info.isDir())
            makeFolder(target);
        else
            copyFileReplacing(path, target);
    }
}

void removeFolder(const QString& path)
{
    const QFileInfo info(path);
    // A link to a folder is removed as a link, so removeRecursively never walks into its target.
    if (info.isSymLink()) {
        QFile::remove(path);
        return;
    }
    if (!info.exists())
        return;
    errno = 0;
    if (!QDir(path).removeRecursively())
        throw KeoError::fromErrno(errno ? errno : EACCES, path);
}

void removeFileIfAny(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links, so a dangling link reports false; isSymLink still catches that case
    // and the link gets removed.
    if (!info.exists() && !info.isSymLink())
        return;
    QFile file(path);
    errno = 0;
    if (!file.remove())
        throw KeoError::fromFile(file, errno);
}

bool liesDirectlyIn(const QString& path, const QString& folder)
{
    const QFileInfo entry(QDir::cleanPath(path));
    const QString name = entry.fileName();
    // cleanPath has already folded "." and ".." away, so "/u/html/x/../f.htm" becomes
    // "/u/html/f.htm" with the name "f.htm"; an empty, "." or ".." name is refused.
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    const QString entryFolder = QDir(entry.absolutePath()).canonicalPath();
    const QString expected = QDir(folder).canonicalPath();
    // canonicalPath is empty for a folder that does not exist, so a missing folder answers false
    // instead of matching an entry whose own folder is also missing.
    return !expected.isEmpty() && entryFolder == expected;
}

} // namespace keo::notesfiles
