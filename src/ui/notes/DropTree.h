#pragma once

#include "core/notes/Fragment.h"

#include <QByteArray>
#include <QList>
#include <QModelIndex>
#include <QString>
#include <QWidget>
#include <memory>

class QAction;
class QMimeData;
class QToolBar;

namespace keo {

class ErrorHandler;
class Dialogs;
class DocProp;
class DocumentArchives;
class DropTreeView;
class FragmentCapture;
class FragmentOrigin;
class FragProp;
class MTSplitter;
class NotesTree;
class OrgExtractWindow;

// The notes control of the note-taking window: the tree of documents and fragments with its
// toolbar, and under it the fragment pane or the document pane. It is a view of the notes
// model (NotesTree), which holds the tree and does the operations on its nodes; the captures,
// the fragment pane's and the document pane's work are done by the classes of the notes that
// work on that model. The control knows no file name of its own and asks its host through the
// events below, answered by direct connections.
class DropTree : public QWidget
{
    Q_OBJECT

public:
    explicit DropTree(ErrorHandler& errors, Dialogs& dialogs, QWidget* parent = nullptr);
    ~DropTree() override;

    // --- Operations the host calls ---
    // Acts as a click on the selected node (a document is rendered again).
    void RefreshDigestViewAfterTemplateChange();
    // A fragment from "HTML Format" data, under or after the drop node (the selected node
    // when empty); its key, or empty when nothing was made.
    QString InsertNewFragment(const QByteArray& htmlFormat, const QString& dropKey = QString());
    // The notes themselves: their nodes, records and file text.
    NotesTree& GetNodes() const;
    // 0-based position of the root document holding the selected node; -1 when none.
    int ActiveRootDocIndex() const;
    void SetActiveDoc(int index);
    // The comment of the fragment pane, lines separated by CR LF.
    QString GetFragmentComment() const;
    void SetFragmentComment(const QString& text);
    // One root document "Nouveau Document", selected and clicked; the archive list filled.
    void Init();
    QString SerializeFragsTree() const;
    void RebuildFragsTree(const QString& text);

    // --- Parts, for the window that assembles the notes and for tests ---
    QToolBar* tbrButtons() const { return m_toolbar; }
    // The toolbar button of that key: NewDocument, NewFragment, Duplicate, Delete, Up, Down,
    // InfoTab.
    QAction* button(const QString& key) const;
    DropTreeView* TreeView1() const { return m_view; }
    MTSplitter* MTSplitter1() const { return m_splitter; }
    FragProp* FragProp1() const { return m_fragProp; }
    DocProp* DocProp1() const { return m_docProp; }
    OrgExtractWindow* orgWindow() const { return m_orgWindow.get(); }

    // What a drop on a node does (the tree view's drop): HTML dragged from a page of KEO,
    // with that page's address, becomes a fragment if the host accepts it; a node of this tree
    // moves there. `source` is the object the drag came from.
    void dropOnNode(const QMimeData* data, QObject* source, const QModelIndex& target);
    // The address of the page a drag came from: the KEO web view that started it; empty for a
    // drag from outside KEO. A local page gives its path.
    static QString addressOfDragSource(QObject* source);

Q_SIGNALS:
    // --- Events raised to the host ---
    void FragmentClick(const QString& FragURL);
    void FragmentReload(const QString& FragURL);
    void DocumentClick(const QString& title, const QList<keo::Fragment>& Frags);
    // The user folder followed by "/".
    void GetUserPath(QString& UserPath);
    // The user's html folder followed by "/".
    void GetUserPathHTML(QString& UserPathHTML);
    void GetFragmentFileName(const QString& URLDropped, QString& FragmentName, int& FragID);
    void getOriginalURL(QString& OrgDocURL);
    void RootDocsModified();
    void DisplayArchive(const QString& ArcFileName);
    // The host sets `valid` only when the dropped HTML comes from the page it shows.
    void ValidDropHTML(const QString& droppedText, bool& valid);
    void ViewLocalPage(const QString& PageFileName);

private:
    class Host;

    void buildToolbar();
    void connectModel();
    void connectPanes();
    void connectView();
    void tbrButtons_ButtonClick(const QString& key);
    void showPane(QWidget* pane);
    void showSelection(const QModelIndex& index);
    void startDrag(const QModelIndex& index);
    void OrgFragmentBrowse();

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<NotesTree> m_tree;
    std::unique_ptr<FragmentCapture> m_capture;
    std::unique_ptr<FragmentOrigin> m_origin;
    std::unique_ptr<DocumentArchives> m_archives;
    std::unique_ptr<OrgExtractWindow> m_orgWindow;
    QToolBar* m_toolbar;
    MTSplitter* m_splitter;
    DropTreeView* m_view;
    FragProp* m_fragProp;
    DocProp* m_docProp;
    // The view follows the model: its own signals are not clicks then.
    bool m_following = false;
};

} // namespace keo
