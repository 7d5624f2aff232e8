/*
 * Mirrors a car tree model into a QTreeWidget by position alone: an item's n-th child stands for
 * the n-th child of its node, and no node id is kept in the items. setUpCarTree must run first, as
 * showCarNodes hangs the deeper nodes under the class items it made. showCarTicks copies the ticks
 * from model to widget, and nodeOf goes the other way, from item to node. Sorting or moving items
 * would break both.
 */
#include "qt/car_tree_widget.h"

#include <QHeaderView>
#include <algorithm>
#include <vector>

namespace quorvane {

namespace {
QTreeWidgetItem* newItem(const std::string& label) {
  auto* item = new QTreeWidgetItem;
  item->setText(0, QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  item->setCheckState(0, Qt::Unchecked);
  return item;
}

// Built detached and attached in one go: far cheaper than growing the live tree item by item.
QTreeWidgetItem* subtree(const form::CarTree& tree, form::NodeId node) {
  QTreeWidgetItem* item = newItem(tree.label(node));
  QList<QTreeWidgetItem*> below;
  below.reserve(static_cast<qsizetype>(tree.children(node).size()));
  for (form::NodeId child : tree.children(node)) below.append(subtree(tree, child));
  item->addChildren(below);
  return item;
}
}  // namespace

void setUpCarTree(QTreeWidget& widget, const form::CarTree& tree) {
  widget.setColumnCount(1);
  widget.header()->hide();
  widget.setSelectionBehavior(QAbstractItemView::SelectRows);
  widget.setAllColumnsShowFocus(true);
  widget.setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The classes are hung on the root while it is still detached, so the widget takes in one
  // finished item.
  QTreeWidgetItem* root = newItem(tree.label(form::CarTree::kRoot));
  for (form::NodeId carClass : tree.children(form::CarTree::kRoot)) root->addChild(newItem(tree.label(carClass)));
  widget.addTopLevelItem(root);
}

void showCarNodes(QTreeWidget& widget, const form::CarTree& tree) {
  QTreeWidgetItem* root = widget.topLevelItem(0);
  const auto classes = tree.children(form::CarTree::kRoot);
  // Ends with the shorter of the two lists, so a class without an item is passed over.
  for (std::size_t c = 0; c < classes.size() && static_cast<int>(c) < root->childCount(); ++c) {
    QList<QTreeWidgetItem*> models;
    for (form::NodeId model : tree.children(classes[c])) models.append(subtree(tree, model));
    root->child(static_cast<int>(c))->addChildren(models);
  }
}

namespace {
// Walks items and nodes in step, so it may run before showCarNodes: where either side has no more
// children it stops.
void showTicks(QTreeWidgetItem& item, const form::CarTree& tree, form::NodeId node) {
  item.setCheckState(0, tree.ticked(node) ? Qt::Checked : Qt::Unchecked);
  const auto below = tree.children(node);
  for (std::size_t i = 0; i < below.size() && static_cast<int>(i) < item.childCount(); ++i)
    showTicks(*item.child(static_cast<int>(i)), tree, below[i]);
}
}  // namespace

void showCarTicks(QTreeWidget& widget, const form::CarTree& tree) {
  if (QTreeWidgetItem* root = widget.topLevelItem(0)) showTicks(*root, tree, form::CarTree::kRoot);
}

// The path is gathered from the item upwards and then reversed. The third model of the second
// class gives 2, 1, which becomes 1, 2; the root gives an empty path.
std::optional<form::NodeId> nodeOf(const form::CarTree& tree, const QTreeWidgetItem& item) {
  std::vector<std::size_t> path;
  const QTreeWidgetItem* at = &item;
  for (; at->parent(); at = at->parent())
    path.push_back(static_cast<std::size_t>(at->parent()->indexOfChild(const_cast<QTreeWidgetItem*>(at))));
  // Only the first top-level item stands for the model's root. An item in no widget skips this
  // test and is judged by its path.
  if (at->treeWidget() && at->treeWidget()->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(at)) != 0)
    return std::nullopt;
  std::reverse(path.begin(), path.end());
  return tree.nodeAt(path);
}

}  // namespace quorvane
