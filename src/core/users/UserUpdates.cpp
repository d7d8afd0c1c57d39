/*
 * Updates the users picked in a CR LF separated selection. The names are parsed first, and the
 * teacher confirms the whole selection once. The names are then walked under a progress window,
 * and each user is either skipped, has his trace upgraded and then his history rebuilt, or has his
 * history alone rebuilt. A closing box lists the names recorded in result.traites. The caller gets
 * that list together with whether the teacher confirmed.
 */
#include "UserUpdates.h"

#include "VersionUpgrade.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/TextFile.h"
#include "core/users/Groupes.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"

namespace keo {
namespace {

// MiseAJourFichierHisto counts as having rebuilt the history only for these two outcomes, so a
// name is listed only then.
bool wasRebuilt(UpdateResult resultat)
{
    return resultat == UpdateResult::Effectuee || resultat == UpdateResult::DoneWithoutNames;
}

} // namespace

OperationResult UpdateUsers(UsersFolder& users, UpdateMode mode, const QString& selection)
{
    Procedure proc(users.errors(), "TeacherCtl", "CommandMaj_Click");
    OperationResult result;
    const QStringList names = namesOfSelection(selection);
    // With nothing selected, the result keeps confirmee false and an empty list, and no
    // confirmation is asked.
    if (names.isEmpty()) {
        users.dialogs().information(QStringLiteral("Action impossible car ...") + kCrLf +
                                        QStringLiteral("aucun utilisateur n'est sélectionné."),
                                    QStringLiteral("Suppression(s) d'utilisateur(s)"));
        return result;
    }
    // The default answer is No, so any answer other than Yes returns with confirmee still false.
    if (users.dialogs().message({QString(), QStringLiteral("Mise à jour de : ") + kCrLf + selection,
                                 DialogIcon::None, DialogButtons::YesNo, DialogAnswer::No}) !=
        DialogAnswer::Yes)
        return result;
    result.confirmee = true;

    const QString titre = QStringLiteral("Mises(s) à jour d'utilisateur(s)");
    // A year of traces takes a few seconds to rebuild: the teacher sees whose turn it is.
    {
        // The block ends WorkShown's lifetime before the closing box is shown.
        WorkShown work(users.dialogs(), titre);
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString& name = names.at(i);
            // The step is given as its index out of the total: the third of five names shows step
            // 2 of 5.
            work.step(QStringLiteral("Mise à jour de : ") + name, static_cast<int>(i),
                      static_cast<int>(names.size()));
            // The update moves files about in the user folder: never outside the users folder.
            if (!adminops::isInUsersFolder(users, name)) {
                adminops::refuseName(users, name, titre);
                continue;
            }
            if (adminops::refuseOpenSession(users, name, titre))
                continue;
            // A User is built for each name that passed the checks above, and it is freed at the
            // end of that pass of the loop.
            const std::unique_ptr<User> member = CreerUtilisateurCourant(users, name);
            User& user = *member;
            if (user.estdansunGroupe &&
                !msgConfirmeSuppression(users, QStringLiteral("cette mise à jour"), name,
                                        user.strGroupeName))
                continue;
            // A name is listed only when its files were rewritten.
            if (mode == UpdateMode::TraceAndHistoryFiles) {
                // Here the history is rebuilt only after MajTraces reports the trace rewritten,
                // and its outcome does not affect the listing.
                if (MajTraces(users, user)) {
                    result.traites << name;
                    MiseAJourFichierHisto(users, user);
                }
                continue;
            }
            // Both are checked so that each shows its own message.
            const bool histoOk = user.HistoCompatible();
            const bool traceOk = user.TraceCompatible();
            // The && short-circuits, so the history is rebuilt only when both checks passed.
            if (histoOk && traceOk && wasRebuilt(MiseAJourFichierHisto(users, user)))
                result.traites << name;
        }
    }

    // This text stays when no name was listed, including when every name was skipped.
    QString text = QStringLiteral("Aucune mise à jour effectuée.");
    if (!result.traites.isEmpty()) {
        text = QStringLiteral("Mise(s) à jour effectuée(s) pour :");
        for (const QString& name : result.traites)
            text += kCrLf + name;
    }
    users.dialogs().information(text, titre);
    return result;
}

} // namespace keo
