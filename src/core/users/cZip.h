#pragma once

#include "ZipSupport.h"

#include <QString>
#include <QStringList>

namespace keo {

class ErrorHandler;

// How an archiving run ended.
enum class ZipResult {
    Done,        // the archive holds every file of the folder
    NoFolder,    // the folder to archive cannot be reached: no archive
    NothingToDo, // no file to archive
    Cancelled,   // stopped from the per-file event
    Failed,      // a failure whose step the person chose to ignore
};

// The archiver. Every file under `BasePath`, at any depth, is stored under its path relative
// to `BasePath` ("/" separators, names kept byte for byte), deflated; hidden entries,
// symbolic links, special files and folders are left out. An existing `ZipFile` is updated
// (an entry whose name is archived again is replaced, others stay), or replaced whole with
// `Replace`. The new archive is written beside it and takes its name only once complete:
// unless the run is Done, an existing archive is left as it was and nothing else remains.
class cZip
{
public:
    explicit cZip(ErrorHandler& errors) : m_errors(errors) {}

    QString ZipFile;
    QString BasePath;
    // Raised once per file with its name in the archive, when the file is read.
    ZipFileEvent Cancel;
    // Where the files are read and the archive written; the failures still go to the uniform
    // handler on the caller's thread.
    ZipWorkRunner Executer;

    // A new archive instead of an update of the existing one.
    bool Replace = false;

    ZipResult Zip();

    // Where the archive is written until it is complete.
    static QString workFile(const QString& zipFile);
    // What archiving `folder` leaves out on purpose (hidden entries, links, special files),
    // by their paths inside it. Throws KeoError when the folder cannot be read.
    static QStringList LeftOut(const QString& folder);
    // The files of `folder` that `zipFile` does not hold with their current size. Throws
    // KeoError when either cannot be read.
    static QStringList NotArchived(const QString& folder, const QString& zipFile);

private:
    ErrorHandler& m_errors;
};

} // namespace keo
