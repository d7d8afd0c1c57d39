/*
 * Extracts a zip archive into a folder, which changes only once every entry has been read, and
 * checks archives without writing them. Unzip has listEntries clean and refuse names, and has
 * checkTargets test every place against the disk and the other entries. It then extracts each file
 * into a Staging folder, under a name made from its position in the entry list, and moveIntoPlace
 * renames those files into the destination by the same positions. Staging's destructor removes
 * what is left. Test reads every entry without writing, and CheckSpace adds up the sizes the
 * directory claims.
 */
#include "cUnzip.h"

#include "core/base/ErrorHandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace keo {
namespace {

using zipsupport::kBadFormat;

// One read buffer of this size is allocated per run and reused for every entry.
constexpr size_t kBufferSize = 256 * 1024;

struct Entry
{
    zip_uint64_t index;
    QString name;
    QString path; // clean, relative, "/" separators
    // The same path as stored, for a name written on a Unix system that is not valid UTF-8:
    // the file gets back its name byte for byte. Empty otherwise.
    QByteArray rawPath;
    // True when the stored name ends with a slash or a backslash.
    bool folder;
    time_t modified;
    bool hasTime;
};

// The error that refuses the whole archive, naming what was found and the entry's stored name.
KeoError refused(const QString& zipPath, const QString& what, const QString& entry)
{
    return KeoError(kBadFormat,
                    QStringLiteral("L'archive %1 contient %2 : %3").arg(zipPath, what, entry));
}

KeoError cannotExtract(const QString& entry, const QString& target, const QString& why)
{
    return KeoError(
        ErrorNumber::PathFileAccess,
        QStringLiteral("L'entrée %1 ne peut être extraite : %2 %3.").arg(entry, target, why));
}

// Data faults read as a damaged entry, and unsupported compression or encryption gets its own
// message; any other code gets the general report about the archive.
KeoError entryFailure(const zip_error_t& error, const QString& zipPath, const QString& entry)
{
    switch (zip_error_code_zip(&error)) {
    case ZIP_ER_CRC:
    case ZIP_ER_INCONS:
    case ZIP_ER_EOF:
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return KeoError(
            kBadFormat,
            QStringLiteral("L'entrée %1 de l'archive %2 est endommagée.").arg(entry, zipPath));
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_ENCRNOTSUPP:
        return KeoError(kBadFormat, QStringLiteral("L'entrée %1 de l'archive %2 est comprimée "
                                                   "par une méthode non prise en charge.")
                                        .arg(entry, zipPath));
    default:
        return zipsupport::failure(error, zipPath);
    }
}

// The entry's place inside the destination, or nothing when the name is absolute or climbs
// out of it. Archives written on Windows may use "\" as the separator.
std::optional<QString> insidePath(QString name)
{
    // Traced: "./docs//a.txt" gives "docs/a.txt", "a\..\b" becomes "a/../b" and is refused, "C:x"
    // is refused as a drive path, and "./" gives an empty path, which listEntries keeps only for a
    // folder.
    name.replace(u'\\', u'/');
    if (name.startsWith(u'/') || (name.size() >= 2 && name.at(1) == u':' && name.at(0).isLetter()))
        return std::nullopt;
    QStringList parts;
    for (const QString& part : name.split(u'/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            return std::nullopt;
        if (part != QLatin1String("."))
            parts.append(part);
    }
    return parts.join(u'/');
}

bool isSymbolicLink(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // A Unix external attribute keeps the file mode in its upper 16 bits; only a mode of link type
    // is refused, and a failed lookup counts as no link.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// A name archived on a Unix system as the bytes of its file name, when those are not UTF-8
// (the library would read them as the old DOS encoding): cleaned as insidePath does, which
// has already accepted the same name read that way.
QByteArray rawPathOf(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0 ||
        system != ZIP_OPSYS_UNIX)
        return QByteArray();
    const char* stored = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (!stored)
        return QByteArray();
    QByteArray name(stored);
    QStringDecoder utf8(QStringDecoder::Utf8);
    // The text is decoded only to learn whether the bytes are valid UTF-8; the result is thrown
    // away.
    static_cast<void>(QString(utf8(name)));
    if (!utf8.hasError())
        return QByteArray();
    name.replace('\\', '/');
    QList<QByteArray> parts;
    // Empty and "." parts are dropped, so "a//./b" gives "a/b", matching the cleaned path.
    for (const QByteArray& part : name.split('/')) {
        if (!part.isEmpty() && part != ".")
            parts.append(part);
    }
    return parts.join('/');
}

std::vector<Entry> listEntries(zip_t* archive, const QString& zipPath)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // A library error (-1) and an archive without entries are both reported as empty.
    if (count <= 0)
        throw KeoError(kBadFormat, QStringLiteral("L'archive %1 est vide.").arg(zipPath));

    std::vector<Entry> entries;
    entries.reserve(static_cast<size_t>(count));
    // Entries keep the archive's order; their position in the vector later names their staging
    // file.
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        zip_stat_t stat;
        if (zip_stat_index(archive, index, 0, &stat) != 0)
            throw zipsupport::failure(*zip_get_error(archive), zipPath);
        const QString name = QString::fromUtf8(stat.name);
        if (isSymbolicLink(archive, index))
            throw refused(zipPath, QStringLiteral("un lien symbolique refusé"), name);
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            throw refused(zipPath, QStringLiteral("une entrée chiffrée"), name);
        const bool folder = name.endsWith(u'/') || name.endsWith(u'\\');
        const std::optional<QString> path = insidePath(name);
        // A name that cleans to nothing is accepted only as a folder: "." is refused, while "./"
        // is skipped below.
        if (!path || (path->isEmpty() && !folder))
            throw refused(zipPath,
                          QStringLiteral("une entrée refusée car elle sortirait du dossier de "
                                         "l'utilisateur"),
                          name);
        if (path->isEmpty())
            continue; // the destination itself
        entries.push_back({index, name, *path, rawPathOf(archive, index), folder, stat.mtime,
                           (stat.valid & ZIP_STAT_MTIME) != 0});
    }
    return entries;
}

enum class Kind { Missing, Folder, Link, Other };

// lstat is used, so a link is seen as a link and not followed; any lstat failure is taken as a
// missing place.
Kind kindOf(const QString& path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return Kind::Missing;
    if (S_ISLNK(info.st_mode))
        return Kind::Link;
    return S_ISDIR(info.st_mode) ? Kind::Folder : Kind::Other;
}

// Every entry must land inside the folder without replacing a folder or going through a
// file or a link, whether they are on disk already or come from the archive itself.
void checkTargets(const std::vector<Entry>& entries, const QString& folder)
{
    // First pass: every file path and every folder the entries imply, so entries that clash with
    // each other are found without touching the disk.
    QSet<QString> files;
    QSet<QString> folders;
    for (const Entry& entry : entries) {
        const QStringList parts = entry.path.split(u'/');
        // For a file "a/b/c.txt" the folders are "a" and "a/b"; a folder entry "a/b/" gives the
        // same two.
        const qsizetype folderParts = entry.folder ? parts.size() : parts.size() - 1;
        for (qsizetype k = 1; k <= folderParts; ++k)
            folders.insert(parts.mid(0, k).join(u'/'));
        if (!entry.folder)
            files.insert(entry.path);
    }

    QSet<QString> checked;
    for (const Entry& entry : entries) {
        const QStringList parts = entry.path.split(u'/');
        const qsizetype folderParts = entry.folder ? parts.size() : parts.size() - 1;
        for (qsizetype k = 1; k <= folderParts; ++k) {
            const QString relative = parts.mid(0, k).join(u'/');
            if (checked.contains(relative))
                continue;
            const QString target = folder + u'/' + relative;
            // A folder of this entry that another entry writes as a file, for instance entries "a"
            // and "a/b".
            if (files.contains(relative))
                throw cannotExtract(entry.name, target, QStringLiteral("n'est pas un dossier"));
            // On disk, a missing folder will be created and an existing one is used; a link is
            // refused even when it leads to a folder.
            switch (kindOf(target)) {
            case Kind::Link:
                throw cannotExtract(entry.name, target, QStringLiteral("est un lien symbolique"));
            case Kind::Other:
                throw cannotExtract(entry.name, target, QStringLiteral("n'est pas un dossier"));
            case Kind::Missing:
            case Kind::Folder:
                break;
            }
            checked.insert(relative);
        }
        if (!entry.folder) {
            const QString target = folder + u'/' + entry.path;
            // An existing file at this place is allowed and will be replaced; a folder, on disk or
            // from another entry, is not.
            if (folders.contains(entry.path) || kindOf(target) == Kind::Folder)
                throw cannotExtract(entry.name, target, QStringLiteral("est un dossier"));
        }
    }
}

// Owns a descriptor, -1 meaning none; release hands it over so the caller can check close itself.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

struct ZipFileCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// Loops because write may take only part of the data; an interrupted call is retried.
void writeAll(int fd, const char* data, size_t size, const QString& path)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw KeoError::fromErrno(errno, path);
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

// Reads the entry to its end, so that its checksum is verified; writes it to `target` unless
// that is empty.
void extractEntry(zip_t* archive, const Entry& entry, const QString& zipPath, const QString& target,
                  std::vector<char>& buffer)
{
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_index(archive, entry.index, 0));
    if (!file)
        throw entryFailure(*zip_get_error(archive), zipPath, entry.name);

    // An empty target (Test) leaves the descriptor at -1, so the entry is only read.
    FileDescriptor out(target.isEmpty() ? -1
                                        : ::open(QFile::encodeName(target).constData(),
                                                 O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!target.isEmpty() && out.get() < 0)
        throw KeoError::fromErrno(errno, target);
    for (;;) {
        const zip_int64_t count = zip_fread(file.get(), buffer.data(), buffer.size());
        if (count < 0)
            throw entryFailure(*zip_file_get_error(file.get()), zipPath, entry.name);
        if (count == 0)
            break;
        if (out.get() >= 0)
            writeAll(out.get(), buffer.data(), static_cast<size_t>(count), target);
    }
    if (out.get() < 0)
        return;
    if (entry.hasTime) {
        // Both access and modification times get the archived time; a failure here is ignored.
        const struct timespec times[2] = {{entry.modified, 0}, {entry.modified, 0}};
        ::futimens(out.get(), times);
    }
    // Released first so the destructor does not close it again; an error that shows up only at
    // close is still reported.
    if (::close(out.release()) != 0)
        throw KeoError::fromErrno(errno, target);
}

// A hidden folder beside the destination, removed with what it still holds.
class Staging
{
public:
    explicit Staging(const QString& destination)
    {
        const QFileInfo info(destination);
        const QString parent = info.absolutePath();
        std::error_code error;
        // The parent may not exist yet; its error is left to mkdtemp, which then fails with errno.
        std::filesystem::create_directories(QFile::encodeName(parent).constData(), error);
        // mkdtemp replaces the X's to make a new, unique folder beside the destination, so the
        // later renames stay on one file system.
        QByteArray pattern = QFile::encodeName(parent + QStringLiteral("/.") + info.fileName() +
                                               QStringLiteral(".restauration-XXXXXX"));
        if (!::mkdtemp(pattern.data()))
            throw KeoError::fromErrno(errno, parent);
        m_path = QFile::decodeName(pattern);
    }
    // After a full run the folder is empty; after a cancel or a throw it still holds the extracted
    // files.
    ~Staging() { QDir(m_path).removeRecursively(); }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    // Staging files are named by entry position, so no name from the archive is used here.
    QString file(size_t number) const { return m_path + u'/' + QString::number(number); }

private:
    QString m_path;
};

void makeFolders(const QString& path, QSet<QString>& made)
{
    if (made.contains(path))
        return;
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(path).constData(), error);
    if (error)
        throw KeoError::fromErrno(error.value(), path);
    made.insert(path);
}

// Relies on the entries being in the order used to extract them, since staging.file(i) is looked
// up by position; folder entries only have their folders created.
void moveIntoPlace(const std::vector<Entry>& entries, const Staging& staging, const QString& folder)
{
    QSet<QString> made;
    makeFolders(folder, made);
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const QString target = folder + u'/' + entry.path;
        if (entry.folder) {
            makeFolders(target, made);
            continue;
        }
        std::error_code error;
        // A raw name is rebuilt from bytes and its parent folders are made from bytes too, outside
        // `made`, so the file keeps its stored name.
        if (!entry.rawPath.isEmpty()) {
            const QByteArray rawTarget = QFile::encodeName(folder) + '/' + entry.rawPath;
            std::filesystem::create_directories(
                rawTarget.left(rawTarget.lastIndexOf('/')).constData(), error);
            if (!error)
                std::filesystem::rename(QFile::encodeName(staging.file(i)).constData(),
                                        rawTarget.constData(), error);
            if (error)
                throw KeoError::fromErrno(error.value(), target);
            continue;
        }
        makeFolders(QFileInfo(target).path(), made);
        std::filesystem::rename(QFile::encodeName(staging.file(i)).constData(),
                                QFile::encodeName(target).constData(), error);
        if (error)
            throw KeoError::fromErrno(error.value(), target);
    }
}

QString withoutFinalSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

} // namespace

bool cUnzip::Unzip()
{
    Procedure proc(m_errors, "mUnzip", "VBUnzip", {ZipFile, UnzipFolder});
    const QString folder = withoutFinalSlash(UnzipFolder);
    bool done = false;
    // The work may run on Executer's thread; `done` is set only after the last move, so a cancel
    // returns false.
    runZipWork(Executer, [&] {
        zipsupport::Archive archive(zipsupport::openForReading(ZipFile));
        const std::vector<Entry> entries = listEntries(archive.get(), ZipFile);
        const Kind destination = kindOf(folder);
        // A missing destination is created later; a file there is refused.
        if (destination == Kind::Other)
            throw KeoError::fromErrno(ENOTDIR, folder);
        // Every check runs before the staging folder exists, so a refused archive leaves nothing
        // behind.
        checkTargets(entries, folder);

        Staging staging(folder);
        std::vector<char> buffer(kBufferSize);
        for (size_t i = 0; i < entries.size(); ++i) {
            const Entry& entry = entries[i];
            bool cancel = false;
            // The event is raised for folder entries too, with the cleaned path; a cancel returns
            // before any move, and the staging folder is then removed.
            if (Cancel)
                Cancel(entry.path, cancel);
            if (cancel)
                return;
            if (!entry.folder)
                extractEntry(archive.get(), entry, ZipFile, staging.file(i), buffer);
        }
        moveIntoPlace(entries, staging, folder);
        done = true;
    });
    return done;
}

void cUnzip::CheckSpace(qint64 available)
{
    Procedure proc(m_errors, "mUnzip", "CheckSpace", {ZipFile});
    zipsupport::Archive archive(zipsupport::openForReading(ZipFile));
    const std::vector<Entry> entries = listEntries(archive.get(), ZipFile);
    // Only the directory's sizes are read, not the data; a size the library does not report is not
    // counted.
    zip_uint64_t total = 0;
    for (const Entry& entry : entries) {
        zip_stat_t stat;
        if (zip_stat_index(archive.get(), entry.index, 0, &stat) != 0)
            throw zipsupport::failure(*zip_get_error(archive.get()), ZipFile);
        if (stat.valid & ZIP_STAT_SIZE)
            total +=
                std::min<zip_uint64_t>(stat.size, static_cast<zip_uint64_t>(kMaxExpandedSize) + 1);
    }
    const auto megabytes = [](zip_uint64_t bytes) {
        // Rounds up to whole megabytes: 1 byte gives "1", 1048577 bytes give "2".
        return QString::number((bytes + 1024 * 1024 - 1) / (1024 * 1024));
    };
    if (total > static_cast<zip_uint64_t>(kMaxExpandedSize))
        throw KeoError(ErrorNumber::DiskFull,
                       QStringLiteral("L'archive %1 annonce plus de %2 Mo de fichiers : elle est "
                                      "refusée.")
                           .arg(ZipFile, megabytes(kMaxExpandedSize)));
    // A negative `available` skips the free-space check.
    if (available >= 0 && total > static_cast<zip_uint64_t>(available))
        throw KeoError(
            ErrorNumber::DiskFull,
            QStringLiteral("L'archive %1 demande %2 Mo, et il n'en reste que %3 de "
                           "libres dans le dossier des utilisateurs.")
                .arg(ZipFile, megabytes(total), megabytes(static_cast<zip_uint64_t>(available))));
}

void cUnzip::Test()
{
    Procedure proc(m_errors, "mUnzip", "Test", {ZipFile});
    zipsupport::Archive archive(zipsupport::openForReading(ZipFile));
    const std::vector<Entry> entries = listEntries(archive.get(), ZipFile);
    std::vector<char> buffer(kBufferSize);
    // Names are cleaned and refused as in Unzip, and every file is read to its end; checkTargets
    // is not run, so no place on disk is checked.
    for (const Entry& entry : entries) {
        if (!entry.folder)
            extractEntry(archive.get(), entry, ZipFile, QString(), buffer);
    }
}

} // namespace keo
