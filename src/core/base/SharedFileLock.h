#pragma once

#include <QString>

namespace keo {

// The lock file beside a shared file ("." + its name + ".lck"), held from the reading of the file
// to its rewrite, so that the machines of a room, the administration panel and keo-admin, all
// working in one users folder, never lose each other's changes. Within one program the lock
// is re-entrant. A lock left behind by a program that ended is taken over: on the same
// machine as soon as its process is gone, from another machine once it is older than a
// minute (no read-modify-write lasts that long).
class SharedFileLock
{
public:
    // Waits a few seconds at most. Throws KeoError 70, with a message that names the file and
    // who holds it, when the lock cannot be had: the caller then changes nothing.
    explicit SharedFileLock(const QString& sharedFile);
    ~SharedFileLock();

    SharedFileLock(const SharedFileLock&) = delete;
    SharedFileLock& operator=(const SharedFileLock&) = delete;

    // The lock file of a shared file.
    static QString lockPath(const QString& sharedFile);

    // How long a lock is waited for; the tests shorten it.
    static int waitMilliseconds;

private:
    QString m_lockPath;
};

// Who holds a lock file, in words: "le poste H (programme P, processus N)"; empty when the
// lock file cannot be read.
QString lockHolder(const QString& lockFile);

} // namespace keo
