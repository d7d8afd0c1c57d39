/*
 * Loads and saves the user's fragments.txt in the html folder and picks the name of the next
 * fragment file. A save takes a shared lock on fragments.txt and serializes the tree. It backs up
 * into a timestamped ".frg" folder every fragment file, comment and marks or deletions list
 * modified after the previous fragments.txt. It appends one record of that backup to
 * histofrags.txt, and only then rewrites fragments.txt. BackupFolder creates its folder on the
 * first copy, so a save with nothing changed makes no folder.
 */
#include "FragmentsFile.h"

#include "FragsTreeText.h"
#include "NotesFiles.h"
#include "core/base/Clock.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/FrenchDate.h"
#include "core/base/KeoError.h"
#include "core/base/SharedFileLock.h"
#include "core/base/TextFile.h"
#include "core/base/UserFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace keo {
namespace {

const QString kFragmentsFile = QStringLiteral("fragments.txt");

bool changedSince(const QString& path, const QDateTime& reference)
{
    const QFileInfo info(path);
    // Strictly later than the reference; a missing path or a folder counts as unchanged.
    return info.isFile() && info.lastModified() > reference;
}

// The save's backup folder, made when the first file goes into it.
class BackupFolder
{
public:
    explicit BackupFolder(const QString& path) : m_path(path) {}

    void copy(const QString& from, const QString& name)
    {
        // Created once, before the first copy; later copies go into the same folder.
        if (!m_made) {
            notesfiles::makeFolder(m_path);
            m_made = true;
        }
        notesfiles::copyFileReplacing(from, m_path + name);
    }

private:
    QString m_path;
    bool m_made = false;
};

// Backs up the fragment files (and their comments) changed since `reference`; their names.
QStringList backUpChangedFragments(const QStringList& lines, const QString& html,
                                   const QDateTime& reference, BackupFolder& backup)
{
    QStringList copied;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A block is "<Fragment>", label, file name, local document, address, "</Fragment>"; the
        // file name is two lines after the marker.
        if (lines.at(i) != QStringLiteral("<Fragment>"))
            continue;
        if (i + 2 < lines.size()) {
            const QString name = lines.at(i + 2);
            const QString file = html + name;
            // The serialized name is bare, so joined to the html folder it gives the fragment's
            // path; an empty name is passed over.
            if (!name.isEmpty() && changedSince(file, reference)) {
                copied << name;
                backup.copy(file, name);
                const QString comment = file + QStringLiteral(".cmt");
                if (QFileInfo(comment).isFile())
                    backup.copy(comment, name + QStringLiteral(".cmt"));
            }
        }
        // Together with the loop's increment this moves to the "</Fragment>" line, so the four
        // content lines are never taken for a marker.
        i += 4;
    }
    return copied;
}

// Backs up the marks and deletions lists changed since `reference`; their names.
QStringList backUpChangedLists(const UserFolder& user, const QDateTime& reference,
                               BackupFolder& backup)
{
    QStringList lists;
    // The backup copies take names built from the user's name, not the source files' names.
    const QString marks = user.name + QStringLiteral("_Histo_M.txt");
    if (changedSince(user.marks, reference)) {
        backup.copy(user.marks, marks);
        lists << marks;
    }
    const QString deletions = user.name + QStringLiteral("_Histo_S.txt");
    if (changedSince(user.deletions, reference)) {
        backup.copy(user.deletions, deletions);
        lists << deletions;
    }
    return lists;
}

// The lines that histofrags.txt keeps of a save.
QStringList saveRecord(const QDateTime& now, const QString& backupName, const QStringList& copied,
                       const QStringList& lists)
{
    QStringList record{QStringLiteral("<sauvegarde>"),  QStringLiteral("<date>"),
                       frenchdate::dateTime(now),       QStringLiteral("</date>"),
                       QStringLiteral("<repertoire>"),  backupName,
                       QStringLiteral("</repertoire>"), QStringLiteral("<fragments>")};
    record << copied << QStringLiteral("</fragments>") << QStringLiteral("<marquesetsuppr>")
           << lists << QStringLiteral("</marquesetsuppr>") << QStringLiteral("</sauvegarde>");
    return record;
}

} // namespace

QString LoadFragmentsFile(ErrorHandler& errors, const UserFolder& user)
{
    Procedure proc(errors, "User", "LoadFragmentsFile");
    // A missing or unreadable file gives an empty text through value_or.
    return textfile::tryRead(user.html + u'/' + kFragmentsFile).value_or(QString());
}

bool SaveFragmentsFile(ErrorHandler& errors, Dialogs& dialogs, const Clock& clock,
                       const UserFolder& user, const NotesTree& tree)
{
    Procedure proc(errors, "User", "SaveFragmentsFile");
    const QString html = user.html + u'/';
    const QDateTime now = clock.now();
    const QString backupName = frenchdate::timeStamp(now) + QStringLiteral(".frg");
    const QString fragmentsPath = html + kFragmentsFile;

    try {
        // Another KEO opened on the same user (consultation) must not interleave its save.
        const SharedFileLock lock(fragmentsPath);
        BackupFolder backup(html + backupName + u'/');

        const QFileInfo previous(fragmentsPath);
        // Without a previous fragments.txt the reference is two hours back: a save at 10:00 backs
        // up what changed after 08:00.
        const QDateTime reference =
            previous.exists() ? previous.lastModified() : now.addSecs(-2 * 3600);

        const QString text = FragsTreeText(errors).SerializeFragsTree(tree);
        const QStringList copied =
            backUpChangedFragments(textfile::splitLines(text), html, reference, backup);
        const QStringList lists = backUpChangedLists(user, reference, backup);
        // The record is appended before fragments.txt is written, so a failing write still leaves
        // it in histofrags.txt.
        textfile::appendLines(html + QStringLiteral("histofrags.txt"),
                              saveRecord(now, backupName, copied, lists));

        // Adds the final line end that serialization leaves out.
        textfile::writeWhole(fragmentsPath, text + kCrLf);

        // The new fragments.txt joins the backup only when fragment files were copied; a save that
        // changed only the lists does not copy it.
        if (!copied.isEmpty())
            backup.copy(fragmentsPath, kFragmentsFile);
    } catch (const KeoError& error) {
        dialogs.failure(
            QStringLiteral("Classe User - Erreur : ") + QString::number(error.number()) + kCrLf +
            QStringLiteral("Problème rencontré à la sauvegarde des fragments ou du fichier : ") +
            kFragmentsFile);
        return false;
    }
    return true;
}

NewFragmentFile GetFragmentFileName(const QString& htmlFolder)
{
    const QStringList names =
        QDir(htmlFolder).entryList({QStringLiteral("*.frg")}, QDir::Files | QDir::Hidden);
    // Starting at zero, a folder with no ".frg" file gives FragID 1 and "00000001.frg".
    int largest = 0;
    for (const QString& name : names) {
        int number = 0;
        // Nine digits at most: numbers stay far from overflowing.
        for (qsizetype i = 0;
             i < name.size() - 4 && i < 9 && name.at(i) >= u'0' && name.at(i) <= u'9'; ++i)
            number = number * 10 + (name.at(i).unicode() - u'0');
        largest = std::max(largest, number);
    }
    NewFragmentFile file;
    file.FragID = largest + 1;
    // Zero-padded to a width of eight; a longer number is written in full.
    file.FragmentName = htmlFolder + u'/' +
                        QStringLiteral("%1").arg(file.FragID, 8, 10, QChar(u'0')) +
                        QStringLiteral(".frg");
    return file;
}

} // namespace keo
