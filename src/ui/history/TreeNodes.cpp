/*
 * Reads the key a tree item stores, and opens only the last branch of a tree, collapsing its
 * siblings level by level.
 */
#include "TreeNodes.h"

#include <QTreeWidget>

namespace keo::treenodes {

QString KeyOf(const QTreeWidgetItem* node)
{
    return node ? node->data(0, KeyRole).toString() : QString();
}

void CollapseToLastBranch(QTreeWidget& tree, QTreeWidgetItem* root)
{
    root->setExpanded(true);
    QTreeWidgetItem* parent = root;
    // At most three levels below the root, meaning session, search and site. The loop stops early
    // at a node without children.
    for (int level = 0; level < 3 && parent->childCount() > 0; ++level) {
        const int last = parent->childCount() - 1;
        for (int i = 0; i < last; ++i)
            parent->child(i)->setExpanded(false);
        parent = parent->child(last);
        parent->setExpanded(true);
        tree.scrollToItem(parent);
    }
}

} // namespace keo::treenodes
