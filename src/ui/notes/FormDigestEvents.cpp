/*
 * Links the note-taking window to its tree, history, browsers and editor, and answers their
 * events. The tree asks questions through signals with reference arguments, which the handlers
 * here fill in before the signal returns. Clicking a fragment saves the dirty one and then loads
 * the new one into the editor. Anything that must see a finished save is queued with afterSaves.
 * onDocSaved or the m_saveLimit timeout runs that queue, in order, once the editor has no save
 * pending. The editor and the document browser take turns beside the tree, swapped by
 * showInNotesArea under an UpdatesFreeze.
 */
#include "FormDigest.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/notes/FragmentSave.h"
#include "core/notes/FragmentsFile.h"
#include "core/notes/NotesTree.h"
#include "core/notes/ShownPage.h"
#include "core/users/User.h"
#include "platform/web/HtmlClipboard.h"
#include "platform/web/OfflineState.h"
#include "ui/history/HistoryCtl2.h"
#include "ui/notes/DropTree.h"
#include "ui/notes/HistBrowser.h"
#include "ui/notes/HtmlEditor.h"
#include "ui/notes/MTSplitter.h"
#include "ui/notes/docBrowser.h"

#include <QFileInfo>
#include <QRubberBand>
#include <utility>

namespace keo {
namespace {

// Redrawing is frozen while the notes area changes, so that its two controls are never seen
// at once.
class UpdatesFreeze
{
public:
    // The previous state is kept so that nested freezes work. An inner freeze finds updates
    // already off and leaves them off, and only the outermost one turns them back on.
    explicit UpdatesFreeze(QWidget* window) : m_window(window), m_avant(window->updatesEnabled())
    {
        m_window->setUpdatesEnabled(false);
    }
    ~UpdatesFreeze() { m_window->setUpdatesEnabled(m_avant); }
    UpdatesFreeze(const UpdatesFreeze&) = delete;
    UpdatesFreeze& operator=(const UpdatesFreeze&) = delete;

private:
    QWidget* m_window;
    bool m_avant;
};

// If either side is empty, the answer is false, so an editor with no document always loads the
// clicked fragment. Both sides are resolved through LocalPathOfAddress to an absolute path, so an
// address and a path naming the same file compare equal.
bool isSameFile(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return QFileInfo(LocalPathOfAddress(a)).absoluteFilePath() ==
           QFileInfo(LocalPathOfAddress(b)).absoluteFilePath();
}

} // namespace

void FormDigest::connectControls()
{
    // The tree asks and waits for its answers: direct connections only.
    connect(m_tree, &DropTree::FragmentClick, this, &FormDigest::DropTree1_FragmentClick);
    connect(m_tree, &DropTree::FragmentReload, this, &FormDigest::DropTree1_FragmentReload);
    connect(m_tree, &DropTree::DocumentClick, this, &FormDigest::DropTree1_DocumentClick);
    // The slash is added here, so the tree can append a file name directly.
    connect(
        m_tree, &DropTree::GetUserPath, this,
        [this](QString& path) { path = m_user.SavePath() + u'/'; }, Qt::DirectConnection);
    connect(
        m_tree, &DropTree::GetUserPathHTML, this,
        [this](QString& path) { path = m_user.SavePathHtml() + u'/'; }, Qt::DirectConnection);
    // The name and the id come from the same GetFragmentFileName call, so they always match. The
    // tree's first argument is not used.
    connect(
        m_tree, &DropTree::GetFragmentFileName, this,
        [this](const QString&, QString& name, int& id) {
            const NewFragmentFile file = GetFragmentFileName(m_user.SavePathHtml());
            name = file.FragmentName;
            id = file.FragID;
        },
        Qt::DirectConnection);
    connect(
        m_tree, &DropTree::getOriginalURL, this,
        [this](QString& address) {
            address = OriginalURLOfShownPage(m_histBrowser->DocumentURL());
        },
        Qt::DirectConnection);
    connect(m_tree, &DropTree::RootDocsModified, this, &FormDigest::DropTree1_RootDocsModified);
    connect(m_tree, &DropTree::DisplayArchive, this, &FormDigest::DropTree1_DisplayArchive);
    // A drop is valid only when its text comes from the page the history browser is showing.
    connect(
        m_tree, &DropTree::ValidDropHTML, this,
        [this](const QString& text, bool& valid) {
            valid = IsDropFromShownDocument(text, m_histBrowser->DocumentURL());
        },
        Qt::DirectConnection);
    connect(m_tree, &DropTree::ViewLocalPage, this, &FormDigest::DropTree1_ViewLocalPage);

    // The document the history browser makes active becomes the tree's active root document.
    connect(m_histBrowser, &HistBrowser::ActiveDocSelected, this,
            [this](int index) { m_tree->SetActiveDoc(index); });
    connect(m_histBrowser, &HistBrowser::CreateNewFragment, this,
            [this](const QByteArray& htmlFormat) { m_tree->InsertNewFragment(htmlFormat); });
    connect(m_histBrowser, &HistBrowser::DisplayHistory, this, [this](bool PaneVisible) {
        m_splitterNav->setLeftOrTopVisible(PaneVisible);
        m_splitterNav->Refresh();
    });

    connect(m_historique, &HistoryCtl2::ReplayURL, this, &FormDigest::HistoryCtl_ReplayURL);
    connect(m_historique, &HistoryCtl2::ErrorURL, this, &FormDigest::HistoryCtl_ErrorURL);
    // This signal goes straight to the browser: the window has nothing to do with it.
    connect(m_historique, &HistoryCtl2::CopyUnavailable, m_histBrowser,
            &HistBrowser::ShowCopyUnavailable);
    connect(m_historique, &HistoryCtl2::NavURLdistant, this, &FormDigest::HistoryCtl_NavURLdistant);

    connect(
        m_docBrowser, &docBrowser::GetDigestFileName, this,
        [this](QString& dfn) { dfn = m_user.FileDigestHtmlName(); }, Qt::DirectConnection);
    // Browsing a document is handled like a remote history address: the window closes to the bar
    // and that address is opened.
    connect(m_docBrowser, &docBrowser::BrowseDocument, this, &FormDigest::HistoryCtl_NavURLdistant);
    // The templates are read again before the tree redraws the digest view that uses them.
    connect(m_docBrowser, &docBrowser::reloadTemplates, this, [this] {
        m_notes->digest().relire_frag_extrait_templates();
        m_tree->RefreshDigestViewAfterTemplateChange();
    });

    connectEditor();
}

void FormDigest::connectEditor()
{
    connect(m_editor, &HtmlEditor::DisplayDocsStructure, this, [this](bool PaneVisible) {
        m_splitterFrag->setLeftOrTopVisible(PaneVisible);
        m_splitterFrag->Refresh();
    });
    // DocSaved comes before the editor counts the save as done.
    connect(m_editor, &HtmlEditor::DocSaved, this, &FormDigest::onDocSaved, Qt::QueuedConnection);
    // What is copied in the editor names the fragment it comes from.
    HtmlClipboard::markCopiesOf(m_editor->view(), [this] { return m_editor->DocURL(); });
    // The paste and drop rules hold for every document the editor loads.
    connect(m_editor, &HtmlEditor::BodyBeforePaste, this,
            [](bool* cancel) { *cancel = !EditorPasteRules::beforePaste(); });
    connect(m_editor, &HtmlEditor::BodyPaste, this, &FormDigest::EditorPaste);
    // The drag is recorded so that the drop rule can tell it apart from an outside drop.
    connect(m_editor, &HtmlEditor::BodyDragStart, this,
            [this](bool*) { m_pasteRules.dragStarted(); });
    connect(m_editor, &HtmlEditor::BodyDrop, this, &FormDigest::EditorDrop);
}

// The paste is cancelled whenever PasteIntoFragment refuses it for the fragment being edited.
void FormDigest::EditorPaste(bool* cancel)
{
    Procedure proc(m_errors, "Digest", "HtmlEditor1_onpaste");
    if (!HtmlClipboard::PasteIntoFragment(m_dialogs, m_editor->DocURL(), m_user.SavePath()))
        *cancel = true;
}

void FormDigest::EditorDrop(bool* cancel)
{
    Procedure proc(m_errors, "Digest", "HtmlEditor1_ondrop");
    if (!m_pasteRules.drop(m_dialogs))
        *cancel = true;
}

// The history browser lists the tree's documents and marks the active root one.
void FormDigest::refreshDocs()
{
    m_histBrowser->DisplayDocs(m_tree->GetNodes(), m_tree->ActiveRootDocIndex());
}

// If the pane is already beside the tree, nothing happens. Attaching again would rebuild the
// splitter for nothing.
void FormDigest::showInNotesArea(QWidget* pane)
{
    if (m_splitterFrag->secondChild() == pane)
        return;
    Procedure proc(m_errors, "Digest", "afficheDansZoneNotes");
    proc.step(1, [&] { m_splitterFrag->AttachObjects(m_tree, pane); });
}

// The write goes through the editor's SaveDoc. Code that needs the result waits through
// afterSaves, which checks hasPendingSave.
void FormDigest::SaveFragIfDirty()
{
    keo::SaveFragIfDirty(
        m_errors, m_editor->DocURL(), m_editor->DocIsDirty(),
        [this](const QString& path) { m_editor->SaveDoc(path); }, m_tree->GetFragmentComment());
}

// `next` runs at once only when no save is pending and nothing is already queued. A new call can
// never overtake an earlier one. Each queued call restarts the kSaveLimitMs (20 s) timer.
void FormDigest::afterSaves(std::function<void()> next)
{
    if (!m_editor->hasPendingSave() && m_afterSaves.isEmpty()) {
        next();
        return;
    }
    m_afterSaves << std::move(next);
    m_saveLimit.start();
}

// This runs queued after DocSaved. If the editor has started another save meanwhile, the queue
// waits for that save's DocSaved.
void FormDigest::onDocSaved()
{
    if (m_editor->hasPendingSave())
        return;
    runAfterSaves();
}

// The queue is emptied before it runs. A timeout followed by a late DocSaved then finds nothing
// left to run. A callback that calls afterSaves goes to a fresh queue, or runs at once when no
// save is pending.
void FormDigest::runAfterSaves()
{
    m_saveLimit.stop();
    const auto waiting = std::exchange(m_afterSaves, {});
    for (const auto& next : waiting)
        next();
}

// The document list is refreshed first. The editor is then shown beside the tree before any save
// or load starts.
void FormDigest::DropTree1_FragmentClick(const QString& FragURL)
{
    Procedure proc(m_errors, "Digest", "DropTree1_FragmentClick", {FragURL});
    refreshDocs();
    UpdatesFreeze gel(this);
    showInNotesArea(m_editor);
    m_editor->show();
    // The fragment already in the editor is neither saved nor loaded again.
    if (!isSameFile(m_editor->DocURL(), FragURL)) {
        SaveFragIfDirty();
        // KEO is put offline before the editor loads the local fragment file.
        SetGlobalOffline(true);
        m_editor->DocLoadURL(FragURL);
        QString comment;
        proc.step(3, [&] { comment = fragmentsave::ReadComment(FragURL); });
        m_tree->SetFragmentComment(comment);
    }
    m_docBrowser->hide();
}

// Unlike a click, there is no save and no same-file check: the file is loaded again even when it
// is the one being edited.
void FormDigest::DropTree1_FragmentReload(const QString& FragURL)
{
    Procedure proc(m_errors, "Digest", "DropTree1_FragmentReload", {FragURL});
    UpdatesFreeze gel(this);
    SetGlobalOffline(true);
    m_editor->DocLoadURL(FragURL);
}

// The title and fragments are copied into the callback, because it may run only when a later
// DocSaved arrives.
void FormDigest::DropTree1_DocumentClick(const QString& title, const QList<Fragment>& Frags)
{
    Procedure proc(m_errors, "Digest", "DropTree1_DocumentClick", {title});
    refreshDocs();
    SaveFragIfDirty();
    // Rendered once the editor has written the fragment, so that the edit shows.
    afterSaves([this, title, Frags] { rendDocument(title, Frags); });
}

// If RendreDocument fails, the notes area stays as it was and the editor stays visible. The
// browser is shown before the editor is hidden, all under one freeze.
void FormDigest::rendDocument(const QString& title, const QList<Fragment>& Frags)
{
    Procedure proc(m_errors, "Digest", "rendDocument", {title});
    UpdatesFreeze gel(this);
    if (!m_notes->RendreDocument(title, Frags))
        return;
    m_docBrowser->show();
    showInNotesArea(m_docBrowser);
    SetGlobalOffline(true);
    m_docBrowser->Navigate2(m_user.FileDigestHtmlName());
    m_editor->hide();
}

void FormDigest::DropTree1_RootDocsModified()
{
    refreshDocs();
}

// The steps match rendDocument, except that the archive file is shown as it is and nothing is
// rendered first.
void FormDigest::DropTree1_DisplayArchive(const QString& ArcFileName)
{
    Procedure proc(m_errors, "Digest", "DropTree1_DisplayArchive", {ArcFileName});
    UpdatesFreeze gel(this);
    m_docBrowser->show();
    showInNotesArea(m_docBrowser);
    SetGlobalOffline(true);
    m_docBrowser->Navigate2(ArcFileName);
    m_editor->hide();
}

// The local copy is looked for in the history's session tree. A dialog appears when none is found.
void FormDigest::DropTree1_ViewLocalPage(const QString& PageFileName)
{
    Procedure proc(m_errors, "Digest", "DropTree1_ViewLocalPage", {PageFileName});
    if (!m_historique->AfficheCopieLocaleDansArbreSessions(PageFileName))
        m_dialogs.okBox(QStringLiteral("Pas de page locale associée à cet extrait"));
}

// An empty address is ignored: it neither navigates nor takes KEO offline.
void FormDigest::HistoryCtl_ReplayURL(const QString& adresse)
{
    Procedure proc(m_errors, "Digest", "HistoryCtl_ReplayURL", {adresse});
    if (adresse.isEmpty())
        return;
    SetGlobalOffline(true);
    m_histBrowser->Navigate(adresse);
}

void FormDigest::HistoryCtl_ErrorURL()
{
    m_dialogs.okBox(QStringLiteral("Page inaccessible..."));
}

// The window hides and hands the address to the navigation bar before closing, so the normal
// closing procedure still runs.
void FormDigest::HistoryCtl_NavURLdistant(const QString& adresse)
{
    Procedure proc(m_errors, "Digest", "HistoryCtl_NavURLdistant", {adresse});
    closeToBar(adresse);
}

} // namespace keo
