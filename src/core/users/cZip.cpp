#include "cZip.h"

#include "core/base/ErrorHandler.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace keo {
namespace {

// Close to the zip command's default: much faster than the library's own maximum.
constexpr zip_uint32_t kDeflateLevel = 6;

struct FileToArchive
{
    QByteArray path; // as the system names it: a name need not be valid UTF-8
    QByteArray name; // in the archive, with "/" separators
    zip_uint64_t size;
    time_t modified;
};

// Raw directory listing: names are kept as bytes, so that a name that is not valid UTF-8 is
// archived like any other. Hidden entries, links and special files (pipes, devices) are
// left out on purpose, and named in `leftOut`; links are never followed, so that nothing
// outside the folder is archived.
void collectFiles(const QByteArray& folder, const QByteArray& prefix,
                  std::vector<FileToArchive>& out, QStringList& leftOut)
{
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        throw KeoError::fromErrno(errno, QFile::decodeName(folder));
    std::vector<QByteArray> names;
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0)
        throw KeoError::fromErrno(readError, QFile::decodeName(folder));
    std::sort(names.begin(), names.end());

    std::vector<QByteArray> folders;
    for (const QByteArray& name : names) {
        const QByteArray path = folder + '/' + name;
        const QByteArray relative = prefix + name;
        struct stat info = {};
        if (::lstat(path.constData(), &info) != 0)
            throw KeoError::fromErrno(errno, QFile::decodeName(path));
        if (name.startsWith('.') || S_ISLNK(info.st_mode) ||
            (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))) {
            leftOut << QFile::decodeName(relative);
        } else if (S_ISDIR(info.st_mode)) {
            folders.push_back(name);
        } else {
            out.push_back({path, relative, static_cast<zip_uint64_t>(info.st_size), info.st_mtime});
        }
    }
    for (const QByteArray& name : folders)
        collectFiles(folder + '/' + name, prefix + name + '/', out, leftOut);
}

// What the library's sources share with the run: the per-file event and the first failure.
struct RunState
{
    const ZipFileEvent* event = nullptr;
    bool cancelled = false;
    std::exception_ptr eventFailure;
    int systemError = 0;
    QString failedPath;
};

// One file given to the library: read when the archive is written, which is when the
// per-file event is raised.
struct FileSource
{
    RunState* run;
    const FileToArchive* file;
    int fd = -1;
    bool announced = false;
    zip_error_t error;
};

zip_int64_t fail(FileSource& source, int zipCode, int systemCode)
{
    if (source.run->systemError == 0 && systemCode != 0) {
        source.run->systemError = systemCode;
        source.run->failedPath = QFile::decodeName(source.file->path);
    }
    zip_error_set(&source.error, zipCode, systemCode);
    return -1;
}

bool announce(FileSource& source)
{
    source.announced = true;
    RunState& run = *source.run;
    if (!*run.event)
        return true;
    try {
        (*run.event)(QFile::decodeName(source.file->name), run.cancelled);
    } catch (...) {
        run.eventFailure = std::current_exception();
        return false;
    }
    return !run.cancelled;
}

zip_int64_t readFileSource(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    FileSource& source = *static_cast<FileSource*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        if (!source.announced && !announce(source))
            return fail(source, ZIP_ER_CANCELLED, 0);
        source.fd = ::open(source.file->path.constData(), O_RDONLY | O_CLOEXEC);
        if (source.fd < 0)
            return fail(source, ZIP_ER_OPEN, errno);
        return 0;
    case ZIP_SOURCE_READ: {
        ssize_t count;
        do {
            count = ::read(source.fd, data, length);
        } while (count < 0 && errno == EINTR);
        return count < 0 ? fail(source, ZIP_ER_READ, errno) : count;
    }
    case ZIP_SOURCE_CLOSE:
        ::close(source.fd);
        source.fd = -1;
        return 0;
    case ZIP_SOURCE_STAT: {
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source.error);
        if (!stat)
            return -1;
        zip_stat_init(stat);
        stat->size = source.file->size;
        stat->mtime = source.file->modified;
        stat->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source.error, data, length);
    case ZIP_SOURCE_FREE:
        if (source.fd >= 0)
            ::close(source.fd);
        zip_error_fini(&source.error);
        delete &source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

zip_t* openForUpdate(const QString& path, const QString& shownPath)
{
    // An empty file holds nothing to keep; the library would refuse it as not a zip file.
    const QFileInfo existing(path);
    const int flags =
        existing.isFile() && existing.size() == 0 ? ZIP_CREATE | ZIP_TRUNCATE : ZIP_CREATE;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* file = zip_source_file_create(QFile::encodeName(path).constData(), 0, -1, &error);
    zip_t* archive = file ? zip_open_from_source(file, flags, &error) : nullptr;
    if (!archive) {
        if (file)
            zip_source_free(file);
        const KeoError failure = zipsupport::failure(error, shownPath);
        zip_error_fini(&error);
        throw failure;
    }
    zip_error_fini(&error);
    return archive;
}

// The entries of an archive by their names as stored, byte for byte. (The library's own
// lookup compares names converted from the legacy encoding.)
QHash<QByteArray, zip_uint64_t> entriesByRawName(zip_t* archive)
{
    QHash<QByteArray, zip_uint64_t> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        if (const char* name = zip_get_name(archive, index, ZIP_FL_ENC_RAW))
            entries.insert(QByteArray(name), index);
    }
    return entries;
}

void addFile(zip_t* archive, RunState& run, const FileToArchive& file, const QString& zipPath,
             const QHash<QByteArray, zip_uint64_t>& existing)
{
    auto* state = new FileSource{&run, &file, -1, false, {}};
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function(archive, readFileSource, state);
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
        throw zipsupport::failure(*zip_get_error(archive), zipPath);
    }
    // The entry of that very name, compared byte for byte, is replaced.
    const auto found = existing.constFind(file.name);
    zip_int64_t index = found == existing.constEnd() ? -1 : static_cast<zip_int64_t>(*found);
    if (index >= 0) {
        if (zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, 0) != 0)
            index = -1;
    } else {
        index = zip_file_add(archive, file.name.constData(), source, ZIP_FL_ENC_GUESS);
    }
    if (index < 0) {
        zip_source_free(source);
        throw zipsupport::failure(*zip_get_error(archive), zipPath);
    }
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 kDeflateLevel) != 0)
        throw zipsupport::failure(*zip_get_error(archive), zipPath);
}

// One attempt, written to `workPath`; the errors name `zipPath`.
ZipResult archiveFiles(const QString& workPath, const QString& zipPath,
                       const std::vector<FileToArchive>& files, const ZipFileEvent& event)
{
    RunState run;
    run.event = &event;
    zipsupport::Archive archive(openForUpdate(workPath, zipPath));
    const QHash<QByteArray, zip_uint64_t> existing = entriesByRawName(archive.get());
    for (const FileToArchive& file : files)
        addFile(archive.get(), run, file, zipPath, existing);
    try {
        archive.close(zipPath);
    } catch (const KeoError&) {
        if (run.eventFailure)
            std::rethrow_exception(run.eventFailure);
        if (run.cancelled)
            return ZipResult::Cancelled;
        if (run.systemError != 0)
            throw KeoError::fromErrno(run.systemError, run.failedPath);
        throw;
    }
    return ZipResult::Done;
}

QString withoutFinalSlash(QString folder)
{
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    return folder;
}

// Removes what an interrupted run left beside the archive: the work copy and the library's
// own temporary files, which are named after it.
void removeLeftovers(const QString& workPath)
{
    const QFileInfo work(workPath);
    const QDir folder = work.dir();
    const QString prefix = work.fileName();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.startsWith(prefix))
            QFile::remove(folder.filePath(name));
    }
}

} // namespace

QString cZip::workFile(const QString& zipFile)
{
    return zipFile + QStringLiteral(".en-cours");
}

ZipResult cZip::Zip()
{
    Procedure proc(m_errors, "mZip", "VBZip", {ZipFile, BasePath});
    const QString base = withoutFinalSlash(BasePath);
    if (base.isEmpty() || !QFileInfo(base).isDir())
        return ZipResult::NoFolder;

    // The archive is written beside the existing one, which stays as it is until the new one
    // is complete and takes its name.
    const QString work = workFile(ZipFile);
    ZipResult result = ZipResult::Failed;
    const auto archiver = [&] {
        removeLeftovers(work);
        std::vector<FileToArchive> files;
        QStringList leftOut;
        collectFiles(QFile::encodeName(base), QByteArray(), files, leftOut);
        if (files.empty()) {
            result = ZipResult::NothingToDo;
            return;
        }
        const QFileInfo existing(ZipFile);
        // An update starts from the existing archive: a second name for the same file is
        // enough, since the library writes its result to a new file.
        if (!Replace && existing.isFile() && existing.size() > 0 &&
            ::link(QFile::encodeName(ZipFile).constData(), QFile::encodeName(work).constData()) !=
                0) {
            errno = 0;
            if (!QFile::copy(ZipFile, work))
                throw KeoError::fromErrno(errno ? errno : EACCES, ZipFile);
        }
        try {
            result = archiveFiles(work, ZipFile, files, Cancel);
        } catch (...) {
            removeLeftovers(work);
            throw;
        }
        if (result != ZipResult::Done) {
            removeLeftovers(work);
            return;
        }
        if (::rename(QFile::encodeName(work).constData(), QFile::encodeName(ZipFile).constData()) !=
            0) {
            const int error = errno;
            removeLeftovers(work);
            throw KeoError::fromErrno(error, ZipFile);
        }
    };
    proc.step(5, [&] { runZipWork(Executer, archiver); });
    return result;
}

QStringList cZip::LeftOut(const QString& folder)
{
    std::vector<FileToArchive> files;
    QStringList leftOut;
    collectFiles(QFile::encodeName(withoutFinalSlash(folder)), QByteArray(), files, leftOut);
    return leftOut;
}

QStringList cZip::NotArchived(const QString& folder, const QString& zipFile)
{
    std::vector<FileToArchive> files;
    QStringList leftOut;
    collectFiles(QFile::encodeName(withoutFinalSlash(folder)), QByteArray(), files, leftOut);
    QStringList missing;
    zipsupport::Archive archive(zipsupport::openForReading(zipFile));
    const QHash<QByteArray, zip_uint64_t> entries = entriesByRawName(archive.get());
    for (const FileToArchive& file : files) {
        const auto found = entries.constFind(file.name);
        zip_stat_t stat;
        if (found == entries.constEnd() || zip_stat_index(archive.get(), *found, 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE) || stat.size != file.size)
            missing << QFile::decodeName(file.name);
    }
    return missing;
}

} // namespace keo
