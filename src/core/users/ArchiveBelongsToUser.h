#pragma once

#include <QString>

namespace keo {

class UsersFolder;

// Before a restore: whether the archive may become the user named after it. The name must
// pass the rules of registration as it stands, and a trace file in the archive must belong to
// that user (its second line). False after a message that says why; an archive that cannot
// be read is left to the restore, which reports it.
bool ArchiveBelongsToUser(UsersFolder& users, const QString& zipPath, const QString& name);

} // namespace keo
