#include "AdminOperations.h"

#include "core/base/Dialogs.h"
#include "core/base/KeoError.h"
#include "core/base/TextFile.h"
#include "core/notes/NotesFiles.h"
#include "core/shell/AppState.h"
#include "core/users/Groupes.h"
#include "core/users/User.h"
#include "core/users/Users.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <filesystem>
#include <memory>

namespace keo {

void CreerUtilisateurCourant(AppState& app, const QString& name)
{
    Procedure proc(app.errors(), "TeacherCtl", "CreerUtilisateurCourant", {name});
    auto user = std::make_unique<User>(app);
    user->Name = name;
    user->setSavePath(app.settings.UsersFolder + u'/' + name);
    applyGroupMembership(*user, app.Groups);
    if (user->estunGroupe) {
        user->estdansunGroupe = false;
        user->strGroupeName.clear();
    }
    app.CurrentUser = std::move(user);
}

bool msgConfirmeSuppression(AppState& app, const QString& action, const QString& name,
                            const QString& groupNames)
{
    const QString text = QStringLiteral("Un utilisateur nommé ...\t") + name + kCrLf +
                         QStringLiteral("est un élément du (des) groupe(s) :\t") + groupNames +
                         kCrLf + kCrLf + QStringLiteral("Vous confirmez ") + action +
                         QStringLiteral(" ?");
    return app.dialogs().message({QString(), text, DialogIcon::Warning, DialogButtons::YesNo,
                                  DialogAnswer::Yes}) == DialogAnswer::Yes;
}

namespace adminops {

QString lireRegistre(AppState& app)
{
    const QString path = app.settings.UsersFolder + QStringLiteral("/Users.txt");
    if (!QFileInfo::exists(path))
        throw KeoError::fromErrno(ENOENT, path);
    return textfile::joinLines(Users::readForRewrite(path));
}

void retirerDuRegistre(AppState& app, const QStringList& names)
{
    Users::change(app.settings.UsersFolder + QStringLiteral("/Users.txt"),
                  [&](QStringList& registered) {
                      registered.removeIf([&](const QString& line) {
                          return names.contains(line, Qt::CaseInsensitive);
                      });
                  });
}

bool dossierDansLesUtilisateurs(AppState& app, const QString& name)
{
    // A line end in a name would also break the registry apart.
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control)
            return false;
    }
    return isBareName(name) && notesfiles::liesDirectlyIn(app.settings.UsersFolder + u'/' + name,
                                                          app.settings.UsersFolder);
}

void refuserNom(AppState& app, const QString& name, const QString& title)
{
    app.dialogs().warning(QStringLiteral("Le nom ") + name +
                              QStringLiteral(" ne désigne pas un dossier du dossier des "
                                             "utilisateurs :") +
                              kCrLf + QStringLiteral("il n'est pas traité."),
                          title);
}

void supprimerDossier(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
        if (!QFile::remove(path))
            throw KeoError::fromErrno(errno ? errno : EACCES, path);
        return;
    }
    // Entries are removed by their names as the system gives them, valid UTF-8 or not.
    std::error_code error;
    std::filesystem::remove_all(QFile::encodeName(path).constData(), error);
    if (error)
        throw KeoError::fromErrno(error.value(), path);
}

void creerDossier(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return;
    if (!QFileInfo(info.path()).isDir())
        throw KeoError(ErrorNumber::PathNotFound,
                       errorDescription(ErrorNumber::PathNotFound) + QStringLiteral(" : ") + path);
    errno = 0;
    if (!QDir().mkdir(path))
        throw KeoError::fromErrno(errno ? errno : EACCES, path);
}

void signalerEchec(AppState& app, const QString& procedure, int number)
{
    app.dialogs().failure(QStringLiteral("TeacherCtl (") + procedure + u')' + kCrLf +
                              QStringLiteral("Erreur : ") + QString::number(number),
                          QString(), DialogIcon::Warning);
}

void signalerEchecRegistre(AppState& app, const QString& procedure, int number)
{
    app.dialogs().failure(QStringLiteral("TeacherCtl (") + procedure +
                          QStringLiteral(") - Erreur : ") + QString::number(number) + kCrLf +
                          QStringLiteral("Problème rencontré sur le fichier des utilisateurs "
                                         "Users.txt."));
}

std::optional<QString> lireRegistreOuSignaler(AppState& app, const QString& procedure)
{
    try {
        return lireRegistre(app);
    } catch (const KeoError& error) {
        signalerEchecRegistre(app, procedure, error.number());
        return std::nullopt;
    }
}

void terminerOperation(AppState& app, ResultatOperation& result, const QStringList& retires,
                       const QString& procedure, const QString& aucun, const QString& effectues,
                       const QString& titre)
{
    if (!retires.isEmpty()) {
        try {
            retirerDuRegistre(app, retires);
        } catch (const KeoError& error) {
            if (!result.interrompue)
                signalerEchec(app, procedure, error.number());
            result.interrompue = true;
        }
    }
    if (result.interrompue)
        return;

    QString text = aucun;
    if (!result.traites.isEmpty()) {
        text = effectues;
        for (const QString& name : result.traites)
            text += kCrLf + name;
    }
    app.dialogs().information(text, titre);
}

} // namespace adminops
} // namespace keo
