#pragma once
// The car tree model shown in a QTreeWidget: one item per node, in the model's order,
// each with a check box of its own that is not tied to its children or its parent.
#include <QTreeWidget>
#include <optional>

#include "form/car_tree.h"

namespace quorvane {

// Sets the tree up (no header, whole-row selection, labels not editable) with the
// model's four initial nodes, none expanded.
void setUpCarTree(QTreeWidget& widget, const form::CarTree& tree);

// Adds the nodes the model has below its class nodes (once, after the model was filled).
void showCarNodes(QTreeWidget& widget, const form::CarTree& tree);

// Every item's check box as the model's tick says (after the layer set the ticks).
void showCarTicks(QTreeWidget& widget, const form::CarTree& tree);

// The model's node for a tree item, found by the item's child positions from the root.
std::optional<form::NodeId> nodeOf(const form::CarTree& tree, const QTreeWidgetItem& item);

}  // namespace quorvane
