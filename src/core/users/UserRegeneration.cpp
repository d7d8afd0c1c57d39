#include "UserRegeneration.h"

#include "UserArchive.h"
#include "UserArchiveOwner.h"
#include "core/base/Dialogs.h"
#include "core/base/KeoError.h"
#include "core/base/TextFile.h"
#include "core/history/UrlParts.h"
#include "core/shell/AppState.h"
#include "core/users/User.h"
#include "core/users/Users.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace keo {
namespace {

const QString kTitre = QStringLiteral("Régénération d'un utilisateur");

// The number alone would not tell the teacher what to mend: the reason is shown and logged.
QString echec(AppState& app, const KeoError& error)
{
    app.errors().logReport(QStringLiteral("TeacherCtl.CommandFichierZip_Click"), error, 0);
    app.dialogs().failure(QStringLiteral("L'erreur ") + QString::number(error.number()) +
                          QStringLiteral(" s'est produite lors de la régénération.") + kCrLf +
                          error.description() + kCrLf +
                          QStringLiteral("La régénération n'est donc pas effectuée."));
    return QString();
}

// A free name beside the user folder, where his former folder waits for the end of the
// extraction.
QString placeDeCote(const AppState& app, const QString& name)
{
    const QString base = app.settings.UsersFolder + QStringLiteral("/.") + name;
    QString candidate = base + QStringLiteral(".ancien");
    for (int k = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++k)
        candidate = base + QStringLiteral(".ancien") + QString::number(k);
    return candidate;
}

bool confirmerRegeneration(AppState& app, const QString& name)
{
    const QString text = QStringLiteral("Attention : cet utilisateur étant inscrit,") + kCrLf +
                         QStringLiteral("toutes ses données vont être supprimées puis") + kCrLf +
                         QStringLiteral("remplacées par celle du fichier comprimé.") + kCrLf +
                         kCrLf + QStringLiteral("Voulez-vous effectuer cette régénération");
    if (app.dialogs().message({kTitre, text, DialogIcon::Warning, DialogButtons::YesNo,
                               DialogAnswer::Yes}) != DialogAnswer::Yes)
        return false;
    CreerUtilisateurCourant(app, name);
    const User& user = *app.CurrentUser;
    return !user.estdansunGroupe ||
           msgConfirmeSuppression(app, QStringLiteral("cette régénération"), name,
                                  user.strGroupeName);
}

} // namespace

QString RegenererDepuisFichierZip(AppState& app, const QString& zipPath,
                                  const ProgressionArchive* progression)
{
    Procedure proc(app.errors(), "TeacherCtl", "CommandFichierZip_Click", {zipPath});
    if (zipPath.isEmpty())
        return QString();

    // The user is named after the file, up to its last dot.
    const PartiesURL parts = parseURL(QDir::cleanPath(QFileInfo(zipPath).absoluteFilePath()));
    QString name = parts.Fichier;
    if (!ArchiveDeCetUtilisateur(app, zipPath, name))
        return QString();
    if (!adminops::dossierDansLesUtilisateurs(app, name))
        return echec(app, KeoError(ErrorNumber::InvalidArgument,
                                   errorDescription(ErrorNumber::InvalidArgument) +
                                       QStringLiteral(" : ") + name));

    Users registry(app);
    const QStringList registered = registry.ReadUsers();
    const auto found = std::find_if(registered.begin(), registered.end(), [&](const QString& r) {
        return r.compare(name, Qt::CaseInsensitive) == 0;
    });
    const bool inscrit = found != registered.end();
    if (inscrit) {
        // His folder is the one of his registered name.
        name = *found;
        if (!confirmerRegeneration(app, name))
            return QString();
    }

    const QString folder = app.settings.UsersFolder + u'/' + name;
    // The former folder is set aside, not deleted, until the archive is restored: a refused
    // archive or a failed extraction gives it back as it was.
    QString deCote;
    auto remettre = [&] {
        if (deCote.isEmpty())
            return;
        QDir(folder).removeRecursively();
        QDir().rename(deCote, folder);
    };
    try {
        const QFileInfo existing(folder);
        if (inscrit && (existing.exists() || existing.isSymLink())) {
            const QString place = placeDeCote(app, name);
            if (!QDir().rename(folder, place))
                throw KeoError(ErrorNumber::PathFileAccess,
                               errorDescription(ErrorNumber::PathFileAccess) +
                                   QStringLiteral(" : ") + folder);
            deCote = place;
            adminops::creerDossier(folder);
            adminops::creerDossier(folder + QStringLiteral("/html"));
        }
        if (progression && progression->debut)
            progression->debut(name);
        bool restored = false;
        try {
            restored = RegenererUtilisateur(app, zipPath, name,
                                            progression ? progression->fichier : ZipFileEvent());
        } catch (...) {
            if (progression && progression->fin)
                progression->fin();
            throw;
        }
        if (progression && progression->fin)
            progression->fin();
        if (!restored) {
            remettre();
            return QString();
        }
        adminops::creerDossier(folder + QStringLiteral("/html"));
    } catch (const KeoError& error) {
        remettre();
        return echec(app, error);
    }
    if (!deCote.isEmpty())
        proc.step(3, [&] { adminops::supprimerDossier(deCote); });

    // The registry line comes last, once the folder holds the user's files.
    if (!inscrit)
        registry.AddUserName(name);
    app.dialogs().information(inscrit ? name + QStringLiteral(" a été regénéré.")
                                      : name + QStringLiteral(" a été inscrit") + kCrLf +
                                            QStringLiteral("dans la liste des utilisateurs."),
                              kTitre);
    return name;
}

} // namespace keo
