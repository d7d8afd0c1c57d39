#include "cZip.h"

#include "core/shell/AppState.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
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
    QString path;
    QString name;
    zip_uint64_t size;
    time_t modified;
};

// Hidden files and folders are left out by not asking for them; links are never followed,
// so that nothing outside the folder is archived.
void collectFiles(const QString& folder, const QString& prefix, std::vector<FileToArchive>& out)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
        QDir::Name | QDir::DirsLast);
    for (const QFileInfo& entry : entries) {
        const QString name = prefix + entry.fileName();
        if (entry.isDir())
            collectFiles(entry.filePath(), name + u'/', out);
        else
            out.push_back({entry.filePath(), name, static_cast<zip_uint64_t>(entry.size()),
                           static_cast<time_t>(entry.lastModified().toSecsSinceEpoch())});
    }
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
        source.run->failedPath = source.file->path;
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
        (*run.event)(source.file->name, run.cancelled);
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
        source.fd = ::open(QFile::encodeName(source.file->path).constData(), O_RDONLY | O_CLOEXEC);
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

zip_t* openForUpdate(const QString& path)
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
        const KeoError failure = zipsupport::failure(error, path);
        zip_error_fini(&error);
        throw failure;
    }
    zip_error_fini(&error);
    return archive;
}

void addFile(zip_t* archive, RunState& run, const FileToArchive& file, const QString& zipPath)
{
    auto* state = new FileSource{&run, &file, -1, false, {}};
    zip_error_init(&state->error);
    zip_source_t* source = zip_source_function(archive, readFileSource, state);
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
        throw zipsupport::failure(*zip_get_error(archive), zipPath);
    }
    const zip_int64_t index = zip_file_add(archive, file.name.toUtf8().constData(), source,
                                           ZIP_FL_OVERWRITE | ZIP_FL_ENC_GUESS);
    if (index < 0) {
        zip_source_free(source);
        throw zipsupport::failure(*zip_get_error(archive), zipPath);
    }
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 kDeflateLevel) != 0)
        throw zipsupport::failure(*zip_get_error(archive), zipPath);
}

// One attempt; the archive on disk changes only when it completes.
ZipResult archiveFiles(const QString& zipPath, const std::vector<FileToArchive>& files,
                       const ZipFileEvent& event)
{
    RunState run;
    run.event = &event;
    zipsupport::Archive archive(openForUpdate(zipPath));
    for (const FileToArchive& file : files)
        addFile(archive.get(), run, file, zipPath);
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

} // namespace

ZipResult cZip::Zip()
{
    Procedure proc(m_app.errors(), "mZip", "VBZip", {ZipFile, BasePath});
    QString base = BasePath;
    while (base.size() > 1 && base.endsWith(u'/'))
        base.chop(1);
    if (base.isEmpty() || !QFileInfo(base).isDir())
        return ZipResult::NoFolder;

    ZipResult result = ZipResult::Failed;
    proc.step(5, [&] {
        std::vector<FileToArchive> files;
        collectFiles(base, QString(), files);
        result = files.empty() ? ZipResult::NothingToDo : archiveFiles(ZipFile, files, Cancel);
    });
    return result;
}

} // namespace keo
