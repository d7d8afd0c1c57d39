/*
 * Builds, writes and reads the six-line owner record of a lock file, and judges from it whether
 * the holder was a process on this machine that has ended. `thisProgram` and `content` give the
 * text a taker writes, and `parse` turns text read back into fields. `isGoneFromThisMachine`
 * checks the host, then the boot, then the process itself.
 */
#include "LockOwner.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QList>
#include <QSysInfo>
#include <QUuid>
#include <cerrno>
#include <csignal>

namespace keo {

LockOwner LockOwner::thisProgram(const QByteArray& token)
{
    LockOwner owner;
    owner.pid = QCoreApplication::applicationPid();
    owner.program = QCoreApplication::applicationName();
    if (owner.program.isEmpty())
        owner.program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    owner.host = QSysInfo::machineHostName();
    owner.machineId = QSysInfo::machineUniqueId();
    owner.bootId = QSysInfo::bootUniqueId();
    owner.token = token;
    return owner;
}

QByteArray LockOwner::newToken()
{
    return QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
}

LockOwner LockOwner::parse(const QByteArray& content)
{
    // A missing line reads as empty and a pid that is not a number reads as 0, so short or foreign
    // content still parses; trimming drops the CR of a CR LF end.
    const QList<QByteArray> lines = content.split('\n');
    const auto line = [&](int index) {
        return index < lines.size() ? lines.at(index).trimmed() : QByteArray();
    };
    LockOwner owner;
    owner.pid = line(0).toLongLong();
    owner.program = QString::fromUtf8(line(1));
    owner.host = QString::fromUtf8(line(2));
    owner.machineId = line(3);
    owner.bootId = line(4);
    owner.token = line(5);
    return owner;
}

QByteArray LockOwner::content() const
{
    return QByteArray::number(pid) + '\n' + program.toUtf8() + '\n' + host.toUtf8() + '\n' +
           machineId + '\n' + bootId + '\n' + token + '\n';
}

QString LockOwner::description() const
{
    return QStringLiteral("le poste ") + host + QStringLiteral(" (programme ") + program +
           QStringLiteral(", processus ") + QString::number(pid) + u')';
}

bool LockOwner::isGoneFromThisMachine() const
{
    // Machines cloned from one image share their machine id: the host and the boot tell them
    // apart.
    if (pid <= 0 || host != QSysInfo::machineHostName())
        return false;
    // A different boot means the machine restarted since, so the pid may now name another process:
    // the lock is left to the still-lock timeout.
    if (!bootId.isEmpty() && bootId != QSysInfo::bootUniqueId())
        return false;
    // Signal 0 only probes: ESRCH means no such process, while EPERM means one exists under
    // another user, so the lock is kept.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

} // namespace keo
