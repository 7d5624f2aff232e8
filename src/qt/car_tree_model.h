#pragma once
// The car tree shown in a QTreeView: an item model read straight from the layer's tree,
// so the view asks for labels and ticks only of the rows it draws, and no copy of
// tens of thousands of nodes is kept. Every node has a check box of its own that is not
// tied to its children or its parent. While the user finds, the rows are the layer's
// shown nodes only.
#include <QAbstractItemModel>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "form/car_tree.h"
#include "form/shown_tree.h"

namespace quorvane::qt {

class CarTreeModel final : public QAbstractItemModel {
  Q_OBJECT

 public:
  // Shows a tree of the four initial nodes until show() is given the layer's.
  explicit CarTreeModel(QObject* parent = nullptr);

  // Shows `shown`'s nodes of `tree`, which must both outlive the model, from the root
  // down; the view starts over with nothing expanded. Called again after the tree gained
  // nodes, or what is shown of it changed.
  void show(const form::CarTree& tree, const form::ShownTree& shown);
  // Every check box as the tree's ticks say (after the layer set them).
  void showTicks();
  // These nodes' check boxes as the tree's ticks say.
  void showTicks(std::span<const form::NodeId> nodes);
  // A node's tool tip, asked for only when the user points at its row.
  void setToolTips(std::function<std::string(form::NodeId)> toolTip) { toolTip_ = std::move(toolTip); }

  // The tree's node for an index of this model, and back (no index for a hidden node).
  std::optional<form::NodeId> nodeOf(const QModelIndex& index) const;
  QModelIndex indexOf(form::NodeId node) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // A check box set by the user: announced through tickChanged, which is to pass it to
  // the layer; the model then shows the tree's tick.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  void tickChanged(form::NodeId node, bool ticked);

 private:
  form::CarTree initial_;
  form::ShownTree initialShown_{initial_};
  const form::CarTree* tree_ = &initial_;
  const form::ShownTree* shown_ = &initialShown_;
  std::function<std::string(form::NodeId)> toolTip_;
};

}  // namespace quorvane::qt
