#include "FragmentsFile.h"

#include "NotesFiles.h"
#include "NotesTree.h"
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
    return info.isFile() && info.lastModified() > reference;
}

} // namespace

QString LoadFragmentsFile(ErrorHandler& errors, const UserFolder& user)
{
    Procedure proc(errors, "User", "LoadFragmentsFile");
    return textfile::tryRead(user.html + u'/' + kFragmentsFile).value_or(QString());
}

bool SaveFragmentsFile(ErrorHandler& errors, Dialogs& dialogs, const Clock& clock,
                       const UserFolder& user, const NotesTree& tree)
{
    Procedure proc(errors, "User", "SaveFragmentsFile");
    const QString html = user.html + u'/';
    const QDateTime now = clock.now();
    const QString backupName = frenchdate::timeStamp(now) + QStringLiteral(".frg");
    const QString backup = html + backupName + u'/';
    const QString fragmentsPath = html + kFragmentsFile;

    try {
        // Another KEO opened on the same user (consultation) must not interleave its save.
        const SharedFileLock lock(fragmentsPath);
        bool backupMade = false;
        const auto intoBackup = [&](const QString& from, const QString& name) {
            if (!backupMade) {
                notesfiles::makeFolder(backup);
                backupMade = true;
            }
            notesfiles::copyFileReplacing(from, backup + name);
        };

        const QFileInfo previous(fragmentsPath);
        const QDateTime reference =
            previous.exists() ? previous.lastModified() : now.addSecs(-2 * 3600);

        const QString text = tree.SerializeFragsTree();
        const QStringList lines = textfile::splitLines(text);
        QStringList copied;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines.at(i) != QStringLiteral("<Fragment>"))
                continue;
            if (i + 2 < lines.size()) {
                const QString name = lines.at(i + 2);
                const QString file = html + name;
                if (!name.isEmpty() && changedSince(file, reference)) {
                    copied << name;
                    intoBackup(file, name);
                    const QString comment = file + QStringLiteral(".cmt");
                    if (QFileInfo(comment).isFile())
                        intoBackup(comment, name + QStringLiteral(".cmt"));
                }
            }
            i += 4;
        }

        QStringList lists;
        const QString marks = user.name + QStringLiteral("_Histo_M.txt");
        if (changedSince(user.marks, reference)) {
            intoBackup(user.marks, marks);
            lists << marks;
        }
        const QString deletions = user.name + QStringLiteral("_Histo_S.txt");
        if (changedSince(user.deletions, reference)) {
            intoBackup(user.deletions, deletions);
            lists << deletions;
        }

        QStringList record{QStringLiteral("<sauvegarde>"),  QStringLiteral("<date>"),
                           frenchdate::dateTime(now),       QStringLiteral("</date>"),
                           QStringLiteral("<repertoire>"),  backupName,
                           QStringLiteral("</repertoire>"), QStringLiteral("<fragments>")};
        record << copied << QStringLiteral("</fragments>") << QStringLiteral("<marquesetsuppr>")
               << lists << QStringLiteral("</marquesetsuppr>") << QStringLiteral("</sauvegarde>");
        textfile::appendLines(html + QStringLiteral("histofrags.txt"), record);

        textfile::writeWhole(fragmentsPath, text + kCrLf);

        if (!copied.isEmpty())
            intoBackup(fragmentsPath, kFragmentsFile);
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
    file.FragmentName = htmlFolder + u'/' +
                        QStringLiteral("%1").arg(file.FragID, 8, 10, QChar(u'0')) +
                        QStringLiteral(".frg");
    return file;
}

} // namespace keo
