/*
 * The group panel's buttons without the panel: checking a member selection, registering a group
 * and deleting one. RegisterGroup validates the name again, refuses one equal to a registered name
 * ignoring case, checks the selection with OkUsersSelect, then calls Groupes::Add. DeleteGroup
 * checks for an open session, asks for confirmation, takes the group out of the lists through
 * adminops::unregister and deletes its files only after that. Each runs under a Procedure named
 * after the panel's handler.
 */
#include "GroupActions.h"

#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/TextFile.h"
#include "core/users/AdminOperations.h"
#include "core/users/Groupes.h"
#include "core/users/User.h"
#include "core/users/UserNames.h"
#include "core/users/Users.h"
#include "core/users/UsersFolder.h"

#include <memory>

namespace keo {

bool OkUsersSelect(UsersFolder& users, const QString& selection)
{
    Procedure proc(users.errors(), "GestGroupes", "OkUsersSelect");
    const QStringList names = namesOfSelection(selection);
    bool failed = false;
    for (const QString& name : names) {
        // Each member is a temporary User with its path in the users folder, destroyed at the end
        // of its turn.
        User member(users);
        member.Name = name;
        member.setSavePath(users.path() + u'/' + name);
        // Both are checked so that each shows its own message.
        const bool traceOk = member.TraceCompatible();
        const bool histoOk = member.HistoCompatible();
        // A failure does not stop the loop: every member is checked.
        failed = failed || !traceOk || !histoOk;
    }
    // The file check is reported before the count checks, so a single member with bad files gets
    // the refusal for its files, not for the count.
    if (failed) {
        users.dialogs().warning(QStringLiteral("La création de ce groupe est donc refusée."));
        return false;
    }
    if (names.isEmpty()) {
        users.dialogs().warning(
            QStringLiteral("Création impossible car vous n'avez pas sélectionné") + kCrLf +
            QStringLiteral("les utilisateurs qui font partie de ce groupe. "));
        return false;
    }
    // E.g. one name is refused here; two names pass.
    if (names.size() == 1) {
        users.dialogs().warning(QStringLiteral("Un groupe doit contenir au moins 2 inscrits.") +
                                kCrLf + QStringLiteral("Création refusée."));
        return false;
    }
    return true;
}

GroupRegistration RegisterGroup(UsersFolder& users, Groupes& groups, const QString& name,
                                const QString& allUsers, const QString& selection,
                                const QString& comment)
{
    Procedure proc(users.errors(), "GestGroupes", "cmdInscrire_Click", {name});
    // The name box can be edited after the name was validated: it is validated again.
    const QString valid = ReturnValideNameUser(users, name);
    if (valid.isEmpty())
        return GroupRegistration::NameRefused;
    // E.g. the name "Classe" clashes with a registered "classe".
    for (const QString& registered : namesOfSelection(allUsers)) {
        if (registered.compare(valid, Qt::CaseInsensitive) == 0) {
            users.dialogs().warning(QStringLiteral(
                "Création impossible : nom de groupe identique à celui d'un utilisateur"));
            return GroupRegistration::NameRefused;
        }
    }
    if (!OkUsersSelect(users, selection))
        return GroupRegistration::SelectionRefusee;
    return groups.Add(users, valid, selection, comment) ? GroupRegistration::Inscrit
                                                        : GroupRegistration::Echec;
}

bool DeleteGroup(UsersFolder& users, Groupes& groups, int position)
{
    Procedure proc(users.errors(), "GestGroupes", "cmdSupprimer_Click",
                   {QString::number(position)});
    // With a position outside 1..Count, the name is empty; the confirmation box is still shown,
    // and either answer then returns false.
    const bool selected = position >= 1 && position <= groups.Count();
    const QString name = selected ? groups.Item(position).GroupName : QString();
    // The session is checked only for a name lying directly in the users folder.
    if (selected && adminops::isInUsersFolder(users, name) &&
        adminops::refuseOpenSession(users, name, QStringLiteral("Suppression d'un groupe")))
        return false;
    const DialogAnswer answer =
        users.dialogs().message({QStringLiteral("Suppression d'un groupe"),
                                 QStringLiteral("Toutes les données du groupe ") + name + kCrLf +
                                     QStringLiteral(" vont être supprimées.") + kCrLf + kCrLf +
                                     QStringLiteral("Vous confirmez cette suppression ?"),
                                 DialogIcon::None, DialogButtons::YesNo, DialogAnswer::No});
    if (answer != DialogAnswer::Yes || !selected)
        return false;
    // The lists change before any file goes: lists that cannot be changed leave the group
    // registered with its folder whole.
    const Groupe group = groups.Item(position);
    bool unlisted = false;
    // A step that failed or a Groupes.txt that could not be changed stops here, with the group's
    // folder whole.
    if (!proc.step(1, [&] { unlisted = adminops::unregister(users, name, groups, position); }) ||
        !unlisted)
        return false;
    // Files go only after both Groupes.txt and Users.txt dropped the group.
    group.DeleteFiles(users);
    return true;
}

} // namespace keo
