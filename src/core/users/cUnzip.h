#pragma once

#include "ZipSupport.h"

#include <QString>

namespace keo {

class ErrorHandler;

// The extractor. Every entry of `ZipFile` is written under `UnzipFolder` with its relative
// path ("\" taken as "/"): missing folders are created and existing files replaced.
//
// Nothing in `UnzipFolder` changes unless the whole archive can be restored: every name and
// every place it goes to is checked first, then every file is extracted into a temporary
// folder beside `UnzipFolder` (same file system), and only then are the files moved into
// place. An entry whose name is absolute or climbs out of the folder (".."), a symbolic
// link, an encrypted or damaged entry, or a name that would replace a folder or go through a
// link or a file refuses the whole archive.
class cUnzip
{
public:
    explicit cUnzip(ErrorHandler& errors) : m_errors(errors) {}

    QString ZipFile;
    QString UnzipFolder;
    // Raised once per entry with its name, as it is extracted.
    ZipFileEvent Cancel;
    // Where the entries are read and written.
    ZipWorkRunner Executer;

    // Throws KeoError when the archive is refused or a file cannot be written; false when
    // stopped from the per-entry event. In both cases the folder is left as it was.
    bool Unzip();

    // Reads every entry as the extraction would, names and contents, and writes nothing.
    // Throws KeoError when the archive could not be restored.
    void Test();

    // The largest total size an archive may claim for its files.
    static constexpr qint64 kMaxExpandedSize = 20LL * 1024 * 1024 * 1024;
    // Checks, from the archive's directory alone, that its files fit in `available` bytes and
    // claim no more than kMaxExpandedSize; throws KeoError (disk full) when they do not.
    void CheckSpace(qint64 available);

private:
    ErrorHandler& m_errors;
};

} // namespace keo
