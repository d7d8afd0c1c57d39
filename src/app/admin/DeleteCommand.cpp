#include "AdminSession.h"
#include "Commands.h"
#include "UsersSelection.h"
#include "core/base/TextFile.h"
#include "core/users/UserDeletion.h"
#include "core/users/UsersFolder.h"

#include <QTextStream>
#include <cstdio>

namespace keo::admin {

// "Supprimer" with one of the three deletion boxes: --mode all (the name and all the data),
// name (the name only) or pages (the local page copies only). Prints each deleted name on a
// line of its own; succeeds when every name was dealt with.
int runDelete(AdminSession& session)
{
    const std::optional<QString> mode = session.line().option(QStringLiteral("--mode"));
    DeletionMode choisi = DeletionMode::ListAndData;
    if (mode == QStringLiteral("all")) {
        choisi = DeletionMode::ListAndData;
    } else if (mode == QStringLiteral("name")) {
        choisi = DeletionMode::ListOnly;
    } else if (mode == QStringLiteral("pages")) {
        choisi = DeletionMode::PagesLocales;
    } else {
        QTextStream err(stderr);
        err.setEncoding(QStringConverter::Utf8);
        err << "keo-admin : l'option --mode attend all, name ou pages\n"
            << "Utilisation : keo-admin delete NOM... --mode all|name|pages\n";
        return Usage;
    }

    const std::optional<QStringList> names = argumentsSelection(session);
    if (!names)
        return session.finish(false);
    ProgramServices& services = session.services();

    const OperationResult result = DelUser(services.users, choisi, textfile::joinLines(*names));
    return finishSelection(session, result, names->size());
}

} // namespace keo::admin
