#pragma once

#include <QString>
#include <optional>

namespace keo {

// The lock a user's open session holds in his folder, so that another KEO, the administration
// panel and keo-admin know his files are in use.
QString SessionLockFile(const QString& userFolder);

// The mark of a session in the user's folder: made when his session begins, removed when it
// is closed. Found when his next session begins, it tells that KEO ended during the last one.
QString SessionOpenMark(const QString& userFolder);

// Who holds the user's session lock, in words ("le poste H (programme P, processus N)", empty
// when the lock file cannot be read); nothing when no running program holds it. A lock left
// by a program that ended on this machine is free, as the opening of a session finds it.
std::optional<QString> sessionHolder(const QString& userFolder);

} // namespace keo
