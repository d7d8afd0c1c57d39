/*
 * Builds the history viewer control: three views stacked under a band that holds the toolbar and
 * the mode selector, with one view visible at a time. The constructor creates the views before the
 * two builders that fill them. It then makes the toolbar, the context menu and the click
 * connections, lays everything out and resets the sessions tree. Init must run after the ModeProf
 * and NavLocale properties are set: it reads them to show the selector and the copy button, then
 * points both builders at the session's current history and builds their contents.
 */
#include "HistoryCtl2.h"

#include "HistoryLinesBuilder.h"
#include "TreeNodes.h"
#include "core/history/Histo.h"
#include "core/shell/UserSession.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace keo {

// The builders hold references to the views, so the views must exist first; members initialise in
// declaration order, which puts the four views ahead of the builders.
HistoryCtl2::HistoryCtl2(Dialogs& dialogs, AppSettings& settings, UserSession& session,
                         QWidget* parent)
    : QWidget(parent), m_dialogs(dialogs), m_settings(settings), m_session(session),
      m_sessionsTree(new QTreeWidget(this)), m_modeSelector(new QComboBox(this)),
      m_list(new QListWidget(this)), m_simpleTree(new QTreeWidget(this)),
      m_sessions(std::make_unique<SessionsTreeBuilder>(*m_sessionsTree)),
      m_lines(std::make_unique<HistoryLinesBuilder>(*m_list, *m_simpleTree))
{
    // Rows of one height: a view of tens of thousands of lines scrolls without measuring
    // each of them.
    for (QTreeWidget* tree : {m_sessionsTree, m_simpleTree}) {
        tree->setHeaderHidden(true);
        tree->setColumnCount(1);
        tree->setUniformRowHeights(true);
    }
    m_list->setUniformItemSizes(true);
    // The toolbar must exist before layOut puts it in the band, and the click connections need the
    // views already made.
    buildToolbar();
    buildContextMenu();
    connectClicks();
    layOut();
    // Index 0 shows the sessions tree, 1 the simple tree and 2 the chronological list.
    connect(m_modeSelector, &QComboBox::currentIndexChanged, this, &HistoryCtl2::showMode);
    ArbreSessionsInitAffichage();
}

HistoryCtl2::~HistoryCtl2() = default;

void HistoryCtl2::layOut()
{
    // Hidden until Init shows it, and only in ModeProf; at start the sessions tree is the one view
    // visible.
    m_modeSelector->hide();
    auto* bands = new QHBoxLayout;
    bands->setContentsMargins(0, 0, 0, 0);
    bands->addWidget(m_toolbar);
    bands->addWidget(m_modeSelector);
    bands->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bands);
    layout->addWidget(m_sessionsTree);
    layout->addWidget(m_simpleTree);
    layout->addWidget(m_list);
    m_simpleTree->hide();
    m_list->hide();
}

void HistoryCtl2::Init()
{
    {
        // Blocks currentIndexChanged while the items are refilled, so clearing does not reach
        // showMode with -1; showMode(0) is then called once.
        const QSignalBlocker quiet(m_modeSelector);
        m_modeSelector->clear();
        m_modeSelector->addItems(
            {QStringLiteral("Sessions"), QStringLiteral("Arbre"), QStringLiteral("Chrono")});
        m_modeSelector->setCurrentIndex(0);
    }
    showMode(0);
    m_modeSelector->setVisible(ModeProf);
    m_affCopieButton->setVisible(NavLocale);
    // The history is read here, not in the constructor, so a later Init follows the history the
    // session now holds.
    m_histo = m_session.CurrentHisto();
    m_lines->Follow(m_histo);
    m_sessions->Follow(m_histo, ModeProf);
    // Build clears and refills the list and the simple tree from every line; the sessions tree is
    // built after.
    m_lines->Build();
    m_sessions->Build();
}

Histo* HistoryCtl2::CurrentHisto() const
{
    return m_histo;
}

void HistoryCtl2::showMode(int mode)
{
    // Any other value, such as -1 from an emptied selector, hides all three views.
    m_sessionsTree->setVisible(mode == 0);
    m_simpleTree->setVisible(mode == 1);
    m_list->setVisible(mode == 2);
}

void HistoryCtl2::ArbreSessionsInitAffichage()
{
    m_sessions->Reset();
}

QTreeWidgetItem* HistoryCtl2::Node(const QString& key) const
{
    return m_sessions->Node(key);
}

QString HistoryCtl2::NodeKey(const QTreeWidgetItem* node)
{
    return treenodes::KeyOf(node);
}

int HistoryCtl2::NodeLine(const QTreeWidgetItem* node)
{
    return HistoryLinesBuilder::NodeLine(node);
}

} // namespace keo
