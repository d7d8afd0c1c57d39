/*
 * Turns "HTML Format" data into a fragment. DropHtml first lets the host judge the Windows-1252
 * decoding of the data, then hands it to InsertNewFragment. InsertNewFragment parses the data,
 * writes the fragment file at the name the host gives, adds and selects its node, copies the
 * source page into the user's html folder, and finally clicks the node.
 */
#include "FragmentCapture.h"

#include "FragmentText.h"
#include "HtmlClipboard.h"
#include "NotesFiles.h"
#include "NotesTree.h"
#include "NotesTreeHost.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/base/TextFile.h"
#include "core/base/Windows1252.h"

#include <QFileInfo>

namespace keo {

FragmentCapture::FragmentCapture(ErrorHandler& errors, Dialogs& dialogs, NotesTreeHost& host,
                                 NotesTree& tree)
    : m_errors(errors), m_dialogs(dialogs), m_host(host), m_tree(tree)
{
}

bool FragmentCapture::DropHtml(const QByteArray& htmlFormat, const QString& targetKey)
{
    Procedure proc(m_errors, "DropTree", "TreeView1_OLEDragDrop");
    if (!m_tree.contains(targetKey))
        return false;
    // A refused drop only shows the message; nothing is written.
    if (m_host.ValidDropHTML(decodeWindows1252(htmlFormat)))
        return !InsertNewFragment(htmlFormat, targetKey).isEmpty();
    m_dialogs.message(
        {QStringLiteral("K.E.O."),
         QStringLiteral("Il n'est possible de glisser-déposer que des extraits HTML provenant du "
                        "document affiché dans le visualisateur d'historique"),
         DialogIcon::Critical, DialogButtons::Ok, DialogAnswer::Ok});
    return false;
}

QString FragmentCapture::InsertNewFragment(const QByteArray& htmlFormat, const QString& dropKey)
{
    Procedure proc(m_errors, "DropTree", "InsertNewFragment");
    // An empty drop key means the selected node.
    const QString drop = dropKey.isEmpty() ? m_tree.selectedKey() : dropKey;
    if (!m_tree.contains(drop))
        return QString();
    const std::optional<HtmlFormatContent> content = ParseHtmlFormat(htmlFormat);
    // Data that does not parse creates neither a file nor a node.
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

    const NewFragmentFile file = m_host.GetFragmentFileName(localPage);
    // The file holds the meta line, CRLF and the captured HTML, all encoded as Windows-1252.
    const QByteArray bytes = encodeWindows1252(kFragmentMetaLine + kCrLf + content->Html);
    // A failed write returns empty before any node is added.
    if (!proc.step(4, [&] { notesfiles::writeBytes(file.FragmentName, bytes); }))
        return QString();

    Fragment record;
    record.FragmentFileName = file.FragmentName;
    record.LocalDocFileName = localPage;
    record.OriginalDocURL = m_host.getOriginalURL();
    const QString key = m_tree.addFragment(drop, record);
    m_tree.select(key);
    // The node already exists here, so a failed page copy leaves the fragment in place.
    copyPageBeside(proc, localPage);
    m_tree.NodeClick(key);
    return key;
}

// A page kept elsewhere is copied beside the user's fragments, with its images.
void FragmentCapture::copyPageBeside(Procedure& proc, const QString& localPage)
{
    QString proto, folder, name, ext;
    const QString htmlFolder = m_host.GetUserPathHTML();
    // "about:blank" does not split, and a page already in the user's html folder by the same
    // folder string needs no copy.
    if (!Fragment::CrackFileUrl(localPage, proto, folder, name, ext) || folder == htmlFolder)
        return;
    const QString page = folder + name + ext;
    const QString images = folder + name + QStringLiteral(".img");
    // Only a page on this disk, and never a page onto itself.
    if (!QFileInfo(page).isFile() || notesfiles::liesDirectlyIn(page, htmlFolder))
        return;
    // The results of the two step 7 copies are not checked.
    proc.step(7, [&] { notesfiles::copyFileReplacing(page, htmlFolder + name + ext); });
    if (QFileInfo(images).isDir())
        proc.step(7, [&] {
            notesfiles::copyFolderReplacing(images, htmlFolder + name + QStringLiteral(".img"));
        });
}

} // namespace keo
