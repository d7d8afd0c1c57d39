/*
 * Wraps the NotesTree model in a widget: a toolbar, a view of the model, and a splitter pane
 * showing either the fragment pane or the document pane. The model's questions to its host go
 * through Host, which turns each one into a signal with an out-parameter. The DropTree's user
 * answers it in a slot, and the default value comes back when nothing is connected. m_following is
 * raised while this code itself drives the model. During that time, selection and click signals
 * from the view do not call NodeClick back, and expand or collapse signals only record the new
 * state in the model.
 */
#include "DropTree.h"

#include "DocProp.h"
#include "DropTreeImages.h"
#include "DropTreeView.h"
#include "FragProp.h"
#include "MTSplitter.h"
#include "OrgExtractWindow.h"
#include "core/base/Dialogs.h"
#include "core/base/ErrorHandler.h"
#include "core/notes/DocumentArchives.h"
#include "core/notes/FragmentCapture.h"
#include "core/notes/FragmentOrigin.h"
#include "core/notes/FragsTreeText.h"
#include "core/notes/NotesTree.h"
#include "core/notes/NotesTreeHost.h"
#include "ui/shell/RebarBand.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QVBoxLayout>

namespace keo {

// The model's questions, raised to the host as the control's events.
class DropTree::Host : public NotesTreeHost
{
public:
    explicit Host(DropTree& tree) : m_tree(tree) {}

    QString GetUserPath() override
    {
        // The answer comes back only if the slot runs before the emit returns, which is the case
        // with a direct connection.
        QString path;
        Q_EMIT m_tree.GetUserPath(path);
        return path;
    }
    QString GetUserPathHTML() override
    {
        QString path;
        Q_EMIT m_tree.GetUserPathHTML(path);
        return path;
    }
    NewFragmentFile GetFragmentFileName(const QString& URLDropped) override
    {
        NewFragmentFile file;
        // Both FragmentName and FragID are filled by the slot; they stay default-constructed when
        // no slot answers.
        Q_EMIT m_tree.GetFragmentFileName(URLDropped, file.FragmentName, file.FragID);
        return file;
    }
    QString getOriginalURL() override
    {
        QString address;
        Q_EMIT m_tree.getOriginalURL(address);
        return address;
    }
    bool ValidDropHTML(const QString& droppedText) override
    {
        // Starts false, so a drop counts as invalid when no slot answers.
        bool valid = false;
        Q_EMIT m_tree.ValidDropHTML(droppedText, valid);
        return valid;
    }

private:
    DropTree& m_tree;
};

namespace {

struct ButtonSpec
{
    // Null for the separator entry.
    const char* key;
    // The index of the button's picture in dropTreeImageStrip.
    int image;
    const char* toolTip;
};

// In button order; the separator stands between Delete and Up.
constexpr ButtonSpec kButtons[] = {
    {"NewDocument", 0, "Nouveau document"},
    {"NewFragment", 1, "Nouvel extrait"},
    {"Duplicate", 2, "Dupliquer l'extrait courant"},
    {"Delete", 3, "Supprimer"},
    {nullptr, 0, nullptr},
    {"Up", 6, "Déplacer vers le haut"},
    {"Down", 7, "Déplacer vers le bas"},
    {"InfoTab", 8, "Afficher les infos et les boutons"},
};

} // namespace

DropTree::DropTree(ErrorHandler& errors, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_errors(errors), m_dialogs(dialogs), m_host(std::make_unique<Host>(*this)),
      m_tree(std::make_unique<NotesTree>(errors, dialogs, *m_host)),
      m_capture(std::make_unique<FragmentCapture>(errors, dialogs, *m_host, *m_tree)),
      m_origin(std::make_unique<FragmentOrigin>(errors, dialogs, *m_tree)),
      m_archives(std::make_unique<DocumentArchives>(errors, dialogs, *m_host, *m_tree)),
      m_orgWindow(std::make_unique<OrgExtractWindow>()), m_toolbar(new QToolBar(this)),
      m_splitter(new MTSplitter(this)), m_view(new DropTreeView(m_splitter)),
      m_fragProp(new FragProp(m_splitter)), m_docProp(new DocProp(m_splitter))
{
    // The toolbar must exist before the RebarBand below is given it.
    buildToolbar();

    m_splitter->setObjectName(QStringLiteral("MTSplitter1"));
    // A stacked splitter whose second tile takes 20 to 50 percent of the space, with a bar of 90.
    m_splitter->setTileMode(SplitterLayout::Stacked);
    m_splitter->setTileBarSize(90);
    m_splitter->setMinTilePercent(20);
    m_splitter->setMaxTilePercent(50);
    m_splitter->setHotSplit(false);
    m_fragProp->setObjectName(QStringLiteral("FragProp1"));
    m_docProp->setObjectName(QStringLiteral("DocProp1"));
    m_view->setModel(m_tree.get());
    // The document pane starts as the attached pane, and the fragment pane stays hidden until a
    // fragment is clicked.
    m_fragProp->hide();
    m_splitter->AttachObjects(m_view, m_docProp);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* rebar = new RebarBand(QString(), m_toolbar, this);
    rebar->setObjectName(QStringLiteral("cReBar1"));
    layout->addWidget(rebar);
    layout->addWidget(m_splitter, 1);

    connectModel();
    connectView();
}

DropTree::~DropTree()
{
    // The view goes with the widgets, after the model.
    m_view->setModel(nullptr);
}

void DropTree::buildToolbar()
{
    m_toolbar->setObjectName(QStringLiteral("tbrButtons"));
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolbar->setMovable(false);
    const QList<QIcon> strip = dropTreeImageStrip();
    // Each entry either adds a separator or an icon-only action named after its key, so button()
    // can find the action later.
    for (const ButtonSpec& b : kButtons) {
        if (!b.key) {
            m_toolbar->addSeparator();
            continue;
        }
        const QString key = QLatin1String(b.key);
        QAction* action = m_toolbar->addAction(strip.at(b.image), QString());
        action->setObjectName(key);
        action->setToolTip(QString::fromUtf8(b.toolTip));
        // InfoTab is a toggle that starts checked, which matches the info pane shown at start.
        if (key == QStringLiteral("InfoTab")) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // The key is captured by value, so a single handler dispatches every button.
        connect(action, &QAction::triggered, this, [this, key] { tbrButtons_ButtonClick(key); });
    }
}

QAction* DropTree::button(const QString& key) const
{
    // A linear search on object names; nullptr when no action has that key.
    for (QAction* action : m_toolbar->actions())
        if (action->objectName() == key)
            return action;
    return nullptr;
}

void DropTree::connectModel()
{
    NotesTree* tree = m_tree.get();
    connect(tree, &NotesTree::FragmentClick, this, [this](const QString& FragURL) {
        // The fragment pane replaces the document pane before the host hears of the click.
        showPane(m_fragProp);
        Q_EMIT FragmentClick(FragURL);
    });
    connect(tree, &NotesTree::DocumentClick, this,
            [this](const QString& title, const QList<Fragment>& Frags) {
                showPane(m_docProp);
                Q_EMIT DocumentClick(title, Frags);
            });
    connect(tree, &NotesTree::RootDocsModified, this, &DropTree::RootDocsModified);
    // Moves in the model's selection are shown in the view by showSelection, under m_following.
    connect(tree, &NotesTree::selectionMoved, this, &DropTree::showSelection);
    connect(tree, &NotesTree::labelEditRequested, m_view,
            [this](const QModelIndex& index) { m_view->edit(index); });
    connectPanes();
}

void DropTree::connectPanes()
{
    connect(m_origin.get(), &FragmentOrigin::FragmentReload, this, &DropTree::FragmentReload);
    connect(m_origin.get(), &FragmentOrigin::ViewLocalPage, this, &DropTree::ViewLocalPage);
    connect(m_fragProp, &FragProp::OrgFragmentBrowse, this, &DropTree::OrgFragmentBrowse);
    connect(m_fragProp, &FragProp::OrgFragmentReload, this, [this] {
        // The reload may move the model's selection; under m_following the view does not send that
        // selection back as a click.
        const QScopedValueRollback following(m_following, true);
        m_origin->OrgFragmentReload();
    });
    connect(m_fragProp, &FragProp::ViewFragmentPage, this,
            [this] { m_origin->ViewFragmentPage(); });

    connect(m_archives.get(), &DocumentArchives::DisplayArchive, this, &DropTree::DisplayArchive);
    // The model's list changes are copied straight into the document pane.
    connect(m_archives.get(), &DocumentArchives::archiveListChanged, m_docProp,
            &DocProp::setArchiveNames);
    connect(m_docProp, &DocProp::ArchiveDoc, this, [this] { m_archives->ArchiveDoc(); });
    connect(m_docProp, &DocProp::ArchiveBrowse, this,
            [this](const QString& name) { m_archives->ArchiveBrowse(name); });
    connect(m_docProp, &DocProp::DeleteArchive, this, [this](const QString& name) {
        // Deleting changes the model's nodes, so the view's reactions are held off as for the
        // other operations that change the model.
        const QScopedValueRollback following(m_following, true);
        m_archives->DeleteArchive(name);
    });
}

void DropTree::connectView()
{
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Only a change made by the person reaches NodeClick; invalid indexes, which mean
                // no current node, are ignored.
                if (!m_following && current.isValid())
                    m_tree->NodeClick(m_tree->keyOf(current));
            });
    // A click on the node that is already current changes nothing in the selection model, so it
    // has its own signal.
    connect(m_view, &DropTreeView::currentClicked, this, [this](const QModelIndex& index) {
        if (!m_following)
            m_tree->NodeClick(m_tree->keyOf(index));
    });
    connect(m_view, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        const QString key = m_tree->keyOf(index);
        // While the code drives the model, an expansion is only recorded, so NodeExpand does not
        // run in a loop.
        if (m_following) {
            m_tree->setExpanded(key, true);
            return;
        }
        const QScopedValueRollback following(m_following, true);
        // m_following stays raised for the whole of NodeExpand, since it may itself expand nodes
        // in the view.
        m_tree->NodeExpand(key);
    });
    connect(m_view, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        const QString key = m_tree->keyOf(index);
        if (m_following) {
            m_tree->setExpanded(key, false);
            return;
        }
        const QScopedValueRollback following(m_following, true);
        m_tree->NodeCollapse(key);
    });
    connect(m_view, &DropTreeView::dragRequested, this, &DropTree::startDrag);
    connect(m_view, &DropTreeView::dropped, this, &DropTree::dropOnNode);
}

// --- Operations the host calls ---

void DropTree::RefreshDigestViewAfterTemplateChange()
{
    // Every operation that changes the model raises m_following for its duration and restores it
    // on return.
    const QScopedValueRollback following(m_following, true);
    m_tree->RefreshDigestViewAfterTemplateChange();
}

QString DropTree::InsertNewFragment(const QByteArray& htmlFormat, const QString& dropKey)
{
    const QScopedValueRollback following(m_following, true);
    return m_capture->InsertNewFragment(htmlFormat, dropKey);
}

NotesTree& DropTree::GetNodes() const
{
    return *m_tree;
}

int DropTree::ActiveRootDocIndex() const
{
    return m_tree->ActiveRootDocIndex();
}

void DropTree::SetActiveDoc(int index)
{
    const QScopedValueRollback following(m_following, true);
    m_tree->SetActiveDoc(index);
}

QString DropTree::GetFragmentComment() const
{
    return m_fragProp->comment();
}

void DropTree::SetFragmentComment(const QString& text)
{
    m_fragProp->setComment(text);
}

void DropTree::Init()
{
    const QScopedValueRollback following(m_following, true);
    m_tree->Init();
    // The archive list is read after the model's Init.
    m_docProp->setArchiveNames(m_archives->FillArchiveList());
}

QString DropTree::SerializeFragsTree() const
{
    // Serialisation only reads the model, so m_following is left as it is.
    return FragsTreeText(m_errors).SerializeFragsTree(*m_tree);
}

void DropTree::RebuildFragsTree(const QString& text)
{
    const QScopedValueRollback following(m_following, true);
    FragsTreeText(m_errors).RebuildFragsTree(*m_tree, text);
}

// --- The toolbar ---

void DropTree::tbrButtons_ButtonClick(const QString& key)
{
    const QScopedValueRollback following(m_following, true);
    // An unknown key does nothing.
    if (key == QStringLiteral("NewDocument")) {
        m_tree->NewDocument();
    } else if (key == QStringLiteral("NewFragment")) {
        m_tree->NewFragment();
    } else if (key == QStringLiteral("Duplicate")) {
        m_tree->Duplicate();
    } else if (key == QStringLiteral("Delete")) {
        m_tree->Delete();
    } else if (key == QStringLiteral("Up") || key == QStringLiteral("Down")) {
        // The nodes are rebuilt in place: the person sees only the result.
        m_view->setUpdatesEnabled(false);
        if (key == QStringLiteral("Up"))
            m_tree->Up();
        else
            m_tree->Down();
        m_view->setUpdatesEnabled(true);
    } else if (key == QStringLiteral("InfoTab")) {
        // The checked state, already toggled by the click, shows or hides the info side of the
        // splitter.
        m_splitter->setRightOrBottomVisible(button(key)->isChecked());
    }
}

// --- Selection ---

void DropTree::showPane(QWidget* pane)
{
    Procedure proc(m_errors, "DropTree", "TreeView1_NodeClick");
    // The pane not asked for is always hidden, so at most one of the two shows.
    QWidget* other = pane == m_fragProp ? static_cast<QWidget*>(m_docProp) : m_fragProp;
    other->hide();
    // The pane shows only while the info side is visible, so with InfoTab unchecked it stays
    // hidden.
    pane->setVisible(m_splitter->RightOrBottomVisible());
    // Only the attach runs as step 1 of proc; the hide and the refresh stay outside it.
    proc.step(1, [&] { m_splitter->AttachObjects(m_view, pane); });
    m_splitter->Refresh();
}

void DropTree::showSelection(const QModelIndex& index)
{
    const QScopedValueRollback following(m_following, true);
    // An invalid index means nothing is selected in the model.
    if (!index.isValid()) {
        m_view->clearSelection();
        return;
    }
    // Showing the node opens the documents above it.
    m_view->scrollTo(index);
    // setCurrentIndex emits currentChanged, which m_following keeps from reaching NodeClick.
    m_view->setCurrentIndex(index);
}

// --- The fragment pane ---

void DropTree::OrgFragmentBrowse()
{
    const QString address = m_origin->OrgFragmentBrowse();
    // An empty address opens no window.
    if (!address.isEmpty())
        m_orgWindow->show(address);
}

} // namespace keo
