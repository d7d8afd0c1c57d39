#pragma once

#include <QString>

namespace keo {

// Backups are never overwritten: a later one takes a numbered name beside the earlier ones.

// The first of `path`, `path` + "1", `path` + "2", ... that names nothing yet.
QString unusedBackupPath(const QString& path);

// Moves an existing backup at `path` to the first free numbered name, so that `path` can take
// a new one. Throws KeoError when it cannot be moved.
void keepEarlierBackup(const QString& path);

} // namespace keo
