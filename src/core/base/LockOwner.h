#pragma once

#include <QByteArray>
#include <QString>

namespace keo {

// What a lock file says of the program that holds it. The first five lines are those Qt's
// QLockFile writes (process, program, host, machine, boot), so that older programs of a
// room read our locks and we read theirs; the sixth is the taker's own token, read back
// after the creation since some network clients let two creators both win.
struct LockOwner
{
    qint64 pid = 0;
    QString program;
    QString host;
    QByteArray machineId;
    QByteArray bootId;
    QByteArray token;

    // This program, taking a lock with `token`.
    static LockOwner thisProgram(const QByteArray& token);
    // A new token, unique across the machines of a room.
    static QByteArray newToken();
    static LockOwner parse(const QByteArray& content);
    QByteArray content() const;

    // "le poste H (programme P, processus N)"
    QString description() const;
    // Whether it names a program of this machine since its last start whose process is gone:
    // such a lock is left over. A lock of an older program that names no boot is taken
    // as one of this boot when its host is this one.
    bool isGoneFromThisMachine() const;
};

} // namespace keo
