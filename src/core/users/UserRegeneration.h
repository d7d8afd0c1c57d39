#pragma once

#include "AdminOperations.h"

#include <QString>

namespace keo {

class UsersFolder;

// "Sélectionner le fichier": rebuilds the user named after the zip file (its name without
// the extension) from that file, with the progress window around the extraction when one is
// given. A registered user is replaced after two confirmations; an unregistered one is
// registered once his folder is restored. An archive whose files do not fit in the free space
// of the users folder is refused before anything is written. Returns the name of the restored user,
// empty when nothing was restored; an empty path (the chooser cancelled) does nothing.
QString RestoreFromZipFile(UsersFolder& users, const QString& zipPath,
                           const ArchiveProgress* progress = nullptr);

// A restore of that user interrupted midway (the program killed, the machine stopped) is
// undone: his former folder is put back, or the folder restored in part is removed, with a
// message; what the restore left beside the folder is removed. Run at each restore and at
// each opening of a user. True when a restore was undone.
bool UndoInterruptedRestore(UsersFolder& users, const QString& name);

} // namespace keo
