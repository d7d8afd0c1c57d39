#pragma once

#include <QString>
#include <Qt>

class QTreeWidget;
class QTreeWidgetItem;

namespace keo {

// What the history viewer's two trees share: a node's key and the opening of the last branch.
namespace treenodes {

// Where a node keeps its key; a node without one answers the empty text.
constexpr int KeyRole = Qt::UserRole;

QString KeyOf(const QTreeWidgetItem* node);

// Collapses every child of the root but the last, opens the last and shows it, and so on for
// three levels below the root.
void CollapseToLastBranch(QTreeWidget& tree, QTreeWidgetItem* root);

} // namespace treenodes
} // namespace keo
