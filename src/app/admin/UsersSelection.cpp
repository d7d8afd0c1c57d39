/*
 * Turns command-line names into a selection of registered users, and reports the end of an
 * operation on that selection. argumentsSelection reads the configuration and the registered list,
 * then passes both to registeredSelection. finishSelection prints what the operation processed and
 * compares that count with the selection's size.
 */
#include "UsersSelection.h"

#include "AdminSession.h"
#include "core/base/Dialogs.h"
#include "core/shell/ProgramServices.h"
#include "core/users/AdminOperations.h"
#include "core/users/Users.h"
#include "core/users/UsersFolder.h"

#include <algorithm>

namespace keo::admin {

std::optional<QStringList> registeredSelection(Dialogs& dialogs, const QStringList& registered,
                                               const QStringList& words)
{
    QStringList names;
    for (const QString& word : words) {
        const auto found =
            std::find_if(registered.begin(), registered.end(), [&](const QString& r) {
                // The match ignores case, and the registered spelling is kept, not the typed one.
                return r.compare(word, Qt::CaseInsensitive) == 0;
            });
        if (found == registered.end()) {
            dialogs.warning(word + QStringLiteral(" n'est pas inscrit dans la liste des "
                                                  "utilisateurs."));
            // One unknown name rejects the whole selection, so no operation runs on only part of
            // it.
            return std::nullopt;
        }
        // Duplicates in any case collapse into one: "MARC marc", with Marc registered, gives the
        // single entry Marc.
        if (!names.contains(*found))
            names << *found;
    }
    Users::sortAsTheLists(names);
    return names;
}

std::optional<QStringList> argumentsSelection(AdminSession& session)
{
    if (!session.readConfiguration())
        return std::nullopt;
    ProgramServices& services = session.services();
    return registeredSelection(services.dialogs, Users(services.users).ReadUsers(),
                               session.line().arguments);
}

int finishSelection(AdminSession& session, const OperationResult& result, qsizetype selected)
{
    for (const QString& name : result.traites)
        session.out() << name << '\n';
    // Success needs the operation confirmed, not interrupted, and every selected name processed.
    // With 3 selected and 2 processed, the command fails even though both processed names are
    // printed.
    return session.finish(result.confirmee && !result.interrompue &&
                          result.traites.size() == selected);
}

} // namespace keo::admin
