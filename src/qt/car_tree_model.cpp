/*
 * Presents the layer's tree to Qt's item views without copying it. Each index carries its node's
 * number as internal id, so nodeOf and indexOf translate between the two and the other methods
 * build on them. Rows come from the shown tree, labels and ticks from the full one. A tick set by
 * the user leaves as a signal, and the view then reads the tree again.
 */
#include "qt/car_tree_model.h"

#include "qt/utf8_text.h"

namespace quorvane::qt {

using form::CarTree;
using form::NodeId;

CarTreeModel::CarTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

// Swapping the pointers inside the reset makes views drop their old indexes, whose ids would
// otherwise be read against the new tree.
void CarTreeModel::show(const CarTree& tree, const form::ShownTree& shown) {
  beginResetModel();
  tree_ = &tree;
  shown_ = &shown;
  endResetModel();
}

void CarTreeModel::showTicks() {
  // A change names siblings only: one for the root, one for each node's children.
  emit dataChanged(index(0, 0), index(0, 0), {Qt::CheckStateRole});
  for (NodeId node = 0; node < tree_->size(); ++node) {
    const auto below = shown_->children(node);
    if (below.empty()) continue;
    emit dataChanged(indexOf(below.front()), indexOf(below.back()), {Qt::CheckStateRole});
  }
}

// One change for each run of siblings, not one per node: a whole class is thousands.
void CarTreeModel::showTicks(std::span<const NodeId> nodes) {
  // Only neighbours in the list are joined, so nodes with parents A, A, B give two signals, while
  // A, B, A gives three. The signal spans the rows from the run's first node to its last, so
  // siblings must come in row order.
  for (std::size_t first = 0; first < nodes.size();) {
    std::size_t last = first;
    while (last + 1 < nodes.size() && tree_->parent(nodes[last + 1]) == tree_->parent(nodes[first])) ++last;
    const QModelIndex top = indexOf(nodes[first]), bottom = indexOf(nodes[last]);
    if (top.isValid() && bottom.isValid()) emit dataChanged(top, bottom, {Qt::CheckStateRole});
    first = last + 1;
  }
}

std::optional<NodeId> CarTreeModel::nodeOf(const QModelIndex& index) const {
  // Another model's internal id could pass for a node number here.
  if (!index.isValid() || index.model() != this) return std::nullopt;
  // The layer empties its tree when the window starts up again, just before the reset.
  if (index.internalId() >= tree_->size()) return std::nullopt;
  return static_cast<NodeId>(index.internalId());
}

QModelIndex CarTreeModel::indexOf(NodeId node) const {
  // A hidden node has no row, so it gets the invalid index.
  if (node >= tree_->size() || !shown_->shown(node)) return {};
  return createIndex(static_cast<int>(shown_->row(node)), 0, static_cast<quintptr>(node));
}

QModelIndex CarTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column != 0) return {};
  // The invalid parent stands for the level above the tree, whose one row is the root.
  if (!parent.isValid()) return row == 0 ? indexOf(CarTree::kRoot) : QModelIndex();
  const std::optional<NodeId> above = nodeOf(parent);
  if (!above) return {};
  const auto below = shown_->children(*above);
  if (static_cast<std::size_t>(row) >= below.size()) return {};
  return createIndex(row, 0, static_cast<quintptr>(below[static_cast<std::size_t>(row)]));
}

QModelIndex CarTreeModel::parent(const QModelIndex& child) const {
  const std::optional<NodeId> node = nodeOf(child);
  if (!node || *node == CarTree::kRoot) return {};
  return indexOf(tree_->parent(*node));
}

int CarTreeModel::rowCount(const QModelIndex& parent) const {
  // The count must agree with index(): one top row when the root is shown, none when it is hidden.
  if (!parent.isValid()) return shown_->shown(CarTree::kRoot) ? 1 : 0;
  const std::optional<NodeId> node = nodeOf(parent);
  // Children hang from column 0 only, as Qt expects of tree models.
  if (!node || parent.column() != 0) return 0;
  return static_cast<int>(shown_->children(*node).size());
}

int CarTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant CarTreeModel::data(const QModelIndex& index, int role) const {
  const std::optional<NodeId> node = nodeOf(index);
  if (!node) return {};
  switch (role) {
    case Qt::DisplayRole:
      return qs(tree_->label(*node));
    case Qt::CheckStateRole:
      return tree_->ticked(*node) ? Qt::Checked : Qt::Unchecked;
    case Qt::ToolTipRole: {
      if (!toolTip_) return {};
      const std::string tip = toolTip_(*node);
      return tip.empty() ? QVariant() : QVariant(qs(tip));
    }
    default:
      // An empty QVariant leaves the view to its defaults for the remaining roles, such as font
      // and colour.
      return {};
  }
}

bool CarTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const std::optional<NodeId> node = nodeOf(index);
  if (!node || role != Qt::CheckStateRole) return false;
  // The tree is not written here. The receiver has to update it during this signal, because the
  // dataChanged that follows makes the view read the tick again; if the receiver leaves the tick
  // as it was, the box goes back to it.
  emit tickChanged(*node, value.value<Qt::CheckState>() == Qt::Checked);
  emit dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags CarTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

}  // namespace quorvane::qt
