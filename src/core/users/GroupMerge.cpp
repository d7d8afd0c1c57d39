// The merge of the members' history, notes and reports into a new group folder.

#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/ItemReader.h"
#include "core/base/KeoError.h"
#include "core/base/TextFile.h"
#include "core/base/Windows1252.h"
#include "core/history/HistoFile.h"
#include "core/notes/Fragment.h"
#include "core/notes/FragmentsFile.h"
#include "core/notes/NotesFiles.h"
#include "core/users/Groupes.h"
#include "core/users/User.h"
#include "core/users/UsersFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringEncoder>
#include <algorithm>

namespace keo {
namespace {

using fragmentsfile::kDocument;
using fragmentsfile::kDocumentEnd;
using fragmentsfile::kFragment;
using fragmentsfile::kFragmentEnd;
using histofile::fieldsAfterKind;
using histofile::localCopyField;

// One member's history lines (the file's text), numbered on from `counter`, each local copy
// made relative to the group's html folder. False at a line that cannot be read: the lines
// before it are in `lines`.
bool mergeHistory(const QString& text, const QString& member, int& counter, QStringList& lines)
{
    const QString prefix = QStringLiteral("..\\..\\") + member + QStringLiteral("\\html\\");
    ItemReader reader(text.mid(textfile::afterLines(text, 2)));
    QStringList fields;
    while (!reader.atEnd()) {
        const QString ident = reader.next();
        if (ident.isEmpty() && reader.lastEndedLine())
            continue; // a blank line
        const QString kind = reader.atEnd() ? QString() : reader.next();
        const int count = fieldsAfterKind(kind);
        if (count == 0)
            return false;
        fields.clear();
        for (int i = 0; i < count; ++i) {
            if (reader.atEnd())
                return false;
            fields << reader.next();
        }
        RecordWriter writer;
        writer.text(QString::number(++counter)).text(kind);
        const int local = localCopyField(kind);
        for (int i = 0; i < count; ++i)
            writer.text(i == local ? prefix + fields.at(i) : fields.at(i));
        lines << writer.line();
    }
    return true;
}

// Replaces every occurrence of a text in a file's bytes, in the file's own encoding
// (Windows-1252, or UTF-16 for a fragment file that begins with its byte-order mark).
QByteArray replacedIn(QByteArray bytes, const QString& from, const QString& to)
{
    if (bytes.startsWith("\xFF\xFE")) {
        QStringEncoder utf16(QStringConverter::Utf16LE);
        const QByteArray a = utf16.encode(from);
        const QByteArray b = utf16.encode(to);
        // Only at even offsets: a match across two characters is no match.
        const QByteArrayView all(bytes);
        QByteArray out = bytes.left(2);
        qsizetype pos = 2;
        while (pos < all.size()) {
            if (all.sliced(pos).startsWith(a)) {
                out += b;
                pos += a.size();
            } else {
                out += all.sliced(pos, std::min<qsizetype>(2, all.size() - pos));
                pos += 2;
            }
        }
        bytes = out;
    } else {
        bytes.replace(encodeWindows1252(from), encodeWindows1252(to));
    }
    return bytes;
}

void replaceInFile(const QString& path, const QString& from, const QString& to)
{
    notesfiles::writeBytes(path, replacedIn(notesfiles::readBytes(path), from, to));
}

bool entryExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A member's page as the group holds it: its name there, and its image folder when that was
// renamed on the way.
struct CopiedPage
{
    QString name;
    QString images;
    QString newImages; // empty when the image folder kept its name
};

// Copies a member's local page with its images into the group's html folder, under its own
// name when it is free, else under the first free "k." prefix; the copied page follows a
// renamed image folder.
CopiedPage copyPage(Procedure& proc, const QString& source, const QString& target,
                    const QString& page)
{
    // A local copy "B.htm" keeps its images in the folder "B.img".
    const QString images =
        page.left(std::max<qsizetype>(0, page.size() - 3)) + QStringLiteral("img");
    const bool hasImages = QFileInfo(source + images).isDir();
    CopiedPage copied{page, images, QString()};
    if (!entryExists(target + page)) {
        proc.step(4, [&] { notesfiles::copyIntoNewFile(source + page, target + page); });
        if (hasImages)
            proc.step(4,
                      [&] { notesfiles::copyFolderReplacing(source + images, target + images); });
    } else {
        int k = 1;
        while (entryExists(target + QString::number(k) + u'.' + page))
            ++k;
        const QString prefix = QString::number(k) + u'.';
        copied.name = prefix + page;
        proc.step(4, [&] { notesfiles::copyIntoNewFile(source + page, target + copied.name); });
        if (hasImages) {
            copied.newImages = prefix + images;
            proc.step(4, [&] {
                notesfiles::copyFolderReplacing(source + images, target + copied.newImages);
            });
            proc.step(4, [&] { replaceInFile(target + copied.name, images, copied.newImages); });
        }
    }
    return copied;
}

void addNoteLine(QString& notes, const QString& line)
{
    notes += line;
    notes += kCrLf;
}

// A member's notes file, line by line, each line trimmed.
class NoteLines
{
public:
    explicit NoteLines(const QString& text) : m_lines(textfile::splitLines(text)) {}

    bool next(QString& line)
    {
        if (m_at >= m_lines.size())
            return false;
        line = m_lines.at(m_at++).trimmed();
        return true;
    }

    void skipIf(const QString& expected)
    {
        if (m_at < m_lines.size() && m_lines.at(m_at).trimmed() == expected)
            ++m_at;
    }

private:
    QStringList m_lines;
    qsizetype m_at = 0;
};

// The member's documents stay balanced inside the document of his name, whatever his file
// holds: a missing closing line is added, a closing line too many is dropped. False at the
// beginning of a fragment, which is left to the caller.
bool copyOutlineLine(NoteLines& in, const QString& line, int& depth, QString& groupNotes)
{
    if (line == kDocument) {
        ++depth;
        addNoteLine(groupNotes, line);
        QString title;
        in.next(title);
        addNoteLine(groupNotes, title);
        return true;
    }
    if (line == kDocumentEnd) {
        if (depth > 0) {
            --depth;
            addNoteLine(groupNotes, line);
        }
        return true;
    }
    if (line != kFragment) {
        addNoteLine(groupNotes, line);
        return true;
    }
    return false;
}

struct FragmentEntry
{
    QString label;
    QString file;
    QString page;
    QString url;
};

// The lines of a fragment after its opening line; false when the notes end before its page.
bool readFragmentEntry(NoteLines& in, FragmentEntry& entry)
{
    if (!in.next(entry.label) || !in.next(entry.file) || !in.next(entry.page))
        return false;
    in.next(entry.url);
    in.skipIf(kFragmentEnd);
    return true;
}

// Only names of files of the member's html folder are taken; a fragment whose files lie
// elsewhere, or are gone, is left out of the group.
bool fragmentFilesUsable(const QString& source, const FragmentEntry& entry)
{
    const bool blankPage = entry.page.compare(kAboutBlank, Qt::CaseInsensitive) == 0;
    return isBareName(entry.file) && QFileInfo(source + entry.file).isFile() &&
           (blankPage || isBareName(entry.page));
}

// Copies a fragment's page, file and companions into the group as `newName`; the name of the
// page in the group.
QString copyFragmentFiles(Procedure& proc, const QString& source, const QString& target,
                          const FragmentEntry& entry, const QString& newName,
                          QHash<QString, CopiedPage>& copiedPages)
{
    // The page first: the fragment follows an image folder renamed on the way.
    CopiedPage copied{entry.page, QString(), QString()};
    if (entry.page.compare(kAboutBlank, Qt::CaseInsensitive) != 0) {
        // Each page of the member is copied once, however many fragments were taken from it.
        auto known = copiedPages.constFind(entry.page);
        if (known == copiedPages.constEnd())
            known = copiedPages.insert(entry.page, copyPage(proc, source, target, entry.page));
        copied = *known;
    }
    proc.step(3, [&] {
        QByteArray bytes = notesfiles::readBytes(source + entry.file);
        if (!copied.newImages.isEmpty())
            bytes = replacedIn(bytes, copied.images, copied.newImages);
        notesfiles::writeNewFile(target + newName, bytes);
    });
    for (const QString& companion : {QStringLiteral(".cmt"), QStringLiteral(".org")}) {
        if (QFileInfo(source + entry.file + companion).isFile()) {
            proc.step(3, [&] {
                notesfiles::copyIntoNewFile(source + entry.file + companion,
                                            target + newName + companion);
            });
        }
    }
    return copied.name;
}

void addFragmentLines(QString& groupNotes, const FragmentEntry& entry, const QString& newName,
                      const QString& pageName)
{
    addNoteLine(groupNotes, kFragment);
    addNoteLine(groupNotes, entry.label);
    addNoteLine(groupNotes, newName);
    addNoteLine(groupNotes, pageName);
    addNoteLine(groupNotes, entry.url);
    addNoteLine(groupNotes, kFragmentEnd);
}

} // namespace

void Groupe::CreateHisto(UsersFolder& users) const
{
    Procedure proc(users.errors(), "Groupe", "CreateHisto", {GroupName});
    User group(users);
    group.Name = GroupName;
    group.setSavePath(folder(users));
    const QString target = group.FileHistoName();

    const auto failed = [&](const QString& member) {
        users.dialogs().failure(
            QStringLiteral("Problème rencontré lors de la création du groupe.") + kCrLf +
            QStringLiteral("Cause probable : absence du fichier historique ") + member +
            QStringLiteral("_Histo.csv"));
    };

    try {
        textfile::writeWhole(target,
                             textfile::joinLines({QStringLiteral("version 4.3"), GroupName}));
    } catch (const KeoError&) {
        failed(members.value(0));
        return;
    }

    int counter = 0;
    for (const QString& member : members) {
        User source(users);
        source.Name = member;
        source.setSavePath(users.path() + u'/' + member);
        QStringList lines;
        bool ok = true;
        try {
            ok = mergeHistory(textfile::read(source.FileHistoName()), member, counter, lines);
        } catch (const KeoError&) {
            ok = false;
        }
        // The lines read before a failure are kept, as a file written line by line keeps them.
        try {
            if (!lines.isEmpty())
                textfile::appendLines(target, lines);
        } catch (const KeoError&) {
            ok = false;
        }
        if (!ok) {
            failed(member);
            return;
        }
    }
}

void Groupe::CreateDigestAndArchives(UsersFolder& users) const
{
    Procedure proc(users.errors(), "Groupe", "CreateDigestAndArchives", {GroupName});
    const QString groupFolder = folder(users);
    int counter = 1;
    QString notes;
    for (const QString& member : members) {
        const QString memberFolder = users.path() + u'/' + member;
        const QString memberNotes = memberFolder + QStringLiteral("/html/fragments.txt");
        if (QFileInfo(memberNotes).isFile()) {
            QString text;
            if (proc.step(3, [&] { text = textfile::read(memberNotes); })) {
                notes += kDocument + kCrLf + member + kCrLf;
                CopyUserDigestFiles(users, member, text, notes, counter);
                notes += kDocumentEnd + kCrLf;
            }
        }

        const QString rapports = memberFolder + QStringLiteral("/rapports");
        if (!QFileInfo(rapports).isDir())
            continue;
        const QString groupRapports = groupFolder + QStringLiteral("/rapports");
        proc.step(3, [&] { notesfiles::makeFolder(groupRapports); });
        const QStringList reports = QDir(rapports).entryList(
            QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
        for (const QString& name : reports) {
            QString copy = groupRapports + u'/' + name;
            for (int k = 1; entryExists(copy); ++k)
                copy = groupRapports + u'/' + name + QStringLiteral("(%1)").arg(k);
            proc.step(3, [&] { notesfiles::copyFolderReplacing(rapports + u'/' + name, copy); });
        }
    }
    proc.step(4, [&] {
        textfile::writeWhole(groupFolder + QStringLiteral("/html/fragments.txt"), notes);
    });
}

void Groupe::CopyUserDigestFiles(UsersFolder& users, const QString& member,
                                 const QString& memberNotes, QString& groupNotes,
                                 int& counter) const
{
    Procedure proc(users.errors(), "Groupe", "CopyUserDigestFiles", {member});
    const QString source = users.path() + u'/' + member + QStringLiteral("/html/");
    const QString target = folder(users) + QStringLiteral("/html/");

    bool warned = false;
    const auto warn = [&] {
        if (warned)
            return;
        warned = true;
        users.dialogs().warning(QStringLiteral("Le dossier de notes n'a pas bien été recréé") +
                                    kCrLf + QStringLiteral("pour ") + member,
                                QStringLiteral("Création d'un groupe"));
    };

    NoteLines in(memberNotes);
    QHash<QString, CopiedPage> copiedPages;
    int depth = 0;
    QString line;
    while (in.next(line)) {
        if (line.isEmpty() || copyOutlineLine(in, line, depth, groupNotes))
            continue;
        FragmentEntry entry;
        if (!readFragmentEntry(in, entry)) {
            warn();
            break;
        }
        if (!fragmentFilesUsable(source, entry)) {
            warn();
            continue;
        }
        const QString newName = QStringLiteral("%1.frg").arg(counter, 8, 10, QLatin1Char('0'));
        const QString pageName =
            copyFragmentFiles(proc, source, target, entry, newName, copiedPages);
        addFragmentLines(groupNotes, entry, newName, pageName);
        ++counter;
    }
    while (depth-- > 0)
        addNoteLine(groupNotes, kDocumentEnd);
}

} // namespace keo
