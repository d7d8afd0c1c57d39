#include "UserRegeneration.h"

#include "ArchiveBelongsToUser.h"
#include "UserArchive.h"
#include "cUnzip.h"
#include "core/base/Dialogs.h"
#include "core/base/DiskReserve.h"
#include "core/base/ErrorHandler.h"
#include "core/base/KeoError.h"
#include "core/base/TextFile.h"
#include "core/base/UrlParts.h"
#include "core/notes/NotesFiles.h"
#include "core/users/User.h"
#include "core/users/Users.h"
#include "core/users/UsersFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace keo {
namespace {

const QString kTitre = QStringLiteral("Régénération d'un utilisateur");

// The number alone would not tell the teacher what to mend: the reason is shown and logged.
QString echec(UsersFolder& users, const KeoError& error)
{
    users.errors().logReport(QStringLiteral("TeacherCtl.CommandFichierZip_Click"), error, 0);
    users.dialogs().failure(QStringLiteral("L'erreur ") + QString::number(error.number()) +
                            QStringLiteral(" s'est produite lors de la régénération.") + kCrLf +
                            error.description() + kCrLf +
                            QStringLiteral("La régénération n'est donc pas effectuée."));
    return QString();
}

// Beside the user folder, hidden, while a restore runs: the journal that tells an interrupted
// restore, and the former folder set aside until the restore is complete.
QString hiddenPrefix(const QString& name)
{
    return QStringLiteral(".") + name;
}

QString journalOf(const UsersFolder& users, const QString& name)
{
    return users.path() + u'/' + hiddenPrefix(name) + QStringLiteral(".regeneration");
}

// A free name for the former folder, or for one on its way out.
QString freeName(const UsersFolder& users, const QString& name, const QString& kind)
{
    const QString base = users.path() + u'/' + hiddenPrefix(name) + kind;
    QString candidate = base;
    for (int k = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++k)
        candidate = base + QString::number(k);
    return candidate;
}

// Whether `entry` is `base` followed by nothing or by digits.
bool isNumbered(const QString& entry, const QString& base)
{
    if (!entry.startsWith(base))
        return false;
    for (qsizetype i = base.size(); i < entry.size(); ++i) {
        if (!entry.at(i).isDigit())
            return false;
    }
    return true;
}

const QString kAncien = QStringLiteral(".ancien");
const QString kSupprime = QStringLiteral(".supprime");
const QString kStaging = QStringLiteral(".restauration-");
const QString kNouveau = QStringLiteral("nouveau");

bool confirmRestore(UsersFolder& users, const QString& name)
{
    const QString text = QStringLiteral("Attention : cet utilisateur étant inscrit,") + kCrLf +
                         QStringLiteral("toutes ses données vont être supprimées puis") + kCrLf +
                         QStringLiteral("remplacées par celle du fichier comprimé.") + kCrLf +
                         kCrLf + QStringLiteral("Voulez-vous effectuer cette régénération");
    if (users.dialogs().message({kTitre, text, DialogIcon::Warning, DialogButtons::YesNo,
                                 DialogAnswer::No}) != DialogAnswer::Yes)
        return false;
    const std::unique_ptr<User> member = CreerUtilisateurCourant(users, name);
    const User& user = *member;
    return !user.estdansunGroupe ||
           msgConfirmeSuppression(users, QStringLiteral("cette régénération"), name,
                                  user.strGroupeName);
}

// What a restore of the user left beside his folder: the former folders set aside, and the
// folders on their way out or being restored.
void listLeftovers(const QDir& listing, const QString& prefix, QStringList& anciens,
                   QStringList& restes)
{
    for (const QString& entry : listing.entryList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (isNumbered(entry, prefix + kAncien))
            anciens << entry;
        else if (isNumbered(entry, prefix + kSupprime) || entry.startsWith(prefix + kStaging))
            restes << entry;
    }
}

// `undone` is only ever set: a step run again after a failure keeps what it already undid.
void undoInterruptedRestore(const QDir& listing, const QString& folder, const QString& ancien,
                            bool nouveau, bool journalPresent, bool& undone)
{
    const QFileInfo existing(folder);
    if (!ancien.isEmpty() && listing.exists(ancien)) {
        if (existing.exists() || existing.isSymLink())
            adminops::deleteFolder(folder);
        errno = 0;
        if (!QDir().rename(listing.filePath(ancien), folder))
            throw KeoError::fromErrno(errno ? errno : EACCES, listing.filePath(ancien));
        undone = true;
    } else if (nouveau && (existing.exists() || existing.isSymLink())) {
        adminops::deleteFolder(folder);
        undone = true;
    } else if (journalPresent) {
        undone = true;
    }
}

void removeLeftovers(const QDir& listing, const QStringList& entries, const QString& journal)
{
    for (const QString& entry : entries) {
        if (listing.exists(entry))
            adminops::deleteFolder(listing.filePath(entry));
    }
    notesfiles::removeFileIfAny(journal);
}

void warnRestoreInterrupted(UsersFolder& users, const QString& name, const QString& ancien)
{
    users.dialogs().warning(QStringLiteral("La régénération de ") + name +
                                QStringLiteral(" a été interrompue avant sa fin : ") +
                                (ancien.isEmpty() ? QStringLiteral("elle a été annulée.")
                                                  : QStringLiteral("son dossier précédent a "
                                                                   "été remis en place.")),
                            kTitre);
}

// Gives `name` the spelling of the registered user it names, if any; whether he is registered.
bool findRegisteredName(const QStringList& registered, QString& name)
{
    const auto found = std::find_if(registered.begin(), registered.end(), [&](const QString& r) {
        return r.compare(name, Qt::CaseInsensitive) == 0;
    });
    if (found == registered.end())
        return false;
    name = *found;
    return true;
}

// Nothing is written for an archive that cannot be restored whole.
bool archiveFitsOnDisk(UsersFolder& users, const QString& zipPath)
{
    try {
        cUnzip check(users.errors());
        check.ZipFile = zipPath;
        const qint64 available = DiskReserve::systemFreeSpace(users.path());
        if (available >= 0)
            check.CheckSpace(available);
    } catch (const KeoError& error) {
        echec(users, error);
        return false;
    }
    return true;
}

void putFormerFolderBack(const QString& folder, const QString& deCote, const QString& journal)
{
    if (!deCote.isEmpty()) {
        try {
            adminops::deleteFolder(folder);
        } catch (const KeoError&) {
            // The rename below then fails too: the journal stays, and the next restore
            // or opening of the user undoes the rest.
        }
        if (!QDir().rename(deCote, folder))
            return;
    }
    QFile::remove(journal);
}

// Writes the journal, then sets the registered user's folder aside in `deCote` and gives him
// an empty one. The caller puts the folder back from `deCote` when this throws.
void setFormerFolderAside(UsersFolder& users, const QString& name, bool inscrit,
                          const QString& folder, const QString& journal, QString& deCote)
{
    const QFileInfo existing(folder);
    const bool existait = existing.exists() || existing.isSymLink();
    const QString place = inscrit && existait ? freeName(users, name, kAncien) : QString();
    textfile::writeWhole(journal,
                         textfile::joinLines({QFileInfo(place).fileName(),
                                              existait ? QStringLiteral("existant") : kNouveau}));
    if (!place.isEmpty()) {
        if (!QDir().rename(folder, place))
            throw KeoError(ErrorNumber::PathFileAccess,
                           errorDescription(ErrorNumber::PathFileAccess) + QStringLiteral(" : ") +
                               folder + QStringLiteral(" -> ") + place);
        // Only a folder really set aside is put back: before that, the user's own folder is
        // still in its place and must not be emptied.
        deCote = place;
        adminops::createFolder(folder);
        adminops::createFolder(folder + QStringLiteral("/html"));
    }
}

// The progress window closes however the extraction ends.
bool extractWithProgress(UsersFolder& users, const QString& zipPath, const QString& name,
                         const ArchiveProgress* progress)
{
    if (progress && progress->started)
        progress->started(name);
    bool restored = false;
    try {
        restored = RestoreUser(users, zipPath, name, progress ? progress->file : ZipFileEvent(),
                               progress ? progress->runner : ZipWorkRunner());
    } catch (...) {
        if (progress && progress->finished)
            progress->finished();
        throw;
    }
    if (progress && progress->finished)
        progress->finished();
    return restored;
}

// The restore is complete once its journal is gone; the former folder then leaves under
// another name, so that it is never taken back for the user's data.
void discardFormerFolder(Procedure& proc, UsersFolder& users, const QString& name,
                         const QString& journal, const QString& deCote)
{
    proc.step(2, [&] { notesfiles::removeFileIfAny(journal); });
    if (deCote.isEmpty())
        return;
    const QString sortant = freeName(users, name, kSupprime);
    proc.step(3, [&] {
        if (!QDir().rename(deCote, sortant))
            throw KeoError(ErrorNumber::PathFileAccess,
                           errorDescription(ErrorNumber::PathFileAccess) + QStringLiteral(" : ") +
                               deCote);
        adminops::deleteFolder(sortant);
    });
}

void announceRegeneration(UsersFolder& users, const QString& name, bool inscrit)
{
    users.dialogs().information(inscrit ? name + QStringLiteral(" a été regénéré.")
                                        : name + QStringLiteral(" a été inscrit") + kCrLf +
                                              QStringLiteral("dans la liste des utilisateurs."),
                                kTitre);
}

} // namespace

bool UndoInterruptedRestore(UsersFolder& users, const QString& name)
{
    Procedure proc(users.errors(), "TeacherCtl", "RetablirRegenerationInterrompue", {name});
    if (!adminops::isInUsersFolder(users, name))
        return false;
    const QDir listing(users.path());
    const QString prefix = hiddenPrefix(name);
    QStringList anciens;
    QStringList restes;
    listLeftovers(listing, prefix, anciens, restes);
    const QString journal = journalOf(users, name);
    const bool journalPresent = QFileInfo::exists(journal);
    if (!journalPresent && anciens.isEmpty() && restes.isEmpty())
        return false;

    // The journal names the former folder; without it (a restore of an earlier version), the
    // first one set aside holds the user's data, the later ones what was restored in part.
    QStringList journalLines;
    if (journalPresent)
        journalLines = textfile::splitLines(textfile::tryRead(journal).value_or(QString()));
    QString ancien = journalPresent ? journalLines.value(0) : anciens.value(0);
    // Only a folder of the user's own is ever taken back.
    if (!isNumbered(ancien, prefix + kAncien))
        ancien.clear();
    const bool nouveau = journalPresent && journalLines.value(1) == kNouveau;

    const QString folder = users.path() + u'/' + name;
    bool undone = false;
    const bool done = proc.step(1, [&] {
        undoInterruptedRestore(listing, folder, ancien, nouveau, journalPresent, undone);
        removeLeftovers(listing, anciens + restes, journal);
    });
    if (done && undone)
        warnRestoreInterrupted(users, name, ancien);
    return undone;
}

QString RestoreFromZipFile(UsersFolder& users, const QString& zipPath,
                           const ArchiveProgress* progress)
{
    Procedure proc(users.errors(), "TeacherCtl", "CommandFichierZip_Click", {zipPath});
    if (zipPath.isEmpty())
        return QString();

    // The user is named after the file, up to its last dot.
    const PartiesURL parts = parseURL(QDir::cleanPath(QFileInfo(zipPath).absoluteFilePath()));
    QString name = parts.Fichier;
    if (!ArchiveBelongsToUser(users, zipPath, name))
        return QString();
    if (!adminops::isInUsersFolder(users, name))
        return echec(users, KeoError(ErrorNumber::InvalidArgument,
                                     errorDescription(ErrorNumber::InvalidArgument) +
                                         QStringLiteral(" : ") + name));
    if (adminops::refuseOpenSession(users, name, kTitre))
        return QString();

    Users registry(users);
    // His folder is the one of his registered name.
    const bool inscrit = findRegisteredName(registry.ReadUsers(), name);
    UndoInterruptedRestore(users, name);

    if (!archiveFitsOnDisk(users, zipPath))
        return QString();
    if (inscrit && !confirmRestore(users, name))
        return QString();

    const QString folder = users.path() + u'/' + name;
    const QString journal = journalOf(users, name);
    // The former folder is set aside, not deleted, until the archive is restored: a refused
    // archive or a failed extraction gives it back as it was, and so does the next restore or
    // opening of the user after an interruption, told by the journal.
    QString deCote;
    try {
        setFormerFolderAside(users, name, inscrit, folder, journal, deCote);
        if (!extractWithProgress(users, zipPath, name, progress)) {
            putFormerFolderBack(folder, deCote, journal);
            return QString();
        }
        adminops::createFolder(folder + QStringLiteral("/html"));
    } catch (const KeoError& error) {
        putFormerFolderBack(folder, deCote, journal);
        return echec(users, error);
    }
    discardFormerFolder(proc, users, name, journal, deCote);

    // The registry line comes last, once the folder holds the user's files.
    if (!inscrit)
        registry.AddUserName(name);
    announceRegeneration(users, name, inscrit);
    return name;
}

} // namespace keo
