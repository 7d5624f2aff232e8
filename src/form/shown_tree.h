#pragma once
// Which nodes of the car tree are shown while the user finds: narrowed to the nodes whose
// label, or an ancestor's, holds the find box's text, and to ticked cars if asked, with
// the ancestors of each kept so its place shows. Ticks are never touched here; a window
// reads the shown children in place of the tree's own.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "form/car_tree.h"

namespace quorvane::form {

class ShownTree {
 public:
  // Everything shown. `tree` must outlive this.
  explicit ShownTree(const CarTree& tree) : tree_(&tree) {}

  // Shows the nodes whose label, or whose ancestor's label, contains `find` (letter case
  // ignored), and their ancestors. With `onlyTicked`, of the car nodes only the ticked ones
  // stay, and of the others those above them. Nothing typed and not only ticked: all.
  // Returns the nodes to open so each match can be seen, parents before children: the
  // ancestors of every shown node whose own label matched, and with `onlyTicked` of every
  // shown car. Later ticks do not change what is shown until the next narrow.
  std::vector<NodeId> narrow(std::string_view find, bool onlyTicked);

  bool narrowed() const { return !row_.empty(); }
  bool shown(NodeId node) const { return row_.empty() || row_[node] != kHidden; }
  // The shown children, in the tree's order, and a shown node's place among its shown siblings.
  std::span<const NodeId> children(NodeId node) const;
  std::size_t row(NodeId node) const { return row_.empty() ? tree_->row(node) : row_[node]; }

  // The shown car nodes at or below `node`, in tree order: what a tick on the whole
  // branch takes.
  std::vector<NodeId> carsBelow(NodeId node) const;

 private:
  static constexpr std::uint32_t kHidden = UINT32_MAX;
  const CarTree* tree_;
  // Empty while everything is shown, so the tree costs nothing more then.
  std::vector<std::uint32_t> row_;    // by node: its shown row, or kHidden
  std::vector<std::uint32_t> first_;  // by node: where its shown children begin in kids_; one more at the end
  std::vector<NodeId> kids_;          // the shown children of every node, node after node
};

}  // namespace quorvane::form
