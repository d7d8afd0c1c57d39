/*
 * Builds the zip path of a user and runs `cZip` or `cUnzip` over his folder. Each call fills the
 * archiver's fields (archive, folder, per-file event, work runner), then runs it and returns its
 * result. `CheckArchive` only tests the archive, writing nothing. The `archivetexts` functions
 * build the progress-window texts, showing "/" as "\\".
 */
#include "UserArchive.h"

#include "cUnzip.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/users/UsersFolder.h"

namespace keo {

QString UserZipFile(const UsersFolder& users, const QString& name)
{
    return users.path() + u'/' + name + QStringLiteral(".zip");
}

ZipResult ArchiveUser(UsersFolder& users, const QString& name, const ZipFileEvent& onFile,
                      bool replace, const ZipWorkRunner& runner)
{
    Procedure proc(users.errors(), "FormZip", "Init", {name});
    cZip zip(users.errors());
    zip.Replace = replace;
    zip.ZipFile = UserZipFile(users, name);
    // The trailing slash gives the folder that entry names are taken relative to.
    zip.BasePath = users.path() + u'/' + name + u'/';
    zip.Cancel = onFile;
    zip.Executer = runner;
    return zip.Zip();
}

bool RestoreUser(UsersFolder& users, const QString& zipPath, const QString& name,
                 const ZipFileEvent& onFile, const ZipWorkRunner& runner)
{
    Procedure proc(users.errors(), "FormUnzip", "Init", {zipPath, name});
    cUnzip unzip(users.errors());
    unzip.ZipFile = zipPath;
    unzip.UnzipFolder = users.path() + u'/' + name;
    unzip.Cancel = onFile;
    unzip.Executer = runner;
    return unzip.Unzip();
}

void CheckArchive(UsersFolder& users, const QString& zipPath)
{
    cUnzip unzip(users.errors());
    unzip.ZipFile = zipPath;
    unzip.Test();
}

namespace archivetexts {

QString inProgress(const QString& name)
{
    return QStringLiteral("Archivage en cours de : ") + name;
}

QString archivingOf(const QString& fileName)
{
    // The replace works on a copy, so the caller's name is left unchanged.
    return QStringLiteral("Archivage de : ") + QString(fileName).replace(u'/', u'\\');
}

QString extractionOf(const QString& entryName)
{
    return QStringLiteral("Extraction de : ") + QString(entryName).replace(u'/', u'\\');
}

} // namespace archivetexts
} // namespace keo
