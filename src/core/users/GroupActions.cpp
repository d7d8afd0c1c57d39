#include "GroupActions.h"

#include "core/base/Dialogs.h"
#include "core/base/TextFile.h"
#include "core/shell/AppState.h"
#include "core/users/Groupes.h"
#include "core/users/User.h"
#include "core/users/UserNames.h"
#include "core/users/Users.h"

#include <memory>

namespace keo {

bool OkUsersSelect(AppState& app, const QString& selection)
{
    Procedure proc(app.errors(), "GestGroupes", "OkUsersSelect");
    const QStringList names = namesOfSelection(selection);
    bool failed = false;
    for (const QString& name : names) {
        app.CurrentUser = std::make_unique<User>(app);
        app.CurrentUser->Name = name;
        app.CurrentUser->setSavePath(app.settings.UsersFolder + u'/' + name);
        // Both are checked so that each shows its own message.
        const bool traceOk = app.CurrentUser->TraceCompatible();
        const bool histoOk = app.CurrentUser->HistoCompatible();
        failed = failed || !traceOk || !histoOk;
        app.CurrentUser.reset();
    }
    if (failed) {
        app.dialogs().warning(QStringLiteral("La création de ce groupe est donc refusée."));
        return false;
    }
    if (names.isEmpty()) {
        app.dialogs().warning(
            QStringLiteral("Création impossible car vous n'avez pas sélectionné") + kCrLf +
            QStringLiteral("les utilisateurs qui font partie de ce groupe. "));
        return false;
    }
    if (names.size() == 1) {
        app.dialogs().warning(QStringLiteral("Un groupe doit contenir au moins 2 inscrits.") +
                              kCrLf + QStringLiteral("Création refusée."));
        return false;
    }
    return true;
}

InscriptionGroupe InscrireGroupe(AppState& app, Groupes& groups, const QString& name,
                                 const QString& allUsers, const QString& selection,
                                 const QString& comment)
{
    Procedure proc(app.errors(), "GestGroupes", "cmdInscrire_Click", {name});
    // The name box can be edited after the name was validated: it is validated again.
    const QString valid = ReturnValideNameUser(app, name);
    if (valid.isEmpty())
        return InscriptionGroupe::NomRefuse;
    for (const QString& registered : namesOfSelection(allUsers)) {
        if (registered.compare(valid, Qt::CaseInsensitive) == 0) {
            app.dialogs().warning(QStringLiteral(
                "Création impossible : nom de groupe identique à celui d'un utilisateur"));
            return InscriptionGroupe::NomRefuse;
        }
    }
    if (!OkUsersSelect(app, selection))
        return InscriptionGroupe::SelectionRefusee;
    return groups.Add(app, valid, selection, comment) ? InscriptionGroupe::Inscrit
                                                      : InscriptionGroupe::Echec;
}

bool SupprimerGroupe(AppState& app, Groupes& groups, int position)
{
    Procedure proc(app.errors(), "GestGroupes", "cmdSupprimer_Click", {QString::number(position)});
    const bool selected = position >= 1 && position <= groups.Count();
    const QString name = selected ? groups.Item(position).GroupName : QString();
    const DialogAnswer answer =
        app.dialogs().message({QStringLiteral("Suppression d'un groupe"),
                               QStringLiteral("Toutes les données du groupe ") + name + kCrLf +
                                   QStringLiteral(" vont être supprimées.") + kCrLf + kCrLf +
                                   QStringLiteral("Vous confirmez cette suppression ?"),
                               DialogIcon::None, DialogButtons::YesNo, DialogAnswer::Yes});
    if (answer != DialogAnswer::Yes || !selected)
        return false;
    groups.Remove(app, position);
    // Still in Groupes.txt (its rewrite failed, and was reported): its name stays registered.
    if (groups.positionOf(name) > 0)
        return false;
    Users registry(app);
    registry.DeleteUser(name);
    return true;
}

} // namespace keo
