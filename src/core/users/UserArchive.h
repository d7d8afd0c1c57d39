#pragma once

#include "cZip.h"

#include <QString>

namespace keo {

class UsersFolder;

// Archiving a user folder to its zip file and rebuilding it from a zip file, as the progress
// windows, the administration panel and the end of a session run them. The event gets each
// file's or entry's name in the archive ("/" separators) as it is processed.

// users folder + "/" + name + ".zip"
QString UserZipFile(const UsersFolder& users, const QString& name);

// Archives the user folder into UserZipFile, updating an existing archive, or replacing it
// with `replace`; the existing archive stays whole until the new one is complete. Failures
// go to the uniform error handler; no message otherwise.
ZipResult ArchiveUser(UsersFolder& users, const QString& name, const ZipFileEvent& onFile = {},
                      bool replace = false, const ZipWorkRunner& runner = {});

// Extracts the archive into the user folder of that name (created when missing). Throws
// KeoError when the archive is refused or cannot be written: the user folder is then left as
// it was. False when stopped from the event.
bool RestoreUser(UsersFolder& users, const QString& zipPath, const QString& name,
                 const ZipFileEvent& onFile = {}, const ZipWorkRunner& runner = {});

// Whether an archive can be restored, read through without writing anything: throws KeoError
// as RestoreUser would. For callers that empty a folder before restoring it.
void CheckArchive(UsersFolder& users, const QString& zipPath);

// The texts of the progress windows. Paths are shown with backslashes.
namespace archivetexts {
inline const QString kTitreArchivage = QStringLiteral("Archivage");
inline const QString kTitreRegeneration = QStringLiteral("Regénération d'un utilisateur");
inline const QString kPreparation = QStringLiteral("Préparation de l'archivage ...");
// "Archivage en cours de : " + name, for both windows.
QString inProgress(const QString& name);
QString archivingOf(const QString& fileName);
QString extractionOf(const QString& entryName);
} // namespace archivetexts

} // namespace keo
