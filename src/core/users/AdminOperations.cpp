/*
 * Helpers shared by the administration operations on users: the operation's own User with its
 * group flags, confirmation and failure boxes, reading and rewriting the Users.txt registry,
 * checks on names and open sessions, and deleting or creating folders. Registry changes go through
 * Users::change, with unregister holding a SharedFileLock on the registry path. Failures are
 * thrown as KeoError; readRegistryOrReport turns one into a box and an empty result.
 */
#include "AdminOperations.h"

#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/KeoError.h"
#include "core/base/SessionLock.h"
#include "core/base/SharedFileLock.h"
#include "core/base/TextFile.h"
#include "core/notes/NotesFiles.h"
#include "core/users/Groupes.h"
#include "core/users/User.h"
#include "core/users/Users.h"
#include "core/users/UsersFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <memory>

namespace keo {

std::unique_ptr<User> CreerUtilisateurCourant(UsersFolder& users, const QString& name)
{
    Procedure proc(users.errors(), "TeacherCtl", "CreerUtilisateurCourant", {name});
    auto user = std::make_unique<User>(users);
    user->Name = name;
    user->setSavePath(users.path() + u'/' + name);
    applyGroupMembership(*user, users.Groups);
    // A group keeps its group flag but is never counted as a member of another group, so its
    // membership flag and group name are cleared.
    if (user->estunGroupe) {
        user->estdansunGroupe = false;
        user->strGroupeName.clear();
    }
    return user;
}

bool msgConfirmeSuppression(UsersFolder& users, const QString& action, const QString& name,
                            const QString& groupNames)
{
    // The name and the group names sit on lines joined by CR LF; groupNames already puts CR LF
    // before each group name.
    const QString text = QStringLiteral("Un utilisateur nommé ...\t") + name + kCrLf +
                         QStringLiteral("est un élément du (des) groupe(s) :\t") + groupNames +
                         kCrLf + kCrLf + QStringLiteral("Vous confirmez ") + action +
                         QStringLiteral(" ?");
    // No is the default button and only Yes gives true; any other answer refuses.
    return users.dialogs().message({QString(), text, DialogIcon::Warning, DialogButtons::YesNo,
                                    DialogAnswer::No}) == DialogAnswer::Yes;
}

namespace adminops {

QString readRegistry(UsersFolder& users)
{
    const QString path = users.path() + QStringLiteral("/Users.txt");
    // A missing registry is thrown as a KeoError with ENOENT before any read is tried.
    if (!QFileInfo::exists(path))
        throw KeoError::fromErrno(ENOENT, path);
    return textfile::joinLines(Users::readForRewrite(path));
}

void removeFromRegistry(UsersFolder& users, const QStringList& names)
{
    // removeIf drops each registry line equal to any of the names, ignoring case, so removing "a"
    // also drops a line "A".
    Users::change(users.path() + QStringLiteral("/Users.txt"), [&](QStringList& registered) {
        registered.removeIf(
            [&](const QString& line) { return names.contains(line, Qt::CaseInsensitive); });
    });
}

bool unregister(UsersFolder& users, const QString& name, Groupes& groups, int groupPosition)
{
    // The lock lives until the function returns, covering both Groupes.txt and Users.txt; when
    // Unlist fails, Users.txt is left untouched.
    const SharedFileLock registryLock(Users(users).registryPath());
    // A position of 0 or less means no group: only the registry line goes.
    if (groupPosition > 0 && !groups.Unlist(users, groupPosition))
        return false;
    removeFromRegistry(users, {name});
    return true;
}

bool isInUsersFolder(UsersFolder& users, const QString& name)
{
    // A line end in a name would also break the registry apart.
    for (const QChar c : name) {
        // Control characters are refused first, e.g. a name holding CR LF; then the name must be
        // bare and its path must lie directly in the users folder.
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return isBareName(name) && notesfiles::liesDirectlyIn(users.path() + u'/' + name, users.path());
}

void refuseName(UsersFolder& users, const QString& name, const QString& title)
{
    users.dialogs().warning(QStringLiteral("Le nom ") + name +
                                QStringLiteral(" ne désigne pas un dossier du dossier des "
                                               "utilisateurs :") +
                                kCrLf + QStringLiteral("il n'est pas traité."),
                            title);
}

bool refuseOpenSession(UsersFolder& users, const QString& name, const QString& title)
{
    // Nothing means no session is open; an empty holder means one is open but unnamed, so the box
    // speaks of another machine or another KEO.
    const std::optional<QString> holder = sessionHolder(users.path() + u'/' + name);
    if (!holder)
        return false;
    users.dialogs().warning(
        QStringLiteral("La session de ") + name + QStringLiteral(" est ouverte") +
            (holder->isEmpty() ? QStringLiteral(" sur un autre poste ou dans un autre KEO")
                               : QStringLiteral(" par ") + *holder) +
            u'.' + kCrLf +
            QStringLiteral("Ses fichiers ne peuvent pas être modifiés tant qu'elle dure : rien "
                           "n'a été fait pour ") +
            name + u'.',
        title);
    return true;
}

void deleteFolder(const QString& path)
{
    const QFileInfo info(path);
    // The link is tested first so that a link to a folder is removed itself and its target is
    // never entered; a plain file in the folder's place is removed the same way.
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
        // errno may be 0 after a failed remove: EACCES is used then, so the error number is never
        // 0.
        if (!QFile::remove(path))
            throw KeoError::fromErrno(errno ? errno : EACCES, path);
        return;
    }
    // Entries are removed by their names as the system gives them, valid UTF-8 or not.
    std::error_code error;
    // The error_code form does not throw; a failure becomes a KeoError with the system's error
    // value.
    std::filesystem::remove_all(QFile::encodeName(path).constData(), error);
    if (error)
        throw KeoError::fromErrno(error.value(), path);
}

void createFolder(const QString& path)
{
    const QFileInfo info(path);
    // An existing folder is accepted as is, so calling again succeeds.
    if (info.isDir())
        return;
    // Only one level is made: a missing parent is refused with PathNotFound.
    if (!QFileInfo(info.path()).isDir())
        throw KeoError(ErrorNumber::PathNotFound,
                       errorDescription(ErrorNumber::PathNotFound) + QStringLiteral(" : ") + path);
    // errno is cleared so a stale value is not reported; EACCES stands in when mkdir sets none.
    errno = 0;
    if (!QDir().mkdir(path))
        throw KeoError::fromErrno(errno ? errno : EACCES, path);
}

void reportFailure(UsersFolder& users, const QString& procedure, int number)
{
    users.dialogs().failure(QStringLiteral("TeacherCtl (") + procedure + u')' + kCrLf +
                                QStringLiteral("Erreur : ") + QString::number(number),
                            QString(), DialogIcon::Warning);
}

void reportRegistryFailure(UsersFolder& users, const QString& procedure, int number)
{
    users.dialogs().failure(QStringLiteral("TeacherCtl (") + procedure +
                            QStringLiteral(") - Erreur : ") + QString::number(number) + kCrLf +
                            QStringLiteral("Problème rencontré sur le fichier des utilisateurs "
                                           "Users.txt."));
}

std::optional<QString> readRegistryOrReport(UsersFolder& users, const QString& procedure)
{
    try {
        return readRegistry(users);
    } catch (const KeoError& error) {
        reportRegistryFailure(users, procedure, error.number());
        return std::nullopt;
    }
}

void finishOperation(UsersFolder& users, const OperationResult& result, const QString& aucun,
                     const QString& effectues, const QString& titre)
{
    // The failure box has already been shown, so no closing box follows.
    if (result.interrompue)
        return;

    QString text = aucun;
    // E.g. traites {"a", "b"} gives effectues, then CR LF a, then CR LF b; an empty list gives
    // aucun alone.
    if (!result.traites.isEmpty()) {
        text = effectues;
        for (const QString& name : result.traites)
            text += kCrLf + name;
    }
    users.dialogs().information(text, titre);
}

} // namespace adminops
} // namespace keo
