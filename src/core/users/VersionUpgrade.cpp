#include "VersionUpgrade.h"

#include "core/base/BackupNames.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/KeoError.h"
#include "core/base/TextFile.h"
#include "core/base/Windows1252.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>

namespace keo {
namespace {

const QString kCurrentVersion = QStringLiteral("version 4.3");
const QString kTitreMiseAJour = QStringLiteral("Mise à jour de fichier");

// The first line of a file; throws KeoError when it cannot be read.
QString firstLine(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw KeoError(ErrorNumber::FileNotFound, path);
    QByteArray line = file.readLine(64 * 1024);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromLatin1(line);
}

// Whether a trace is one of this user's, written by an earlier version: "version ..." on its
// first line, his name on the second. An empty, damaged or foreign file is not updated.
bool isEarlierTraceOf(const QString& path, const QString& name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(64 * 1024);
    if (head.contains('\0'))
        return false;
    const QStringList lines = textfile::splitLines(decodeWindows1252(head));
    return lines.size() >= 2 && lines.at(0).startsWith(QStringLiteral("version ")) &&
           lines.at(0) != kCurrentVersion && lines.at(1) == name;
}

// Moves what matches from one folder into another; a failure, such as a name already there,
// leaves that entry where it was.
void moveEntries(const QString& from, const QString& to, QDir::Filters filters,
                 const std::function<bool(const QString&)>& matches)
{
    const QDir source(from);
    for (const QString& name : source.entryList(filters | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (matches(name) && !QFileInfo::exists(to + u'/' + name))
            QDir().rename(source.filePath(name), to + u'/' + name);
    }
}

// Whether the trace is one of this user's from an earlier version; the teacher is told when
// it is not. Throws KeoError when it cannot be read.
bool traceToUpgrade(UsersFolder& users, const User& user, const QString& trace, UpdateResult& fin)
{
    if (firstLine(trace) == kCurrentVersion) {
        users.dialogs().information(QStringLiteral(" Mise à jour inutile ...") + kCrLf + kCrLf +
                                    QStringLiteral("Le fichier des TRACES correspond déjà à "
                                                   "la version actuelle"));
        fin = UpdateResult::Inutile;
        return false;
    }
    if (!isEarlierTraceOf(trace, user.Name)) {
        users.dialogs().failure(QStringLiteral("Le fichier des TRACES n'est pas celui d'une "
                                               "version antérieure de ") +
                                    user.Name + QStringLiteral(" :") + kCrLf + trace + kCrLf +
                                    QStringLiteral("Il n'est pas mis à jour."),
                                kTitreMiseAJour, DialogIcon::Warning);
        fin = UpdateResult::Echec;
        return false;
    }
    return true;
}

// An earlier backup goes only when the teacher agrees; false when he does not.
bool removeEarlierBackup(UsersFolder& users, const QString& backup, UpdateResult& fin)
{
    if (!QFileInfo::exists(backup))
        return true;
    if (!ReponseOui(users, QStringLiteral("TRACES"))) {
        users.dialogs().information(QStringLiteral("Mise à jour non effectuée."), kTitreMiseAJour);
        fin = UpdateResult::NonEffectuee;
        return false;
    }
    if (!QFile::remove(backup))
        throw KeoError(ErrorNumber::PermissionDenied, backup);
    return true;
}

// The trace again, from its backup, under the current version's first line.
void writeUpgradedTrace(const QString& trace, const QString& backup)
{
    QStringList lines = textfile::splitLines(textfile::read(backup));
    while (lines.size() < 2)
        lines.append(QString());
    lines[0] = kCurrentVersion;
    textfile::writeWhole(trace, textfile::joinLines(lines));
}

// The copies of pages of the earlier version lie in the user folder itself.
void moveCopiesIntoHtmlFolder(const User& user)
{
    const QString folder = user.SavePath();
    const QString html = user.SavePathHtml();
    if (!QFileInfo(html).isDir() && !QDir().mkdir(html))
        throw KeoError(ErrorNumber::PathFileAccess, html);
    moveEntries(folder, html, QDir::Files, [](const QString&) { return true; });
    moveEntries(folder, html, QDir::Dirs, [](const QString& name) {
        return name.endsWith(QStringLiteral(".img"), Qt::CaseInsensitive);
    });
    moveEntries(html, folder, QDir::Files, [](const QString& name) {
        return name.contains(QStringLiteral(".csv"), Qt::CaseInsensitive) ||
               name.contains(QStringLiteral("_Histo_M.txt"), Qt::CaseInsensitive) ||
               name.contains(QStringLiteral("_Histo_S.txt"), Qt::CaseInsensitive);
    });
}

} // namespace

bool Convertir_V42_Vers_V43(UsersFolder& users, User& user)
{
    Procedure proc(users.errors(), "User", "Convertir_V42_Vers_V43");
    const bool trace =
        ModifierVersionDansFichier(users, user.FileTraceName(), user.FileTraceNameAncien());
    const bool histo =
        ModifierVersionDansFichier(users, user.FileHistoName(), user.FileHistoNameAncien());
    return trace && histo;
}

bool ModifierVersionDansFichier(UsersFolder& users, const QString& file, const QString& backup)
{
    Procedure proc(users.errors(), "User", "ModifierVersionDansFichier", {file, backup});
    // The file itself is only ever replaced whole: until then it stays as it was, and an
    // earlier backup is kept under a name of its own rather than overwritten.
    try {
        const QString text = textfile::read(file);
        keepEarlierBackup(backup);
        errno = 0;
        if (!QFile::copy(file, backup))
            throw KeoError::fromErrno(errno ? errno : EACCES, backup);
        QStringList lines = textfile::splitLines(text);
        if (!lines.isEmpty())
            lines.removeFirst();
        lines.prepend(kCurrentVersion);
        textfile::writeWhole(file, textfile::joinLines(lines));
        return true;
    } catch (const KeoError&) {
        users.dialogs().okBox(QStringLiteral("erreur dans la conversion des fichiersde la version "
                                             "4.2 vers la version 4.3"));
        return false;
    }
}

bool ReponseOui(UsersFolder& users, const QString& kind)
{
    Procedure proc(users.errors(), "User", "ReponseOui", {kind});
    const QString text = QStringLiteral("ATTENTION : Lors de la mise à jour, il y a sauvegarde") +
                         kCrLf + QStringLiteral("du fichier à convertir.") + kCrLf +
                         QStringLiteral("Or il y a déjà une sauvegarde du fichier ") + kind +
                         kCrLf + kCrLf + QStringLiteral("Voulez-vous écraser cette sauvegarde ?");
    return users.dialogs().message({kTitreMiseAJour, text, DialogIcon::Critical,
                                    DialogButtons::YesNo, DialogAnswer::No}) == DialogAnswer::Yes;
}

bool MajTraces(UsersFolder& users, User& user, UpdateResult* resultat)
{
    Procedure proc(users.errors(), "User", "MajTraces");
    UpdateResult ignore;
    UpdateResult& fin = resultat ? *resultat : ignore;
    const QString trace = user.FileTraceName();
    const QString backup = user.FileTraceNameAncien();
    bool moved = false;
    try {
        if (!traceToUpgrade(users, user, trace, fin) || !removeEarlierBackup(users, backup, fin))
            return false;

        if (!QFile::rename(trace, backup))
            throw KeoError(ErrorNumber::PathFileAccess, trace);
        moved = true;
        writeUpgradedTrace(trace, backup);
        moveCopiesIntoHtmlFolder(user);

        users.dialogs().information(QStringLiteral("Le fichier des TRACES a été mis à jour :") +
                                    kCrLf + trace);
        fin = UpdateResult::Effectuee;
        return true;
    } catch (const KeoError&) {
        users.dialogs().warning(
            QStringLiteral("Une erreur est survenue lors de la conversion du fichier") + kCrLf +
            trace);
        if (moved) {
            if (QFileInfo::exists(trace))
                QFile::remove(trace);
            QFile::rename(backup, trace);
        }
        fin = UpdateResult::Echec;
        return false;
    }
}

} // namespace keo
