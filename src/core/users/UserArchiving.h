#pragma once

#include "AdminOperations.h"
#include "cZip.h"

#include <QString>

namespace keo {

class UsersFolder;

// Archives one user to his zip file in the users folder, with the progress window around
// the run when one is given (an existing archive is updated, or replaced with `replace`).
ZipResult ArchiveWithProgress(UsersFolder& users, const QString& name,
                              const ArchiveProgress* progress = nullptr, bool replace = false);

// "Archiver": each selected name (each followed by CR LF) archived to its zip file, after the
// confirmations; with `avecSuppression`, a user whose archive was made then leaves the
// registry and loses his folder (a group leaves Groupes.txt too), unless the archive does not
// hold every file of it; what the archive leaves out on purpose (hidden files, links) is
// listed before that deletion is confirmed. Ends with the box that lists the names archived.
OperationResult ArchiveUsers(UsersFolder& users, bool avecSuppression, const QString& selection,
                             const ArchiveProgress* progress = nullptr);

} // namespace keo
