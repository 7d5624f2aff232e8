/*
 * Works out which tree nodes stay visible for a search and answers the window's questions about
 * them. narrow marks the nodes in passes over the tree, then packs the survivors into index tables
 * that children, row and carsBelow read. An empty row_ means nothing is narrowed, and those reads
 * then go to the tree itself.
 */
#include "form/shown_tree.h"

#include "form/find_text.h"

namespace quorvane::form {

namespace {
// ownMatch: the node's own label holds the text; matched: its own or an ancestor's does; keep: it
// is shown; open: it must be expanded.
enum : std::uint8_t { ownMatch = 1, matched = 2, keep = 4, open = 8 };
}

std::vector<NodeId> ShownTree::narrow(std::string_view find, bool onlyTicked) {
  const FindText text(find);
  row_.clear();
  first_.clear();
  kids_.clear();
  if (text.empty() && !onlyTicked) {
    // clear alone would hold on to the memory.
    row_.shrink_to_fit();
    first_.shrink_to_fit();
    kids_.shrink_to_fit();
    return {};
  }
  const CarTree& tree = *tree_;
  const std::size_t size = tree.size();
  std::vector<std::uint8_t> flags(size, 0);
  // Parents come before their children, so a node learns from its parent's flags in one
  // pass down, and hands "shown" up in one pass back.
  for (NodeId node = 0; node < size; ++node) {
    std::uint8_t& f = flags[node];
    if (!text.empty() && text.foundIn(tree.label(node))) f |= ownMatch | matched;
    if (node != CarTree::kRoot && (flags[tree.parent(node)] & matched)) f |= matched;
    // With no text every node counts as matched, so only the tick decides.
    if (text.empty()) f |= matched;
    const bool car = tree.level(node) == CarTree::Level::car;
    if ((f & matched) && (!onlyTicked || (car && tree.ticked(node)))) f |= keep;
  }
  for (NodeId node = size; node-- > 1;)
    if (flags[node] & keep) flags[tree.parent(node)] |= keep;

  std::vector<NodeId> toOpen;
  for (NodeId node = size; node-- > 1;) {
    const std::uint8_t f = flags[node];
    const bool car = tree.level(node) == CarTree::Level::car;
    if (!(f & keep) || !((f & ownMatch) || (onlyTicked && car))) continue;
    // Stops at the first ancestor already open, because the climb that opened it went on to the
    // root.
    for (NodeId above = tree.parent(node); !(flags[above] & open); above = tree.parent(above)) {
      flags[above] |= open;
      if (above == CarTree::kRoot) break;
    }
  }
  row_.assign(size, kHidden);
  first_.assign(size + 1, 0);
  if (flags[CarTree::kRoot] & keep) row_[CarTree::kRoot] = 0;
  for (NodeId node = 0; node < size; ++node) {
    // Set for hidden nodes too, which gives them an empty range. If the root (0) shows only node 2
    // of its children 1 and 2, kids_ is {2}, first_[0] is 0 and first_[1] is 1, so children(0)
    // takes one entry.
    first_[node] = static_cast<std::uint32_t>(kids_.size());
    if (flags[node] & open) toOpen.push_back(node);
    if (row_[node] == kHidden) continue;
    for (NodeId child : tree.children(node)) {
      if (!(flags[child] & keep)) continue;
      row_[child] = static_cast<std::uint32_t>(kids_.size() - first_[node]);
      kids_.push_back(child);
    }
  }
  first_[size] = static_cast<std::uint32_t>(kids_.size());
  return toOpen;
}

std::span<const NodeId> ShownTree::children(NodeId node) const {
  if (row_.empty()) return tree_->children(node);
  return std::span<const NodeId>(kids_).subspan(first_[node], first_[node + 1] - first_[node]);
}

std::vector<NodeId> ShownTree::carsBelow(NodeId node) const {
  std::vector<NodeId> cars;
  if (!shown(node)) return cars;
  std::vector<NodeId> pending{node};
  while (!pending.empty()) {
    const NodeId at = pending.back();
    pending.pop_back();
    if (tree_->level(at) == CarTree::Level::car) {
      cars.push_back(at);
      continue;
    }
    const std::span<const NodeId> below = children(at);
    pending.insert(pending.end(), below.rbegin(), below.rend());  // the first child comes out first
  }
  return cars;
}

}  // namespace quorvane::form
