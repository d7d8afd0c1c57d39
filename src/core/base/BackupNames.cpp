/*
 * Finds the first free numbered name beside a backup and moves an existing backup there, so a new
 * one never overwrites it.
 */
#include "BackupNames.h"

#include "KeoError.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace keo {
namespace {

bool taken(const QString& path)
{
    const QFileInfo info(path);
    // A broken link counts too: exists() follows it and reads false.
    return info.exists() || info.isSymLink();
}

} // namespace

QString unusedBackupPath(const QString& path)
{
    QString candidate = path;
    for (int k = 1; taken(candidate); ++k)
        candidate = path + QString::number(k);
    return candidate;
}

void keepEarlierBackup(const QString& path)
{
    if (!taken(path))
        return;
    errno = 0;
    if (!QFile::rename(path, unusedBackupPath(path)))
        throw KeoError::fromErrno(errno ? errno : EACCES, path);
}

} // namespace keo
