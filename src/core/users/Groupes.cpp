/*
 * Reads and writes Groupes.txt as a sequence of tagged blocks (group name, member list, comment)
 * and creates or deletes each group's folder. GroupLines hands out trimmed, non-blank lines.
 * Groupe::ReadGroupBody turns them into a group. Groupes::ReadGroups restarts at the next
 * "<Groupe>" line after a malformed block and counts the pieces it passed over, so that
 * WriteGroups keeps a copy of the file before a rewrite drops them. Add and Unlist go through
 * changeFile, which locks the file, reads it again, applies the edit and rewrites it, and only
 * then replaces the collection in memory.
 */
#include "Groupes.h"

#include "core/base/AtomicFile.h"
#include "core/base/BackupNames.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/KeoError.h"
#include "core/base/SharedFileLock.h"
#include "core/base/TextFile.h"
#include "core/base/Windows1252.h"
#include "core/notes/NotesFiles.h"
#include "core/users/User.h"
#include "core/users/Users.h"
#include "core/users/UsersFolder.h"
#include "core/users/UsersFolderFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <optional>

namespace keo {
namespace {

// The markers are compared with trimmed lines, so they match whatever spaces surround them in the
// file.
const QString kGroupe = QStringLiteral("<Groupe>");
const QString kGroupeEnd = QStringLiteral("</Groupe>");
const QString kNom = QStringLiteral("<Nom>");
const QString kNomEnd = QStringLiteral("</Nom>");
const QString kListe = QStringLiteral("<Liste>");
const QString kListeEnd = QStringLiteral("</Liste>");
const QString kCommentaire = QStringLiteral("<Commentaire>");
const QString kCommentaireEnd = QStringLiteral("</Commentaire>");

// The error number goes to the users-folder failure report, together with the title, heading and
// message of this file.
void reportReadFailure(UsersFolder& users, int number)
{
    reportUsersFolderReadFailure(
        users.dialogs(), number,
        {QStringLiteral("Lecture du fichier des groupes"),
         QStringLiteral("Erreur lors de la lecture du fichier des groupes"),
         QStringLiteral("Groupes - Erreur : %1") + kCrLf +
             QStringLiteral("Problème rencontré lors de la lecture du fichier des utilisateurs "
                            "Groupes.txt.")});
}

// Removes a folder with all its content, read-only folders included. Symbolic links are
// removed, never followed: what they point to stays.
void removeFolderForced(const QString& path)
{
    // A linked group folder loses only its link; the target is left as it is.
    if (QFileInfo(path).isSymLink()) {
        QFile::remove(path);
        return;
    }
    // Owner read, write and search rights are added to the top folder and every real subfolder so
    // that removeRecursively can list and delete their entries. Links met below are skipped, so
    // the rights of their targets stay unchanged.
    constexpr auto kOpen = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    QFile::setPermissions(path, QFile::permissions(path) | kOpen);
    QDirIterator it(path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString dir = it.next();
        if (!it.fileInfo().isSymLink())
            QFile::setPermissions(dir, QFile::permissions(dir) | kOpen);
    }
    // errno is cleared so a stale value is not reported; when the removal fails without setting
    // it, EACCES stands in.
    errno = 0;
    if (!QDir(path).removeRecursively())
        throw KeoError::fromErrno(errno ? errno : EACCES, path);
}

} // namespace

GroupLines::GroupLines(const QString& text) : m_lines(textfile::splitLines(text)) {}

// m_pos ends just past the line returned. After a false result it sits at the end of the text.
// Example: lines "", "  <Nom> " give "<Nom>" and leave m_pos at 2.
bool GroupLines::next(QString& line)
{
    while (m_pos < m_lines.size()) {
        line = m_lines.at(m_pos++).trimmed();
        if (!line.isEmpty())
            return true;
    }
    return false;
}

// Looks ahead from m_pos without moving it.
bool GroupLines::nextIs(const QString& marker) const
{
    for (qsizetype at = m_pos; at < m_lines.size(); ++at) {
        const QString line = m_lines.at(at).trimmed();
        if (!line.isEmpty())
            return line == marker;
    }
    return false;
}

// Example: "Ann\r\nBob\r\n" splits into "Ann", "Bob", "". The last piece is dropped, and the empty
// names left by doubled CR LF are removed. An empty selection splits into one empty piece and
// gives no names.
QStringList namesOfSelection(const QString& selection)
{
    QStringList names = selection.split(kCrLf);
    names.removeLast(); // what follows the last CR LF
    names.removeAll(QString());
    return names;
}

// Any name that passes, once appended after '/', names an entry directly inside the folder.
bool isBareName(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(u'/') && !name.contains(u'\\');
}

void Groupe::SetUsersNames(const QString& list)
{
    members = namesOfSelection(list);
}

QString Groupe::GetUsersNames() const
{
    return members.join(u' ');
}

QString Groupe::WriteGroup() const
{
    // One marker or value per line; the members go one per line between <Liste> and </Liste>.
    QStringList lines{kGroupe, kNom, GroupName, kNomEnd, kListe};
    lines += members;
    lines << kListeEnd << kCommentaire;
    // One line per comment line, each ended by CR LF whatever ended it in the text.
    const QStringList comment = textfile::splitLines(GroupComment);
    // An empty comment is written as one blank line. Reading skips that line, so the comment reads
    // back empty.
    lines += comment.isEmpty() ? QStringList{QString()} : comment;
    lines << kCommentaireEnd << kGroupeEnd;
    return textfile::joinLines(lines);
}

bool Groupe::ReadGroup(GroupLines& lines)
{
    QString line;
    // Lines before the first "<Groupe>" line are passed over.
    do {
        if (!lines.next(line))
            return false;
    } while (line != kGroupe);
    return ReadGroupBody(lines);
}

bool Groupe::ReadGroupBody(GroupLines& lines)
{
    QString line;
    // Takes the next non-blank line and checks that it is exactly the marker.
    const auto expect = [&](const QString& marker) { return lines.next(line) && line == marker; };
    // A "<Groupe>" in place of the name means the block was cut short. Failing here leaves that
    // line to start the next block.
    if (!expect(kNom) || !lines.next(line) || line == kGroupe)
        return false;
    const QString name = line;
    if (!expect(kNomEnd) || !expect(kListe))
        return false;
    QStringList names;
    // Member lines run up to </Liste>. A "<Groupe>" line among them fails the block, so that
    // ReadGroups can restart there.
    for (;;) {
        if (!lines.next(line) || line == kGroupe)
            return false;
        if (line == kListeEnd)
            break;
        names << line;
    }
    if (!expect(kCommentaire))
        return false;
    QStringList comment;
    for (;;) {
        if (!lines.next(line))
            return false;
        if (line == kCommentaireEnd)
            break;
        // A comment may say "<Groupe>"; the start of the next block is that line and "<Nom>".
        if (line == kGroupe && lines.nextIs(kNom))
            return false;
        comment << line;
    }
    // Lines between </Commentaire> and </Groupe> are passed over, but a "<Groupe>" line among them
    // fails the block.
    do {
        if (!lines.next(line) || line == kGroupe)
            return false;
    } while (line != kGroupeEnd);

    // The fields change only once the whole block has been read, so a failed read leaves the group
    // as it was.
    GroupName = name;
    members = names;
    // GroupLines trimmed the comment lines and dropped the blank ones, so the comment comes back
    // without indentation or empty lines.
    GroupComment = comment.join(kCrLf);
    return true;
}

QString Groupe::folder(const UsersFolder& users) const
{
    // GroupName is appended unchecked; Add and DeleteFiles call isBareName before it reaches the
    // disk.
    return users.path() + u'/' + GroupName;
}

bool Groupe::CreateDirs(UsersFolder& users) const
{
    Procedure proc(users.errors(), "Groupe", "CreateDirs", {GroupName});
    User user(users);
    user.Name = GroupName;
    user.Create(GroupName);
    user.setSavePath(user.SavePath());
    // The registry line comes last, once the folder and its files exist.
    if (!QFileInfo(user.FileTraceName()).isFile() || !QFileInfo(user.SavePathHtml()).isDir())
        return false;
    Users registry(users);
    registry.ReadUsers();
    registry.AddUserName(GroupName);
    return true;
}

void Groupe::DeleteFiles(UsersFolder& users) const
{
    Procedure proc(users.errors(), "Groupe", "DeleteFiles", {GroupName});
    const QString path = folder(users);
    const QFileInfo info(path);
    // A dangling link reports that it does not exist, yet it is still checked and removed.
    if (!info.exists() && !info.isSymLink())
        return;
    // A name edited by hand in Groupes.txt could point anywhere.
    if (!isBareName(GroupName) || !notesfiles::liesDirectlyIn(path, users.path())) {
        users.dialogs().warning(
            QStringLiteral("Le dossier du groupe ") + GroupName +
                QStringLiteral(" n'est pas dans le dossier des utilisateurs :") + kCrLf +
                QStringLiteral("il n'est pas supprimé."),
            QStringLiteral("Suppression d'un groupe"));
        return;
    }
    proc.step(1, [&] { removeFolderForced(path); });
}

QString Groupes::groupsPath(const UsersFolder& users)
{
    return users.path() + QStringLiteral("/Groupes.txt");
}

void Groupes::ReadGroups(UsersFolder& users)
{
    Procedure proc(users.errors(), "Groupes", "ReadGroups");
    // The state is reset first, so a failed read leaves an empty collection. m_readFailed is set
    // only for errors other than a missing file, and a missing file means no group.
    m_groups.clear();
    m_unreadBlocks = 0;
    m_readFailed = false;
    const QString path = groupsPath(users);
    QFile file(path);
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        const int number = usersFolderOpeningError(path, errno);
        m_readFailed = number != ErrorNumber::FileNotFound;
        reportReadFailure(users, number);
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_readFailed = true;
        reportReadFailure(users, KeoError::fromFile(file, errno).number());
        return;
    }
    file.close();

    // One damaged block must not hide the groups after it: the reading goes on at the next
    // "<Groupe>" line, and the pieces passed over are counted so that a rewrite keeps them.
    GroupLines lines(decodeWindows1252(bytes));
    QString line;
    bool passingOver = false;
    // Example: lines "a", "b", a valid block, then "c" give one group and two unread pieces. "b"
    // is not counted because the reading is already passing over when it comes.
    while (lines.next(line)) {
        if (line != kGroupe) {
            if (!passingOver)
                ++m_unreadBlocks;
            passingOver = true;
            continue;
        }
        // start is just past the "<Groupe>" line. After a failure the reading rewinds there, and
        // the lines of the bad block are passed over up to any "<Groupe>" line inside it, which
        // then starts the next attempt.
        const qsizetype start = lines.position();
        Groupe group;
        if (group.ReadGroupBody(lines)) {
            m_groups.push_back(std::move(group));
            passingOver = false;
            continue;
        }
        ++m_unreadBlocks;
        passingOver = true;
        lines.rewind(start);
    }
}

bool Groupes::WriteGroups(UsersFolder& users)
{
    Procedure proc(users.errors(), "Groupes", "WriteGroups");
    QString text;
    for (const Groupe& group : m_groups)
        text += group.WriteGroup();
    const QString path = groupsPath(users);
    // The backup is made only when pieces were passed over and the file is still there to copy.
    if (m_unreadBlocks > 0 && QFileInfo::exists(path)) {
        QString backup;
        const bool kept = proc.step(1, [&] {
            backup = unusedBackupPath(path + QStringLiteral("_Old"));
            errno = 0;
            if (!QFile::copy(path, backup))
                throw KeoError::fromErrno(errno ? errno : EACCES, backup);
        });
        // Without its copy, the file stays as it is.
        if (!kept)
            return false;
        users.dialogs().warning(
            QStringLiteral("Le fichier des groupes contient des lignes illisibles, qui ne seront "
                           "pas réécrites.") +
                kCrLf + QStringLiteral("Le fichier tel qu'il était est conservé sous le nom :") +
                kCrLf + backup,
            QStringLiteral("Fichier des groupes"));
    }
    if (!proc.step(2, [&] { textfile::writeWhole(path, text); }))
        return false;
    // After a successful rewrite no piece is left out any more, so a later write makes no second
    // backup.
    m_unreadBlocks = 0;
    return true;
}

bool Groupes::Add(UsersFolder& users, const QString& grpName, const QString& grpUsers,
                  const QString& grpComment)
{
    Procedure proc(users.errors(), "Groupes", "Add", {grpName});
    // The aggregate fills GroupName, then GroupComment, then members.
    Groupe group{grpName, grpComment, {}};
    group.SetUsersNames(grpUsers);
    // Callers validate the name; one that names no folder of its own never reaches the disk.
    if (!isBareName(grpName))
        return false;
    {
        // The folder is looked for and made under the registry's lock, as registration does.
        std::optional<SharedFileLock> lock;
        // The registry lock is held until the end of this block, so the existence check and
        // CreateDirs happen under it. It is released before the merged files are built and before
        // changeFile locks Groupes.txt.
        if (!proc.step(1, [&] { lock.emplace(Users(users).registryPath()); }))
            return false;
        // The folder may hold the data of a user removed from the list: it is never reused.
        const QFileInfo existing(group.folder(users));
        if (existing.exists() || existing.isSymLink()) {
            users.dialogs().okBox(QStringLiteral("Cet utilisateur ne peut-être inscrit car\t\n"
                                                 "il existe déjà un dossier de même nom !! \t\n\n"
                                                 "Supprimez ce dossier ou renommez le ou\t\n"
                                                 "inscrivez l'utilisateur sous un autre nom."));
            return false;
        }
        if (!group.CreateDirs(users))
            return false;
    }
    group.CreateHisto(users);
    group.CreateDigestAndArchives(users);
    const QString name = group.GroupName;
    // Any group of the same name on disk is removed first, so the name appears once, with the new
    // block placed last.
    changeFile(users, [&](Groupes& onDisk) {
        const int already = onDisk.positionOf(name);
        if (already > 0)
            onDisk.m_groups.erase(onDisk.m_groups.begin() + (already - 1));
        onDisk.m_groups.push_back(group);
    });
    return true;
}

bool Groupes::Unlist(UsersFolder& users, int position)
{
    Procedure proc(users.errors(), "Groupes", "Remove", {QString::number(position)});
    if (position < 1 || position > Count())
        return false;
    // The name is taken from the collection as it was read. The group of that name is erased from
    // the file wherever it now stands; when it is already gone, the file is rewritten without it
    // being found.
    const QString name = m_groups.at(static_cast<std::size_t>(position - 1)).GroupName;
    return changeFile(users, [&](Groupes& onDisk) {
        const int found = onDisk.positionOf(name);
        if (found > 0)
            onDisk.m_groups.erase(onDisk.m_groups.begin() + (found - 1));
    });
}

void Groupes::Remove(UsersFolder& users, int position)
{
    if (position < 1 || position > Count())
        return;
    // The group is copied before Unlist, which replaces m_groups.
    const Groupe group = m_groups.at(static_cast<std::size_t>(position - 1));
    if (Unlist(users, position))
        group.DeleteFiles(users);
}

bool Groupes::changeFile(UsersFolder& users, const std::function<void(Groupes&)>& edit)
{
    Procedure proc(users.errors(), "Groupes", "WriteGroups");
    // Read again under the lock, so that a group made or removed meanwhile elsewhere is kept.
    std::optional<SharedFileLock> lock;
    if (!proc.step(1, [&] { lock.emplace(groupsPath(users)); }))
        return false;
    // A file that could not be read is never replaced by what was made of it.
    Groupes onDisk;
    if (!proc.step(2, [&] {
            atomicfile::existsOrReappears(groupsPath(users));
            onDisk.ReadGroups(users);
            if (onDisk.m_readFailed)
                throw KeoError(ErrorNumber::PathFileAccess,
                               errorDescription(ErrorNumber::PathFileAccess) +
                                   QStringLiteral(" : ") + groupsPath(users) + kCrLf +
                                   QStringLiteral("Le fichier des groupes n'a pas pu être lu : "
                                                  "il n'est pas modifié."));
        }))
        return false;
    // The edit works on the fresh reading, not on this collection, so changes made by others since
    // the last reading are kept.
    edit(onDisk);
    // A rewrite that failed leaves the collection as the file still is.
    if (!onDisk.WriteGroups(users))
        return false;
    *this = std::move(onDisk);
    return true;
}

const Groupe& Groupes::Item(int position) const
{
    if (position < 1 || position > Count())
        throw KeoError(ErrorNumber::InvalidArgument,
                       errorDescription(ErrorNumber::InvalidArgument));
    return m_groups.at(static_cast<std::size_t>(position - 1));
}

int Groupes::positionOf(const QString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        // The first match wins when a name is listed twice.
        if (m_groups.at(static_cast<std::size_t>(i)).GroupName == name)
            return i + 1;
    }
    return 0;
}

void applyGroupMembership(User& user, const Groupes& groups)
{
    // The flags and the name list are reset first, so a user in no group ends with both false and
    // an empty name list.
    user.estunGroupe = false;
    user.estdansunGroupe = false;
    user.strGroupeName.clear();
    int position = 1;
    // idxGroupeInGroupes is set only when a group has the user's name, and the last such group
    // wins.
    for (const Groupe& group : groups) {
        if (group.GroupName == user.Name) {
            user.estunGroupe = true;
            user.idxGroupeInGroupes = position;
        }
        ++position;
    }
    for (const Groupe& group : groups) {
        if (group.members.contains(user.Name)) {
            user.estdansunGroupe = true;
            // Each name is preceded by CR LF, so two groups A and B give "\r\nA\r\nB".
            user.strGroupeName += kCrLf + group.GroupName;
        }
    }
}

} // namespace keo
