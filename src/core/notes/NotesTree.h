#pragma once

#include "Fragment.h"

#include <QAbstractItemModel>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

namespace keo {

class Dialogs;
class ErrorHandler;
class NotesTreeHost;
struct NotesNode;

// A pupil's notes: a forest of documents holding fragments and sub-documents, with the
// fragment records, the node keys, the current node and the operations on the nodes. The tree
// control of the note-taking window is a view of this model; it reports the person's clicks
// here and follows `selectionMoved`. The text of fragments.txt (FragsTreeText), the captures
// (FragmentCapture), the fragment pane (FragmentOrigin) and the archives (DocumentArchives)
// work on it from outside.
//
// Operations named after a toolbar button act on the current node, as the buttons do.
class NotesTree : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Image { DocumentImage = 1, FragmentImage = 2 };
    enum Role { KeyRole = Qt::UserRole + 1, ImageRole };

    NotesTree(ErrorHandler& errors, Dialogs& dialogs, NotesTreeHost& host,
              QObject* parent = nullptr);
    ~NotesTree() override;

    // --- The model ---
    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The label edit: see Rename.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // --- Keys: "D" + n for documents, "E" + n for fragments, unique for the life of the tree ---
    QString GetNewDocumentKey();
    QString GetNewFragmentKey();
    static bool IsDocumentKey(const QString& key);
    static bool IsFragmentKey(const QString& key);

    // --- Nodes by key; an unknown key gives empty answers ---
    QModelIndex indexOfKey(const QString& key) const;
    QString keyOf(const QModelIndex& index) const;
    bool contains(const QString& key) const;
    QString text(const QString& key) const;
    int image(const QString& key) const;
    // The record of a fragment node, or nothing.
    const Fragment* record(const QString& key) const;
    // The children of a node in order; the roots for an empty key.
    QStringList childKeys(const QString& key = QString()) const;
    QString parentKey(const QString& key) const;
    bool isExpanded(const QString& key) const;
    void setExpanded(const QString& key, bool expanded);
    // Number of fragment records.
    int recordCount() const { return static_cast<int>(m_recordCount); }

    // --- Current node and clicks ---
    QString selectedKey() const { return m_selected; }
    // Makes a node current without acting as a click.
    void select(const QString& key);
    // The click: a fragment raises FragmentClick, a document DocumentClick with its listing.
    void NodeClick(const QString& key);
    void NodeCollapse(const QString& key);
    void NodeExpand(const QString& key);
    // 0-based position of the root document holding the current node; -1 when none.
    int ActiveRootDocIndex() const;
    void SetActiveDoc(int index);
    void RefreshDigestViewAfterTemplateChange();

    // --- Start-up and listings ---
    // One root document "Nouveau Document", current and clicked.
    void Init();
    // A document listed in pre-order: its heading entry, then fragments and sub-documents.
    QList<Fragment> AssembleFragments(const QString& key) const;
    // The first document of that title in tree order (sub-documents included); empty if none.
    QString findDocument(const QString& title) const;

    // --- The nodes themselves, for the readers and writers of the notes ---
    // The invisible node above the root documents.
    const NotesNode& topNode() const { return *m_root; }
    const NotesNode* findNode(const QString& key) const { return node(key); }
    // Every node replaced by the documents under `top`, whose keys this tree gave; the first
    // root becomes current and the timer is started. No document gives the start-up document.
    void replaceDocuments(std::unique_ptr<NotesNode> top);
    // The user's html folder followed by "/", where the fragments' files lie.
    QString htmlFolder() const;
    // A fragment node "Nouvel extrait " + its number, last in a document or right after a
    // fragment, with that record; not made current. Its key.
    QString addFragment(const QString& placeKey, Fragment record);

    // --- Toolbar; each returns the key of the node it made, or empty when it did nothing ---
    QString NewDocument();
    QString NewFragment();
    QString Duplicate();
    void Delete();
    void Up();
    void Down();
    // Ends a label edit: an empty text is refused with a beep.
    bool Rename(const QString& key, const QString& newText);

    // --- Drag and drop ---
    // "DropTree Format": the key's characters, then zeros, in 10 bytes.
    static QByteArray DropTreeData(const QString& key);
    static QString KeyFromDropTreeData(const QByteArray& data);
    // What dragging a node gives: nothing for a root document.
    QByteArray DragData(const QString& key) const;
    // Drops a node of the tree on a target; false when the drop is refused (a root document,
    // or a target inside the dragged subtree).
    bool DropNode(const QString& draggedKey, const QString& targetKey);

    // --- The root-documents timer ---
    bool rootDocsTimerPending() const { return m_timerPending; }
    void Timer1_Timer();

Q_SIGNALS:
    void FragmentClick(const QString& FragURL);
    void DocumentClick(const QString& title, const QList<keo::Fragment>& Frags);
    void RootDocsModified();
    // For the view: the current node moved there; a new node's label is to be edited.
    void selectionMoved(const QModelIndex& index);
    void labelEditRequested(const QModelIndex& index);

private:
    NotesNode* nodeOf(const QModelIndex& index) const;
    NotesNode* node(const QString& key) const;
    QModelIndex indexOf(const NotesNode* node) const;
    int rowOf(const NotesNode* node) const;
    int depthOf(const NotesNode* node) const;

    NotesNode* insertNode(NotesNode* parent, int row, std::unique_ptr<NotesNode> node);
    void insertAfter(NotesNode* sibling, std::unique_ptr<NotesNode> node);
    std::unique_ptr<NotesNode> newDocumentNode(const QString& key, const QString& text);
    std::unique_ptr<NotesNode> newFragmentNode(const QString& key, const Fragment& record);
    void indexSubtree(NotesNode* node);
    void forgetSubtree(NotesNode* node);
    void removeNode(NotesNode* node);
    void clearTree();
    // Moves a node with its subtree; `row` counts the new parent's children before the move.
    bool moveNode(NotesNode* node, NotesNode* newParent, int row);
    void showNew(NotesNode* node);

    NotesNode* deleteNode(NotesNode* node);
    void deleteFragmentFiles(const Fragment& record);
    QString addStartDocument();
    void startRootDocsTimer();

    ErrorHandler& m_errors;
    Dialogs& m_dialogs;
    NotesTreeHost& m_host;
    std::unique_ptr<NotesNode> m_root;
    QHash<QString, NotesNode*> m_byKey;
    qsizetype m_recordCount = 0;
    quint32 m_documentCounter = 0;
    quint32 m_fragmentCounter = 0;
    QString m_selected;
    QTimer m_timer;
    bool m_timerPending = false;
};

} // namespace keo
