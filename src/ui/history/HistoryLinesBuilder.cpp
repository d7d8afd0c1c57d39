/*
 * Fills the chronological list and the simple tree from a history: one list item per line, and one
 * tree node per session, search or site line. In the tree, sites nest under the search, the
 * session or the root before them. Follow connects to the history's LineAdded so that new lines
 * are appended live, while Build clears both views and replays every line. The counters and nodes
 * of the current session, request and site are the state that addLine shares with the three node
 * builders; clear resets them. Scrolling to new lines waits until a view is shown, through an
 * event filter on both views.
 */
#include "HistoryLinesBuilder.h"

#include "TreeNodes.h"
#include "core/history/Histo.h"

#include <QEvent>
#include <QListWidget>
#include <QTreeWidget>

namespace keo {
namespace {

// A role of its own for the line number, read back by NodeLine.
constexpr int kLineRole = Qt::UserRole + 1;

} // namespace

HistoryLinesBuilder::HistoryLinesBuilder(QListWidget& list, QTreeWidget& tree)
    : m_list(list), m_tree(tree)
{
    // The filters catch each view's Show event, to do the scrolls it put off.
    m_list.installEventFilter(this);
    m_tree.installEventFilter(this);
}

HistoryLinesBuilder::~HistoryLinesBuilder() = default;

int HistoryLinesBuilder::NodeLine(const QTreeWidgetItem* node)
{
    // The root carries no line, so toInt on its empty value gives 0.
    return node ? node->data(0, kLineRole).toInt() : 0;
}

void HistoryLinesBuilder::Follow(Histo* histo)
{
    // The same history again adds no second connection.
    if (m_histo == histo)
        return;
    // Drops every connection from the old history to this builder, so its new lines no longer
    // reach these views.
    if (m_histo)
        disconnect(m_histo, nullptr, this, nullptr);
    m_histo = histo;
    if (histo)
        connect(histo, &Histo::LineAdded, this, [this](int position) { addLine(position, true); });
}

void HistoryLinesBuilder::Build()
{
    // clear also resets the counters, so keys restart at sess1 as in a fresh walk.
    clear();
    if (m_histo) {
        for (int position = 1; position <= m_histo->Count(); ++position)
            addLine(position, false);
    }
    treenodes::CollapseToLastBranch(m_tree, m_root);
}

void HistoryLinesBuilder::clear()
{
    m_list.clear();
    m_tree.clear();
    m_root = new QTreeWidgetItem(&m_tree, QStringList(QStringLiteral("Debut d'historique")));
    m_root->setData(0, treenodes::KeyRole, QStringLiteral("root"));
    m_sessionNumber = m_requestNumber = m_siteNumber = 0;
    m_previousHost.clear();
    m_sessionNode = m_requestNode = m_siteNode = nullptr;
    m_listToScroll = false;
    m_nodeToScroll = nullptr;
    // A new list has no line before its first one to compare hosts with.
    if (m_histo) {
        m_histo->ReqAff.reset();
        m_histo->PremierAffichage = true;
    }
}

QTreeWidgetItem* HistoryLinesBuilder::addNode(QTreeWidgetItem* parent, const QString& key,
                                              const QString& text, int position)
{
    auto* node = new QTreeWidgetItem(parent, QStringList(text));
    // Further pages of the same site get no key.
    if (!key.isEmpty())
        node->setData(0, treenodes::KeyRole, key);
    // Each node knows its line, so that a history not opening on a session line still
    // replays the right one.
    node->setData(0, kLineRole, position);
    return node;
}

void HistoryLinesBuilder::addLine(int position, bool live)
{
    // The history numbers its lines from 1 to Count.
    const HistoLine& line = m_histo->Item(position);
    QTreeWidgetItem* added = nullptr;
    QString listText;
    if (const auto* session = std::get_if<RequeteSession>(&line)) {
        listText = m_histo->Str2Display_RequeteSession(*session);
        added = addSessionNode(listText, position);
    } else if (const auto* engine = std::get_if<RequeteMoteur>(&line)) {
        listText = m_histo->Str2Display_RequeteMoteur(*engine);
        added = addEngineNode(*engine, position);
    } else if (const auto* site = std::get_if<RequeteSite>(&line)) {
        listText = m_histo->Str2Display_RequeteSite(*site);
        added = addSiteNode(*site, position);
    }
    // Every line adds one list item, so row r always stands for line r + 1, as the list's click
    // handler relies on.
    m_list.addItem(listText);
    // While building, nothing is opened or scrolled; the tree is collapsed once at the end.
    if (!live)
        return;
    m_listToScroll = true;
    if (added) {
        // Its branch opens now, shown or not, as scrolling to it would open it.
        for (QTreeWidgetItem* parent = added->parent(); parent; parent = parent->parent()) {
            if (!parent->isExpanded())
                parent->setExpanded(true);
        }
        m_nodeToScroll = added;
    }
    scrollViews();
}

QTreeWidgetItem* HistoryLinesBuilder::addSessionNode(const QString& text, int position)
{
    ++m_sessionNumber;
    // A new session resets the request and site counters, so the first site of session 2 is keyed
    // sess2rech0site1 until a search comes.
    m_requestNumber = m_siteNumber = 0;
    m_previousHost.clear();
    m_requestNode = m_siteNode = nullptr;
    m_sessionNode =
        addNode(m_root, QStringLiteral("sess") + QString::number(m_sessionNumber), text, position);
    return m_sessionNode;
}

QTreeWidgetItem* HistoryLinesBuilder::addEngineNode(const RequeteMoteur& line, int position)
{
    // Without a session line before, the session level is the root.
    QTreeWidgetItem* sessionLevel = m_sessionNode ? m_sessionNode : m_root;
    ++m_requestNumber;
    m_requestNode = addNode(sessionLevel,
                            QStringLiteral("sess") + QString::number(m_sessionNumber) +
                                QStringLiteral("rech") + QString::number(m_requestNumber),
                            m_histo->Str2DispReqMoteur(line), position);
    // Each search numbers its sites afresh and forgets the last host, so the same host after a
    // search opens a new site node.
    m_siteNumber = 0;
    m_previousHost.clear();
    m_siteNode = nullptr;
    return m_requestNode;
}

QTreeWidgetItem* HistoryLinesBuilder::addSiteNode(const RequeteSite& line, int position)
{
    // Consecutive site lines on one host go under that host's node without a key: for hosts a, a,
    // b in request 1 of session 1, the second a nests under sess1rech1site1 and b becomes
    // sess1rech1site2.
    if (m_siteNode && line.Site == m_previousHost)
        return addNode(m_siteNode, QString(), m_histo->Str2DispReqSite(line, true), position);
    m_previousHost = line.Site;
    ++m_siteNumber;
    // A new site's parent is the current search, else the session, else the root.
    QTreeWidgetItem* parent =
        m_requestNode ? m_requestNode : (m_sessionNode ? m_sessionNode : m_root);
    m_siteNode = addNode(parent,
                         QStringLiteral("sess") + QString::number(m_sessionNumber) +
                             QStringLiteral("rech") + QString::number(m_requestNumber) +
                             QStringLiteral("site") + QString::number(m_siteNumber),
                         m_histo->Str2DispReqSite(line, false), position);
    return m_siteNode;
}

void HistoryLinesBuilder::scrollViews()
{
    // Scrolling lays a view out at once, over all its lines; a hidden view is laid out only
    // when shown. So a view not shown scrolls when it is, not at each line.
    if (m_listToScroll && m_list.isVisible()) {
        m_listToScroll = false;
        const int count = m_list.count();
        // The last lines stay in sight.
        if (count >= 6)
            m_list.scrollToItem(m_list.item(count - 5), QAbstractItemView::PositionAtTop);
    }
    if (m_nodeToScroll && m_tree.isVisible()) {
        m_tree.scrollToItem(m_nodeToScroll);
        m_nodeToScroll = nullptr;
    }
}

bool HistoryLinesBuilder::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == &m_list || watched == &m_tree) && event->type() == QEvent::Show)
        scrollViews();
    // The event always goes on to the view; the filter never stops it.
    return QObject::eventFilter(watched, event);
}

} // namespace keo
