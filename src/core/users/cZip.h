#pragma once

#include "ZipSupport.h"

#include <QString>

namespace keo {

class AppState;

// How an archiving run ended.
enum class ZipResult {
    Done,        // the archive holds every file of the folder
    NoFolder,    // the folder to archive cannot be reached: no archive
    NothingToDo, // no file to archive
    Cancelled,   // stopped from the per-file event
    Failed,      // a failure whose step the person chose to ignore
};

// The archiver. Every file under `BasePath`, at any depth, is stored under its path relative
// to `BasePath` ("/" separators), deflated; hidden and system files, symbolic links and
// folders are left out. An existing `ZipFile` is updated: an entry whose name is archived
// again is replaced, others stay. Unless the run is Done, an existing archive is left as it
// was and no new one is made.
class cZip
{
public:
    explicit cZip(AppState& app) : m_app(app) {}

    QString ZipFile;
    QString BasePath;
    // Raised once per file with its name in the archive, when the file is read.
    ZipFileEvent Cancel;

    ZipResult Zip();

private:
    AppState& m_app;
};

} // namespace keo
