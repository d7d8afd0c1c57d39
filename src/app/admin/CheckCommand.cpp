#include "AdminSession.h"
#include "Commands.h"
#include "core/users/User.h"
#include "core/users/Users.h"
#include "core/users/UsersFolder.h"

#include <QFileInfo>

namespace keo::admin {
namespace {

// Why a file failed the check, in the words of its message.
QString problem(const QString& kind, const QString& path)
{
    return kind +
           (QFileInfo::exists(path) ? QStringLiteral(" incompatible") : QStringLiteral(" absent"));
}

} // namespace

// One line per registered user, in registry order: the name, then "ok" or what is wrong:
// "dossier absent", or "HISTORIQUES" and/or "TRACES" followed by "absent" or "incompatible".
int runCheck(AdminSession& session)
{
    if (!session.readConfiguration())
        return session.finish(false);
    ProgramServices& services = session.services();
    Users registry(services.users);
    const QStringList names = registry.ReadUsers();
    // An unreachable users folder or an unreadable registry has been reported by the
    // registry: nobody, or not everybody, was checked.
    bool allOk = QFileInfo(services.settings.UsersFolder).isDir() && !registry.readFailed();
    for (const QString& name : names) {
        User user(services.users);
        user.Name = name;
        user.setSavePath(services.settings.UsersFolder + u'/' + name);
        // A check changes nothing: a file of the previous version is told, not converted.
        user.ConversionAutorisee = false;
        // Both are checked so that each shows its own message, as when a user is opened.
        const bool histoOk = user.HistoCompatible();
        const bool traceOk = user.TraceCompatible();
        QStringList problems;
        if (user.inPreviousVersion(user.FileHistoName()) ||
            user.inPreviousVersion(user.FileTraceName())) {
            problems << kVersionAMettreAJour;
        } else if (!QFileInfo(user.SavePath()).isDir() && (!histoOk || !traceOk)) {
            problems << QStringLiteral("dossier absent");
        } else {
            if (!histoOk)
                problems << problem(QStringLiteral("HISTORIQUES"), user.FileHistoName());
            if (!traceOk)
                problems << problem(QStringLiteral("TRACES"), user.FileTraceName());
        }
        allOk = allOk && problems.isEmpty();
        session.out() << name << ' '
                      << (problems.isEmpty() ? QStringLiteral("ok")
                                             : problems.join(QStringLiteral(", ")))
                      << '\n';
    }
    return session.finish(allOk);
}

} // namespace keo::admin
