#include "qt/car_tree_model.h"

namespace quorvane::qt {

using form::CarTree;
using form::NodeId;

CarTreeModel::CarTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void CarTreeModel::show(const CarTree& tree) {
  beginResetModel();
  tree_ = &tree;
  endResetModel();
}

void CarTreeModel::showTicks() {
  // A change names siblings only: one for the root, one for each node's children.
  emit dataChanged(index(0, 0), index(0, 0), {Qt::CheckStateRole});
  for (NodeId node = 0; node < tree_->size(); ++node) {
    const auto below = tree_->children(node);
    if (below.empty()) continue;
    emit dataChanged(indexOf(below.front()), indexOf(below.back()), {Qt::CheckStateRole});
  }
}

std::optional<NodeId> CarTreeModel::nodeOf(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this) return std::nullopt;
  // The layer empties its tree when the window starts up again, just before the reset.
  if (index.internalId() >= tree_->size()) return std::nullopt;
  return static_cast<NodeId>(index.internalId());
}

QModelIndex CarTreeModel::indexOf(NodeId node) const {
  if (node >= tree_->size()) return {};
  return createIndex(static_cast<int>(tree_->row(node)), 0, static_cast<quintptr>(node));
}

QModelIndex CarTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column != 0) return {};
  if (!parent.isValid()) return row == 0 ? createIndex(0, 0, static_cast<quintptr>(CarTree::kRoot)) : QModelIndex();
  const std::optional<NodeId> above = nodeOf(parent);
  if (!above) return {};
  const auto below = tree_->children(*above);
  if (static_cast<std::size_t>(row) >= below.size()) return {};
  return createIndex(row, 0, static_cast<quintptr>(below[static_cast<std::size_t>(row)]));
}

QModelIndex CarTreeModel::parent(const QModelIndex& child) const {
  const std::optional<NodeId> node = nodeOf(child);
  if (!node || *node == CarTree::kRoot) return {};
  return indexOf(tree_->parent(*node));
}

int CarTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return 1;
  const std::optional<NodeId> node = nodeOf(parent);
  if (!node || parent.column() != 0) return 0;
  return static_cast<int>(tree_->children(*node).size());
}

int CarTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant CarTreeModel::data(const QModelIndex& index, int role) const {
  const std::optional<NodeId> node = nodeOf(index);
  if (!node) return {};
  switch (role) {
    case Qt::DisplayRole: {
      const std::string& label = tree_->label(*node);
      return QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    }
    case Qt::CheckStateRole:
      return tree_->ticked(*node) ? Qt::Checked : Qt::Unchecked;
    default:
      return {};
  }
}

bool CarTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  const std::optional<NodeId> node = nodeOf(index);
  if (!node || role != Qt::CheckStateRole) return false;
  emit tickChanged(*node, value.value<Qt::CheckState>() == Qt::Checked);
  emit dataChanged(index, index, {Qt::CheckStateRole});
  return true;
}

Qt::ItemFlags CarTreeModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

}  // namespace quorvane::qt
