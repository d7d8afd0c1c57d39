#pragma once

#include "core/base/KeoError.h"

#include <QString>
#include <functional>
#include <zip.h>

namespace keo {

// Raised once per file or entry with its name inside the archive ("/" separators); setting
// the flag stops the run.
using ZipFileEvent = std::function<void(const QString& name, bool& cancel)>;

// Runs the long part of an archiving or extraction run and returns once it is over, throwing
// again what it threw: the progress windows run it on a thread of their own so that they keep
// painting, and the per-file event is then raised on that thread. Empty: run in place.
using ZipWorkRunner = std::function<void(const std::function<void()>& work)>;

inline void runZipWork(const ZipWorkRunner& runner, const std::function<void()>& work)
{
    if (runner)
        runner(work);
    else
        work();
}

namespace zipsupport {

// The classic number of a file that is not in the expected format.
constexpr int kBadFormat = ErrorNumber::BadFileFormat;

// An open archive, discarded (nothing written) unless it was closed.
class Archive
{
public:
    explicit Archive(zip_t* archive) : m_zip(archive) {}
    ~Archive()
    {
        if (m_zip)
            zip_discard(m_zip);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    zip_t* get() const { return m_zip; }
    // Writes the archive; throws KeoError on failure (the archive on disk is then unchanged).
    void close(const QString& path);

private:
    zip_t* m_zip;
};

// The error of a libzip failure, about the file `path`.
KeoError failure(const zip_error_t& error, const QString& path);
KeoError failure(int zipCode, int systemCode, const QString& path);

// Opens an archive for reading, with its central directory checked. Throws KeoError when it
// is missing, empty, truncated or not a zip file.
zip_t* openForReading(const QString& path);

} // namespace zipsupport
} // namespace keo
