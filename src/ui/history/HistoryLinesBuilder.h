#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace keo {

class Histo;
struct RequeteMoteur;
struct RequeteSession;
struct RequeteSite;

// The content of the history viewer's chronological list and simple tree: one entry per
// history line, in order, appended as the history grows. The simple tree's root is followed by
// exactly one node per line.
class HistoryLinesBuilder : public QObject
{
    Q_OBJECT

public:
    HistoryLinesBuilder(QListWidget& list, QTreeWidget& tree);
    ~HistoryLinesBuilder() override;

    // From now on both views follow that history's new lines.
    void Follow(Histo* histo);
    // Both views again from every line of the history followed, the simple tree collapsed to
    // its last branch.
    void Build();
    // The line a node of the simple tree stands for; 0 for its root.
    static int NodeLine(const QTreeWidgetItem* node);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clear();
    void addLine(int position, bool live);
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& key, const QString& text,
                             int position);
    QTreeWidgetItem* addSessionNode(const QString& text, int position);
    QTreeWidgetItem* addEngineNode(const RequeteMoteur& line, int position);
    QTreeWidgetItem* addSiteNode(const RequeteSite& line, int position);
    // Keeps the last lines in sight in the list and the simple tree, once each is shown.
    void scrollViews();

    QListWidget& m_list;
    QTreeWidget& m_tree;
    QPointer<Histo> m_histo; // owned by the user
    QTreeWidgetItem* m_root = nullptr;
    // Where the simple tree stands: counters of the current session, request and site.
    int m_sessionNumber = 0;
    int m_requestNumber = 0;
    int m_siteNumber = 0;
    QString m_previousHost;
    QTreeWidgetItem* m_sessionNode = nullptr;
    QTreeWidgetItem* m_requestNode = nullptr;
    QTreeWidgetItem* m_siteNode = nullptr;
    // What a view not shown still has to scroll to: the last lines of the list, the last
    // node of the simple tree.
    bool m_listToScroll = false;
    QTreeWidgetItem* m_nodeToScroll = nullptr;
};

} // namespace keo
