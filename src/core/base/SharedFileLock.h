#pragma once

#include <QString>
#include <functional>

namespace keo {

// The lock file beside a shared file ("." + its name + ".lck"), held from the reading of the file
// to its rewrite, so that the machines of a room, the administration panel and keo-admin, all
// working in one users folder, never lose each other's changes. Within one program the lock
// is re-entrant. A lock left behind by a program that ended is taken over: on the same
// machine as soon as its process is gone, from any machine once it has stood still for
// `LockFile::staleMilliseconds` (a holder keeps its lock moving).
class SharedFileLock
{
public:
    // Waits `waitMilliseconds` at most. Throws KeoError 70, with a message that names the file
    // and who holds it, when the lock cannot be had or the person gave up waiting: the caller
    // then changes nothing.
    explicit SharedFileLock(const QString& sharedFile);
    ~SharedFileLock();

    SharedFileLock(const SharedFileLock&) = delete;
    SharedFileLock& operator=(const SharedFileLock&) = delete;

    // The lock file of a shared file.
    static QString lockPath(const QString& sharedFile);

    // How long a lock is waited for: longer than a left-over lock takes to be known as such.
    static int waitMilliseconds;
    // Told, a second into a wait and on each try after, what is waited for (for example
    // "Le fichier Users.txt est en cours de modification par keo sur pc-12."); false when
    // the person gives up. An empty text tells that the wait it was told of has ended. The
    // windows show it with a cancel button; nothing by default.
    static std::function<bool(const QString& waitedFor)> waitNotice;

private:
    QString m_lockPath;
};

// Who holds a lock file, in words: "le poste H (programme P, processus N)"; empty when the
// lock file cannot be read.
QString lockHolder(const QString& lockFile);

} // namespace keo
