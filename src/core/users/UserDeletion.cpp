/*
 * Deletes the users named in a selection in one of three ways: the registry name only, the name
 * with the whole folder, or only the pages kept locally. DelUser asks for confirmation through
 * msgDelete and reads the registry first. Then, for each name, it checks the users folder and any
 * open session and asks the group confirmations; it takes the name off the lists before touching
 * any file, then deletes the folder or hands it to DelHTML. A KeoError from any step ends the loop
 * and is reported, and finishOperation closes with the names gathered in result.traites.
 */
#include "UserDeletion.h"

#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/KeoError.h"
#include "core/base/TextFile.h"
#include "core/history/Analyse_URL.h"
#include "core/users/Groupes.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>

namespace keo {
namespace {

const QString kTitre = QStringLiteral("Suppression(s) d'utilisateur(s)");

// Copies a file over an existing one.
void copyReplacing(const QString& from, const QString& to)
{
    // QFile::copy does not overwrite an existing target, so the target goes first; when the failed
    // removal leaves errno at zero, EACCES is reported instead.
    if (QFileInfo::exists(to) && !QFile::remove(to))
        throw KeoError::fromErrno(errno ? errno : EACCES, to);
    QFile source(from);
    // Cleared so that the number given to fromFile comes from this copy and not from an earlier
    // call.
    errno = 0;
    if (!source.copy(to))
        throw KeoError::fromFile(source, errno);
}

// A group is confirmed with a Yes/No box defaulting to No, and a member of a group through
// msgConfirmeSuppression; any other user is accepted without a question.
bool confirmDeletion(UsersFolder& users, const User& user)
{
    if (user.estunGroupe) {
        return users.dialogs().message({QStringLiteral("Suppression d'un groupe"),
                                        user.Name + QStringLiteral(" est un groupe.") + kCrLf +
                                            QStringLiteral("Vous confirmez sa suppression ?"),
                                        DialogIcon::None, DialogButtons::YesNo,
                                        DialogAnswer::No}) == DialogAnswer::Yes;
    }
    if (user.estdansunGroupe)
        return msgConfirmeSuppression(users, QStringLiteral("cette suppression"), user.Name,
                                      user.strGroupeName);
    return true;
}

} // namespace

bool msgDelete(UsersFolder& users, DeletionMode mode, const QString& selection)
{
    if (namesOfSelection(selection).isEmpty()) {
        users.dialogs().information(QStringLiteral("Aucune suppression ne sera effectuée car") +
                                        kCrLf +
                                        QStringLiteral("aucun utilisateur n'est sélectionné."),
                                    kTitre);
        return false;
    }
    QString text;
    // The selection is appended as it stands; since each name ends with CR LF, the box shows one
    // name per line.
    switch (mode) {
    case DeletionMode::ListOnly:
        text = QStringLiteral("Suppression de : ") + kCrLf + kCrLf + selection;
        break;
    case DeletionMode::ListAndData:
        text = QStringLiteral("Attention !!! La suppression du dossier est") + kCrLf +
               QStringLiteral("irréversible.") + kCrLf + kCrLf +
               QStringLiteral("Suppression du nom et du dossier de : ") + kCrLf + kCrLf + selection;
        break;
    case DeletionMode::PagesLocales:
        text = QStringLiteral("Attention !!! La suppression des pages sauvegardées") + kCrLf +
               QStringLiteral("en local est irréversible.Seuls les rapports archivés") + kCrLf +
               QStringLiteral("seront conservés.") + kCrLf + kCrLf +
               QStringLiteral("Suppression du nom et des pages sauvegardées") + kCrLf +
               QStringLiteral("en local  de : ") + kCrLf + kCrLf + selection;
        break;
    }
    // No is the default answer, so pressing Enter cancels the deletion.
    return users.dialogs().message({QString(), text, DialogIcon::Warning, DialogButtons::YesNo,
                                    DialogAnswer::No}) == DialogAnswer::Yes;
}

void DelHTML(UsersFolder& users, const QString& folder, const QString& name)
{
    Procedure proc(users.errors(), "TeacherCtl", "DelHTML", {folder, name});
    const QString archives = folder + QStringLiteral("/archives");
    adminops::createFolder(archives);
    const QString stamp = archives + u'/' + users.engines().StringDateTimeNow(users.clock());
    adminops::createFolder(stamp);
    // Only the suffixes that exist as regular files are copied; a missing history file is skipped,
    // not an error.
    for (const QString& suffix : {QStringLiteral(".csv"), QStringLiteral("_Histo.csv"),
                                  QStringLiteral("_Histo_S.txt"), QStringLiteral("_Histo_M.txt")}) {
        const QString file = folder + u'/' + name + suffix;
        if (QFileInfo(file).isFile())
            copyReplacing(file, stamp + u'/' + name + suffix);
    }

    const QString html = folder + QStringLiteral("/html");
    const QFileInfo htmlInfo(html);
    // A dangling symbolic link reports exists() as false, so isSymLink catches it and the html
    // entry is still replaced by an empty folder.
    if (htmlInfo.exists() || htmlInfo.isSymLink()) {
        adminops::deleteFolder(html);
        adminops::createFolder(html);
    }

    // A User carrying only the name is enough to write his trace and history files again in the
    // folder just emptied.
    User user(users);
    user.Name = name;
    user.CreateFilesTraceAndHisto(name);
}

OperationResult DelUser(UsersFolder& users, DeletionMode mode, const QString& selection)
{
    Procedure proc(users.errors(), "TeacherCtl", "DelUser");
    OperationResult result;
    if (!msgDelete(users, mode, selection))
        return result;
    // Set once the box is answered Yes, even when later checks end up deleting nothing.
    result.confirmee = true;

    // A registry that cannot be read is not rewritten: nothing is deleted.
    if (!adminops::readRegistryOrReport(users, QStringLiteral("DelUser"))) {
        result.interrompue = true;
        return result;
    }

    try {
        for (const QString& name : namesOfSelection(selection)) {
            // Names that only leave the registry touch no folder.
            if (mode != DeletionMode::ListOnly && !adminops::isInUsersFolder(users, name)) {
                adminops::refuseName(users, name, kTitre);
                continue;
            }
            // Even the name alone: the running KEO goes on writing in his folder.
            if (adminops::isInUsersFolder(users, name) &&
                adminops::refuseOpenSession(users, name, kTitre))
                continue;
            // The User built here supplies the group flags that confirmDeletion and the
            // unregistering below rely on.
            const std::unique_ptr<User> member = CreerUtilisateurCourant(users, name);
            const User& user = *member;
            if (!confirmDeletion(users, user))
                continue;
            // The name leaves the lists before any file goes: lists that cannot be changed
            // leave him registered with his folder whole. A group leaves them whatever the
            // mode, and its folder with it.
            if (mode != DeletionMode::PagesLocales || user.estunGroupe) {
                // Index 0 means no group. The Groupe is copied before unregister changes
                // users.Groups, so its files can still be deleted once the lists have dropped it.
                const int group = user.estunGroupe ? user.idxGroupeInGroupes : 0;
                const std::optional<Groupe> unlisted =
                    group > 0 ? std::optional<Groupe>(users.Groups.Item(group)) : std::nullopt;
                // When the lists cannot be changed, the loop stops: this name and the ones after
                // it keep their registration and their folders.
                if (!adminops::unregister(users, name, users.Groups, group)) {
                    result.interrompue = true;
                    break;
                }
                // Group files are deleted only after the group has left the lists, and only for a
                // group.
                if (unlisted) {
                    unlisted->DeleteFiles(users);
                    result.groupsChanged = true;
                }
            }
            const QString folder = users.path() + u'/' + name;
            const QFileInfo folderInfo(folder);
            // A dangling link counts as present, so ListAndData removes it as well.
            const bool present = folderInfo.exists() || folderInfo.isSymLink();
            // ListOnly takes neither branch and leaves the folder as it is.
            if (mode == DeletionMode::ListAndData && present)
                adminops::deleteFolder(folder);
            // A group's folder has gone with the group: nothing is left to empty.
            else if (mode == DeletionMode::PagesLocales && folderInfo.isDir())
                DelHTML(users, folder, name);
            // Reached for every name that got this far, including a PagesLocales name whose folder
            // is not a directory and was left untouched.
            result.traites << name;
        }
    } catch (const KeoError& error) {
        adminops::reportFailure(users, QStringLiteral("DelUser"), error.number());
        result.interrompue = true;
    }

    adminops::finishOperation(users, result, QStringLiteral("Aucune suppression effectuée."),
                              QStringLiteral("Suppression(s) effectuée(s) pour :"), kTitre);
    return result;
}

} // namespace keo
