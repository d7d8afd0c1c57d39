#include "AdminSession.h"
#include "Commands.h"
#include "core/users/UserRegeneration.h"
#include "core/users/UsersFolder.h"

#include <QDir>
#include <QFileInfo>

namespace keo::admin {

// "Sélectionner le fichier" with the zip file given: the user named after it is rebuilt
// from it, and registered when he was not. Prints the user's name.
int runRestore(AdminSession& session)
{
    if (!session.readConfiguration())
        return session.finish(false);
    ProgramServices& services = session.services();
    const QString zipPath =
        QDir::cleanPath(QFileInfo(session.line().arguments.at(0)).absoluteFilePath());
    const QString name = RestoreFromZipFile(services.users, zipPath);
    if (name.isEmpty())
        return session.finish(false);
    session.out() << name << '\n';
    return session.finish(true);
}

} // namespace keo::admin
