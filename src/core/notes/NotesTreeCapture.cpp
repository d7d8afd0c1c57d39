// Fragments captured from pages, and the fragment pane's buttons.

#include "FragmentText.h"
#include "HtmlClipboard.h"
#include "NotesFiles.h"
#include "NotesNode.h"
#include "NotesTree.h"
#include "NotesTreeHost.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/TextFile.h"
#include "core/base/Windows1252.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace keo {
namespace {

// The message shared by OrgFragmentBrowse and OrgFragmentReload when the selected fragment has no
// ".org" copy beside it.
const QString kNotModified = QStringLiteral("Cet extrait n'a pas été modifié.");

} // namespace

// Accepts an HTML clipboard drop onto a node and returns whether a fragment was made. A key that
// names no node fails silently. The host judges the whole clipboard text, header included, decoded
// as Windows-1252, and UserNotesHost refuses every drop.
bool NotesTree::DropHtml(const QByteArray& htmlFormat, const QString& targetKey)
{
    Procedure proc(m_errors, "DropTree", "TreeView1_OLEDragDrop");
    if (!node(targetKey))
        return false;
    if (m_host.ValidDropHTML(decodeWindows1252(htmlFormat)))
        return !InsertNewFragment(htmlFormat, targetKey).isEmpty();
    m_dialogs.message(
        {QStringLiteral("K.E.O."),
         QStringLiteral("Il n'est possible de glisser-déposer que des extraits HTML provenant du "
                        "document affiché dans le visualisateur d'historique"),
         DialogIcon::Critical, DialogButtons::Ok, DialogAnswer::Ok});
    return false;
}

// Returns the new fragment's key, or an empty string when nothing was created. An empty dropKey
// means the selected node.
QString NotesTree::InsertNewFragment(const QByteArray& htmlFormat, const QString& dropKey)
{
    Procedure proc(m_errors, "DropTree", "InsertNewFragment");
    NotesNode* drop = node(dropKey.isEmpty() ? m_selected : dropKey);
    if (!drop)
        return QString();
    // On malformed data the user is told and no file or node is created.
    const std::optional<HtmlFormatContent> content = ParseHtmlFormat(htmlFormat);
    if (!content) {
        m_dialogs.message({QStringLiteral("K.E.O."),
                           QStringLiteral("Les données HTML reçues sont incomplètes ou mal formées "
                                          "(début ou fin du HTML absent ou hors des données) : "
                                          "aucun extrait n'a été créé."),
                           DialogIcon::Critical, DialogButtons::Ok, DialogAnswer::Ok});
        return QString();
    }
    // HTML that names no page is kept as a fragment of no page.
    const QString localPage = content->SourceURL.isEmpty() ? kAboutBlank : content->SourceURL;

    // The host chooses the file name; UserNotesHost ignores the page it is given.
    const NewFragmentFile file = m_host.GetFragmentFileName(localPage);
    // The file holds the metadata line, CRLF, then the HTML part alone, all encoded as
    // Windows-1252.
    const QByteArray bytes = encodeWindows1252(kFragmentMetaLine + kCrLf + content->Html);
    // The file is written before any node is added, so a failed write leaves the tree unchanged.
    if (!proc.step(4, [&] { notesfiles::writeBytes(file.FragmentName, bytes); }))
        return QString();

    const QString key = GetNewFragmentKey();
    Fragment record;
    record.FragmentFileName = file.FragmentName;
    record.LocalDocFileName = localPage;
    record.OriginalDocURL = m_host.getOriginalURL();
    // mid(1) drops the key's first character: a key "x12" would give "Nouvel extrait 12".
    record.FragmentLabel = QStringLiteral("Nouvel extrait ") + key.mid(1);
    auto fragment = newFragmentNode(key, record);
    NotesNode* added = fragment.get();
    // Dropped on a document, the fragment becomes its last child; dropped on a fragment, it
    // becomes that fragment's next sibling.
    if (drop->isDocument())
        insertNode(drop, static_cast<int>(drop->children.size()), std::move(fragment));
    else
        insertAfter(drop, std::move(fragment));
    select(key);

    // A page kept elsewhere is copied beside the user's fragments, with its images.
    QString proto, folder, name, ext;
    const QString htmlFolder = m_host.GetUserPathHTML();
    // The copy is made only when the address splits into its parts and its folder differs as text
    // from the html folder. The images are looked for in a folder named after the page with
    // ".img".
    if (Fragment::CrackFileUrl(localPage, proto, folder, name, ext) && folder != htmlFolder) {
        const QString page = folder + name + ext;
        const QString images = folder + name + QStringLiteral(".img");
        // Only a page on this disk, and never a page onto itself.
        if (QFileInfo(page).isFile() && !notesfiles::liesDirectlyIn(page, htmlFolder)) {
            // The result of either copy is not checked: the fragment stays even when copying
            // fails, and an existing copy of the same name is replaced.
            proc.step(7, [&] { notesfiles::copyFileReplacing(page, htmlFolder + name + ext); });
            if (QFileInfo(images).isDir())
                proc.step(7, [&] {
                    notesfiles::copyFolderReplacing(images,
                                                    htmlFolder + name + QStringLiteral(".img"));
                });
        }
    }
    NodeClick(added->key);
    return key;
}

// --- The fragment pane ---

QString NotesTree::OrgFragmentBrowse()
{
    Procedure proc(m_errors, "DropTree", "FragProp1_OrgFragmentBrowse");
    const Fragment* r = record(m_selected);
    if (!r)
        return QString();
    const QString org = r->FragmentFileName + QStringLiteral(".org");
    if (!QFileInfo::exists(org)) {
        m_dialogs.information(kNotModified, QStringLiteral("Attention"));
        return QString();
    }
    return QStringLiteral("file://") + org;
}

// Puts the pre-edit ".org" copy back in place of the fragment file, after the user answers OK, and
// returns whether the file was restored.
bool NotesTree::OrgFragmentReload()
{
    Procedure proc(m_errors, "DropTree", "FragProp1_OrgFragmentReload");
    const Fragment* r = record(m_selected);
    if (!r)
        return false;
    const QString path = r->FragmentFileName;
    const QString org = path + QStringLiteral(".org");
    if (!QFileInfo::exists(org)) {
        m_dialogs.information(kNotModified, QStringLiteral("Attention"));
        return false;
    }
    const DialogAnswer answer = m_dialogs.message(
        {QStringLiteral("Attention"),
         QStringLiteral("Tous les changements apportés à cet extrait seront perdus. Etes-vous sûr "
                        "de vouloir poursuivre ?"),
         DialogIcon::Critical, DialogButtons::OkCancel, DialogAnswer::Ok});
    if (answer != DialogAnswer::Ok)
        return false;
    // The current file is removed first because QFile::rename does not replace an existing
    // destination.
    if (!proc.step(1, [&] { notesfiles::removeFileIfAny(path); }))
        return false;
    if (!proc.step(2, [&] {
            QFile file(org);
            // errno is cleared so that the error built on failure reflects this rename alone.
            errno = 0;
            if (!file.rename(path))
                throw KeoError::fromFile(file, errno);
        }))
        return false;
    // The signal is sent only after the rename has succeeded.
    Q_EMIT FragmentReload(path);
    return true;
}

void NotesTree::ViewFragmentPage()
{
    Procedure proc(m_errors, "DropTree", "FragProp1_ViewFragmentPage");
    const Fragment* r = record(m_selected);
    if (!r)
        return;
    QString proto, folder, name, ext;
    if (Fragment::CrackFileUrl(r->LocalDocFileName, proto, folder, name, ext) && !name.isEmpty()) {
        Q_EMIT ViewLocalPage(name + ext);
        return;
    }
    m_dialogs.information(QStringLiteral("Cet extrait ne provient pas d'une copie locale."),
                          QStringLiteral("Attention"));
}

} // namespace keo
