/*
 * Builds and manages document archives, which are folders under the user's "rapports" folder.
 * ArchiveDoc takes the selected node's listing from the tree and recreates a folder named by
 * ArchiveFolderName from the node's text. It copies each fragment file with its .cmt and .org
 * companions, its source page and that page's .img folder. It then writes rapport.txt from the
 * serialized tree and copies whatever digest.htm holds at that moment as rapport.htm. After
 * archiving or deleting, the archive list is read again from disk and sent through
 * archiveListChanged.
 */
#include "DocumentArchives.h"

#include "FragsTreeText.h"
#include "NotesFiles.h"
#include "NotesTree.h"
#include "NotesTreeHost.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/Windows1252.h"

#include <QDir>
#include <QFileInfo>

namespace keo {
namespace {

// Long enough for any title a pupil types, short enough for every file system.
constexpr int kMaxFolderName = 100;

// True only for a single path component, so joining it to "rapports" can neither climb out nor go
// deeper; "..", "a/b" and "a\b" are all rejected.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(u'/') && !name.contains(u'\\');
}

// Heading entries have an empty file name, so a listing of headings alone counts as nothing to
// archive.
bool anyFragmentFile(const QList<Fragment>& listing)
{
    bool any = false;
    for (const Fragment& entry : listing)
        any = any || !entry.FragmentFileName.isEmpty();
    return any;
}

// Copies a fragment's file with its companions, then its page with its images, into the
// archive `folder`.
void copyFragmentIntoArchive(Procedure& proc, const Fragment& entry, const QString& folder)
{
    const QString fragment = entry.FragmentFileName;
    const QString fragmentName = Fragment::FileNameOf(fragment);
    // The fragment is stored under its bare name in the archive folder, whatever folder it came
    // from.
    proc.step(2, [&] { notesfiles::copyFileReplacing(fragment, folder + fragmentName); });
    for (const QString& companion : {QStringLiteral(".cmt"), QStringLiteral(".org")}) {
        // Companions are copied only when they exist as files.
        if (QFileInfo(fragment + companion).isFile())
            proc.step(2, [&] {
                notesfiles::copyFileReplacing(fragment + companion,
                                              folder + fragmentName + companion);
            });
    }
    QString proto, pageFolder, name, ext;
    // An "about:blank" page does not split, so a fragment with no page stops here, after its own
    // files.
    if (!Fragment::CrackFileUrl(entry.LocalDocFileName, proto, pageFolder, name, ext))
        return;
    // Copies deleted by the administrator leave the fragment without its page.
    const QString page = pageFolder + name + ext;
    if (QFileInfo(page).isFile())
        proc.step(3, [&] { notesfiles::copyFileReplacing(page, folder + name + ext); });
    const QString images = pageFolder + name + QStringLiteral(".img");
    if (QFileInfo(images).isDir())
        proc.step(3, [&] {
            notesfiles::copyFolderReplacing(images, folder + name + QStringLiteral(".img"));
        });
}

} // namespace

DocumentArchives::DocumentArchives(ErrorHandler& errors, Dialogs& dialogs, NotesTreeHost& host,
                                   NotesTree& tree, QObject* parent)
    : QObject(parent), m_errors(errors), m_dialogs(dialogs), m_host(host), m_tree(tree)
{
}

// The user path is joined with no separator added.
QString DocumentArchives::archivesFolder() const
{
    return m_host.GetUserPath() + QStringLiteral("rapports");
}

// Worked example: "Mon rapport: été?" becomes "Mon rapport_ été_". A title of " ..." loses its
// trailing dots and then its space, becoming empty, so "_" is returned. Trimming comes after the
// cut to 100 characters, so the result can be shorter than 100. Different titles can give the same
// name, and archiving one of them replaces the other's folder.
QString DocumentArchives::ArchiveFolderName(const QString& title)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString name;
    name.reserve(title.size());
    for (const QChar c : title)
        name += (c.unicode() < 0x20 || forbidden.contains(c)) ? u'_' : c;
    name = name.left(kMaxFolderName);
    // Spaces around the name and dots at its end do not survive on every file system; a
    // leading dot would hide the archive from the list.
    while (!name.isEmpty() && (name.endsWith(u' ') || name.endsWith(u'.')))
        name.chop(1);
    while (name.startsWith(u' '))
        name.remove(0, 1);
    if (name.startsWith(u'.'))
        name[0] = u'_';
    return name.isEmpty() ? QStringLiteral("_") : name;
}

QStringList DocumentArchives::FillArchiveList() const
{
    Procedure proc(m_errors, "DropTree", "FillArchiveList");
    return ArchiveNames(archivesFolder());
}

// An empty string is refused first because QDir with an empty path stands for the current
// directory. Only sub-folders are listed, sorted by name; plain files in the folder are ignored.
QStringList DocumentArchives::ArchiveNames(const QString& folder)
{
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return QStringList();
    return dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

bool DocumentArchives::ArchiveDoc()
{
    Procedure proc(m_errors, "DropTree", "DocProp1_ArchiveDoc");
    // The tree's selected node is what gets archived; an unknown key archives nothing.
    const QString key = m_tree.selectedKey();
    if (!m_tree.contains(key))
        return false;
    const QList<Fragment> listing = m_tree.AssembleFragments(key);
    if (!anyFragmentFile(listing)) {
        m_dialogs.okBox(QStringLiteral("Rien à archiver !"));
        return false;
    }

    const QString rapports = archivesFolder();
    const QString archive = rapports + u'/' + ArchiveFolderName(m_tree.text(key));
    const QString folder = archive + u'/';
    // Any earlier archive with the same folder name is removed before the folder is made again, so
    // old files never mix with new ones. If this step fails, nothing is copied.
    const bool made = proc.step(1, [&] {
        notesfiles::makeFolder(rapports);
        notesfiles::removeFolder(archive);
        notesfiles::makeFolder(archive);
    });
    if (!made)
        return false;

    // Headings are skipped; only entries with a fragment file bring files.
    for (const Fragment& entry : listing) {
        if (!entry.FragmentFileName.isEmpty())
            copyFragmentIntoArchive(proc, entry, folder);
    }

    // The results of steps 4 and 5 are not checked, so the archive still counts as made when they
    // fail.
    proc.step(4, [&] {
        notesfiles::writeBytes(
            folder + QStringLiteral("rapport.txt"),
            encodeWindows1252(FragsTreeText(m_errors).SerializeFragsTree2(m_tree, key)));
    });
    proc.step(5, [&] {
        notesfiles::copyFileReplacing(m_host.GetUserPathHTML() + QStringLiteral("digest.htm"),
                                      folder + QStringLiteral("rapport.htm"));
    });
    Q_EMIT archiveListChanged(FillArchiveList());
    return true;
}

// The path is built and emitted without looking at the disk.
QString DocumentArchives::ArchiveBrowse(const QString& name)
{
    Procedure proc(m_errors, "DropTree", "DocProp1_ArchiveBrowse", {name});
    const QString path = archivesFolder() + u'/' + name + QStringLiteral("/rapport.htm");
    Q_EMIT DisplayArchive(path);
    return path;
}

bool DocumentArchives::DeleteArchive(const QString& name)
{
    Procedure proc(m_errors, "DropTree", "DocProp1_DeleteArchive", {name});
    const QString rapports = archivesFolder();
    const QString folder = rapports + u'/' + name;
    // Only an archive: a folder directly inside "rapports".
    if (!isPlainName(name) || !QFileInfo(folder).isDir() ||
        !notesfiles::liesDirectlyIn(folder, rapports))
        return false;
    // The dialog's default answer is Cancel, so only an explicit OK deletes.
    const DialogAnswer answer = m_dialogs.message(
        {QStringLiteral("Suppression d'archive"),
         QStringLiteral("Attention : l'archive va être définitivement supprimée."),
         DialogIcon::Warning, DialogButtons::OkCancel, DialogAnswer::Cancel});
    if (answer != DialogAnswer::Ok)
        return false;
    // The list is refreshed whether or not the removal step succeeded.
    proc.step(1, [&] { notesfiles::removeFolder(folder); });
    Q_EMIT archiveListChanged(FillArchiveList());
    // Afterwards the first root node, if there is one, is clicked.
    const QStringList roots = m_tree.childKeys();
    if (!roots.isEmpty())
        m_tree.NodeClick(roots.first());
    return true;
}

} // namespace keo
