/*
 * Archives each user of a selection in turn, optionally unregistering him and deleting his folder
 * afterwards. `ArchiveUsers` asks for confirmation and reads the registry, then hands each name to
 * `archiveUser`. For every user, `archiveUser` checks the name, asks its questions (group
 * membership, replacing an archive, files the archive leaves out) and archives through
 * `ArchiveWithProgress`. The folder is deleted only once the archive holds every file. One
 * `OperationResult` collects the archived names, whether groups changed and whether the run
 * stopped. A `KeoError` from any user ends the loop and is reported once.
 */
#include "UserArchiving.h"

#include "UserArchive.h"
#include "cZip.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/KeoError.h"
#include "core/base/TextFile.h"
#include "core/users/Groupes.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace keo {
namespace {

const QString kProcedure = QStringLiteral("CommandZip_Click");

// The window goes away however the run ends.
class ProgressEndGuard
{
public:
    explicit ProgressEndGuard(const ArchiveProgress* progress) : m_progression(progress) {}
    ~ProgressEndGuard()
    {
        // The progress may be null, and each of its callbacks may be empty; nothing is called
        // then.
        if (m_progression && m_progression->finished)
            m_progression->finished();
    }
    ProgressEndGuard(const ProgressEndGuard&) = delete;
    ProgressEndGuard& operator=(const ProgressEndGuard&) = delete;

private:
    const ArchiveProgress* m_progression;
};

// With deletion chosen, a member of groups is asked about; the others need no question.
bool confirmDeletion(UsersFolder& users, const QString& name)
{
    // The user is loaded only to read his group membership and is freed on return.
    const std::unique_ptr<User> member = CreerUtilisateurCourant(users, name);
    const User& user = *member;
    if (!user.estdansunGroupe)
        return true;
    return msgConfirmeSuppression(users,
                                  QStringLiteral("la suppression de cet utilisateur ") +
                                      QStringLiteral("après archivage"),
                                  name, user.strGroupeName);
}

// An existing archive is replaced only when the administrator agrees; it stays in place until
// the new one is complete.
bool replaceArchive(UsersFolder& users, const QString& zipPath)
{
    const QFileInfo existing(zipPath);
    // `exists()` follows links, so `isSymLink()` also catches a link whose target is missing, and
    // that link is treated as an existing archive.
    if (!existing.exists() && !existing.isSymLink())
        return true;
    const QString text = QStringLiteral("Il existe déjà un fichier de même nom :") + kCrLf +
                         zipPath + kCrLf + kCrLf + QStringLiteral("Voulez-vous le remplacer ?");
    return users.dialogs().message({QString(), text, DialogIcon::None, DialogButtons::YesNo,
                                    DialogAnswer::No}) == DialogAnswer::Yes;
}

// What the archive leaves out of the folder goes with it only when the administrator agrees.
bool confirmUnarchivedFiles(UsersFolder& users, const QString& name, const QString& folder)
{
    // Files the archive skips would be lost with the folder, hence the question; the default
    // answer keeps them.
    const QStringList leftOut = cZip::LeftOut(folder);
    if (leftOut.isEmpty())
        return true;
    const QString text = QStringLiteral("Ces fichiers du dossier de ") + name +
                         QStringLiteral(" ne seront pas archivés (fichiers cachés, liens ou "
                                        "fichiers spéciaux) :") +
                         kCrLf + leftOut.join(kCrLf) + kCrLf + kCrLf +
                         QStringLiteral("Ils seront supprimés avec le dossier. Vous confirmez "
                                        "la suppression ?");
    return users.dialogs().message({QStringLiteral("Archivage(s) d'utilisateur(s)"), text,
                                    DialogIcon::Warning, DialogButtons::YesNo, DialogAnswer::No}) ==
           DialogAnswer::Yes;
}

// A folder is deleted only when its archive holds every file it archives.
bool archiveComplete(UsersFolder& users, const QString& name, const QString& folder,
                     const QString& zipPath)
{
    // Checked after the archive is written. A warning lists what is missing, and the user stays
    // registered with his folder.
    const QStringList missing = cZip::NotArchived(folder, zipPath);
    if (missing.isEmpty())
        return true;
    users.dialogs().warning(QStringLiteral("Le dossier de ") + name +
                                QStringLiteral(" n'est pas supprimé : ces fichiers ne sont pas "
                                               "dans l'archive ") +
                                zipPath + QStringLiteral(" :") + kCrLf + missing.join(kCrLf),
                            QStringLiteral("Archivage(s) d'utilisateur(s)"));
    return false;
}

void reportNoSelection(UsersFolder& users)
{
    users.dialogs().information(QStringLiteral("Aucun archivage ne sera effectuée car") + kCrLf +
                                    QStringLiteral("aucun utilisateur n'est sélectionné."),
                                QStringLiteral("Suppression(s) d'utilisateur(s)"));
}

bool confirmArchiving(UsersFolder& users, bool avecSuppression, const QString& selection)
{
    const QString question =
        avecSuppression
            ? QStringLiteral("Attention !!! La suppression des dossiers est irréversible") + kCrLf +
                  kCrLf + QStringLiteral("Archivage de ") + kCrLf + selection + kCrLf +
                  QStringLiteral("avec suppression de l'inscription et des dossiers ?")
            : QStringLiteral("Archivage de : ") + kCrLf + selection;
    // Enter never deletes: only a plain archive, which destroys nothing, is the default.
    const DialogAnswer byDefault = avecSuppression ? DialogAnswer::No : DialogAnswer::Yes;
    // With deletion, No is the default answer.
    return users.dialogs().message({QString(), question, DialogIcon::Warning, DialogButtons::YesNo,
                                    byDefault}) == DialogAnswer::Yes;
}

// As the deletion button does: a group leaves Groupes.txt with its folder.
void deleteArchivedUser(UsersFolder& users, const QString& name, const QString& folder,
                        OperationResult& result)
{
    const std::unique_ptr<User> member = CreerUtilisateurCourant(users, name);
    const User& user = *member;
    // The name leaves the lists before any file goes: lists that cannot be changed leave him
    // registered with his folder whole.
    const int group = user.estunGroupe ? user.idxGroupeInGroupes : 0;
    if (!adminops::unregister(users, name, users.Groups, group)) {
        // Stops the loop in `ArchiveUsers`, so no later user is archived or deleted.
        result.interrompue = true;
        return;
    }
    result.groupsChanged = result.groupsChanged || group > 0;
    const QFileInfo left(folder);
    // A dangling link at the folder's place is still removed.
    if (left.exists() || left.isSymLink())
        adminops::deleteFolder(folder);
}

// Archives one user of the selection, then deletes him when asked to and his archive is
// complete.
void archiveUser(UsersFolder& users, const QString& name, bool avecSuppression,
                 const ArchiveProgress* progress, const QString& titre, OperationResult& result)
{
    if (!adminops::isInUsersFolder(users, name)) {
        adminops::refuseName(users, name, titre);
        return;
    }
    // A user whose session is open is skipped only when deletion was chosen; a plain archive goes
    // ahead.
    if (avecSuppression && adminops::refuseOpenSession(users, name, titre))
        return;
    // A No here cancels only the deletion; the user is still archived.
    bool supprimer = avecSuppression && confirmDeletion(users, name);
    const QString folder = users.path() + u'/' + name;
    if (!QFileInfo(folder).isDir()) {
        users.dialogs().okBox(QStringLiteral("Il n'y a pas de dossier à archiver pour ") + name);
        return;
    }
    const QString zipPath = UserZipFile(users, name);
    const QFileInfo existing(zipPath);
    // Taken before the question, because `replaceArchive` returns true both when no archive exists
    // and when the administrator agrees.
    const bool replace = existing.exists() || existing.isSymLink();
    if (!replaceArchive(users, zipPath))
        return;
    // Asked only while deletion is still chosen.
    supprimer = supprimer && confirmUnarchivedFiles(users, name, folder);
    // A run that made no archive (reported by the error handler) keeps the user.
    if (ArchiveWithProgress(users, name, progress, replace) != ZipResult::Done)
        return;
    // Counted as treated once archived, whether or not his folder is then deleted.
    result.traites << name;
    if (!supprimer || !archiveComplete(users, name, folder, zipPath))
        return;
    deleteArchivedUser(users, name, folder, result);
}

} // namespace

ZipResult ArchiveWithProgress(UsersFolder& users, const QString& name,
                              const ArchiveProgress* progress, bool replace)
{
    if (progress && progress->started)
        progress->started(name);
    // Declared after `started`, so `finished` follows it whether the archive returns or throws.
    ProgressEndGuard finished(progress);
    // Without progress, the archive runs with an empty event and runner.
    return ArchiveUser(users, name, progress ? progress->file : ZipFileEvent(), replace,
                       progress ? progress->runner : ZipWorkRunner());
}

OperationResult ArchiveUsers(UsersFolder& users, bool avecSuppression, const QString& selection,
                             const ArchiveProgress* progress)
{
    Procedure proc(users.errors(), "TeacherCtl", "CommandZip_Click");
    OperationResult result;
    const QStringList names = namesOfSelection(selection);
    if (names.isEmpty()) {
        reportNoSelection(users);
        return result;
    }
    if (!confirmArchiving(users, avecSuppression, selection))
        return result;
    // Set only after Yes, so a caller can tell a cancelled run from one that treated nobody.
    result.confirmee = true;

    if (!adminops::readRegistryOrReport(users, kProcedure)) {
        result.interrompue = true;
        return result;
    }
    const QString titre = QStringLiteral("Archivage(s) d'utilisateur(s)");
    try {
        for (const QString& name : names) {
            archiveUser(users, name, avecSuppression, progress, titre, result);
            if (result.interrompue)
                break;
        }
    } catch (const KeoError& error) {
        adminops::reportFailure(users, kProcedure, error.number());
        result.interrompue = true;
    }

    // Reports the run with its names, whether it completed, stopped or treated nobody.
    adminops::finishOperation(users, result, QStringLiteral("Aucune archivage effectué."),
                              QStringLiteral("Archivage(s) effectué(s) pour :"), titre);
    return result;
}

} // namespace keo
