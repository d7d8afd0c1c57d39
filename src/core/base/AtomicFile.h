#pragma once

#include <QByteArray>
#include <QString>

namespace keo::atomicfile {

// Replaces a file whole: the bytes go to a temporary file in the same folder, are written,
// flushed, synced and closed with every step checked, and only then renamed over the file,
// which keeps its permissions. On any failure the former file is left exactly as it was, the
// temporary file is removed and KeoError is thrown (61 when the disk or the quota is full).
void replace(const QString& path, const QByteArray& bytes);

// Whether a shared file is there, waiting a moment when it is not: on network clients where
// a rename over a file is not atomic, another machine's replacement leaves it missing for an
// instant, and a file read as missing would be rewritten empty.
bool existsOrReappears(const QString& path);

} // namespace keo::atomicfile
