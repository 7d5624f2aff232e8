/*
 * Keeps the tree as a flat vector of nodes that refer to each other by index, with child lists and
 * tick counts in a second vector for nodes that are not cars. The constructor puts the root and
 * class nodes at fixed ids, fill appends the catalogue below them, and no method removes or
 * reorders a node, so ids stay valid. setTicked adjusts the counts step by step, while tickExactly
 * writes the flags directly and recounts.
 */
#include "form/car_tree.h"

#include <algorithm>
#include <array>

#include "catalogue/installation_layout.h"

namespace quorvane::form {

CarTree::CarTree() {
  // The root is its own parent and owns branch 0. The class nodes added next get ids 1, 2 and 3,
  // which classNode relies on.
  nodes_.push_back({"All cars", kRoot, 0, 0, Level::root});
  branches_.emplace_back();
  for (std::string_view name : kCarClassNames) add(kRoot, std::string(name), Level::carClass);
}

void CarTree::setTicked(NodeId node, bool ticked) {
  Node& n = nodes_[node];
  // Setting a tick to the value it already has must change nothing, or the counts would drift.
  if (n.ticked == ticked) return;
  n.ticked = ticked;
  if (n.level != Level::car) return;
  ticked ? ++count_.cars : --count_.cars;
  Branch& team = branches_[nodes_[n.parent].branch];
  ticked ? ++team.tickedCars : --team.tickedCars;
  // The team total moves only when a team gains its first ticked car (count now 1) or loses its
  // last (count now 0).
  if (team.tickedCars == (ticked ? 1u : 0u)) ticked ? ++count_.teams : --count_.teams;
}

// Rebuilds both totals and each branch's count from the flags alone.
void CarTree::countTicks() {
  count_ = {};
  for (Branch& b : branches_) b.tickedCars = 0;
  for (const Node& n : nodes_) {
    if (n.level != Level::car || !n.ticked) continue;
    ++count_.cars;
    if (branches_[nodes_[n.parent].branch].tickedCars++ == 0) ++count_.teams;
  }
}

// The parent must not be a car, which has no branch to append to. Indices are held here instead of
// references because growing either vector may move its elements.
NodeId CarTree::add(NodeId parent, std::string label, Level level) {
  const NodeId id = nodes_.size();
  const std::uint32_t siblings = nodes_[parent].branch;
  const auto row = static_cast<std::uint32_t>(branches_[siblings].children.size());
  std::uint32_t branch = kLeaf;
  if (level != Level::car) {
    branch = static_cast<std::uint32_t>(branches_.size());
    branches_.emplace_back();
  }
  nodes_.push_back({std::move(label), static_cast<std::uint32_t>(parent), row, branch, level});
  branches_[siblings].children.push_back(id);
  return id;
}

void CarTree::fill(const std::vector<CarClass>& allCars) {
  const std::size_t classes = std::min(allCars.size(), kCarClassNames.size());
  // Sized once: the tree can hold tens of thousands of nodes.
  std::size_t count = nodes_.size(), branches = branches_.size();
  // A model with two teams of 3 and 4 cars adds 1 + 2 + 7 = 10 nodes and 3 branches.
  for (std::size_t c = 0; c < classes; ++c) {
    for (const CarModel& m : allCars[c].models) {
      count += 1 + m.teams.size();
      branches += 1 + m.teams.size();
      for (const Team& t : m.teams) count += t.cars.size();
    }
  }
  nodes_.reserve(count);
  branches_.reserve(branches);
  const auto childrenOf = [&](NodeId node) -> std::vector<NodeId>& { return branches_[nodes_[node].branch].children; };
  for (std::size_t c = 0; c < classes; ++c) {
    childrenOf(classNode(c)).reserve(allCars[c].models.size());
    for (const CarModel& m : allCars[c].models) {
      const NodeId modelNode = add(classNode(c), m.name, Level::model);
      childrenOf(modelNode).reserve(m.teams.size());
      for (const Team& t : m.teams) {
        const NodeId teamNode = add(modelNode, t.name, Level::team);
        childrenOf(teamNode).reserve(t.cars.size());
        for (const std::string& car : t.cars) add(teamNode, car, Level::car);
      }
    }
  }
}

// The path {0, 2, 1} leads to the second team of the third GT model. A car has no children, so a
// longer path ends in nothing.
std::optional<NodeId> CarTree::nodeAt(std::span<const std::size_t> path) const {
  NodeId node = kRoot;
  for (std::size_t position : path) {
    const std::span<const NodeId> below = children(node);
    if (position >= below.size()) return std::nullopt;
    node = below[position];
  }
  return node;
}

std::vector<std::string> CarTree::checkedCarFiles(const std::function<std::optional<std::string>()>& installDir,
                                                  DebugLog& log) const {
  std::vector<std::string> paths;
  for (std::size_t c = 0; c < kCarClassNames.size(); ++c) {
    for (NodeId modelNode : children(classNode(c))) {
      // Looked up for every model node, ticked cars below it or not.
      const std::string teams = teamsFolder(installDir().value_or(""));
      for (NodeId teamNode : children(modelNode)) {
        for (NodeId carNode : children(teamNode)) {
          if (!ticked(carNode)) continue;
          std::string path = carFilePath(teams, kCarClassNames[c], label(modelNode), label(teamNode), label(carNode));
          log.append(path + "\n");
          paths.push_back(std::move(path));
        }
      }
    }
  }
  return paths;
}

void CarTree::forEachCarNode(const std::function<void(std::size_t, NodeId, NodeId, NodeId)>& visit) const {
  for (std::size_t c = 0; c < kCarClassNames.size(); ++c)
    for (NodeId modelNode : children(classNode(c)))
      for (NodeId teamNode : children(modelNode))
        for (NodeId carNode : children(teamNode)) visit(c, modelNode, teamNode, carNode);
}

// Builds the path prefix once for the whole walk, unlike checkedCarFiles, which asks for the
// directory again at each model.
void CarTree::forEachCar(const std::string& installDir, const std::function<void(NodeId, std::string)>& visit) const {
  const std::string teams = teamsFolder(installDir);
  forEachCarNode([&](std::size_t c, NodeId modelNode, NodeId teamNode, NodeId carNode) {
    visit(carNode, carFilePath(teams, kCarClassNames[c], label(modelNode), label(teamNode), label(carNode)));
  });
}

std::vector<std::string> CarTree::allCarFiles(const std::string& installDir) const {
  std::vector<std::string> paths;
  forEachCar(installDir, [&](NodeId, std::string path) { paths.push_back(std::move(path)); });
  return paths;
}

void CarTree::tickExactly(const std::vector<bool>& inTreeOrder) {
  for (Node& node : nodes_) node.ticked = false;
  std::size_t i = 0;
  forEachCarNode([&](std::size_t, NodeId, NodeId, NodeId car) {
    // Marks missing at the end count as unticked and surplus ones are ignored.
    nodes_[car].ticked = i < inTreeOrder.size() && inTreeOrder[i];
    ++i;
  });
  countTicks();
}

std::vector<NodeId> CarTree::branchesAboveTicked() const {
  std::vector<NodeId> branches, chain;
  std::vector<bool> taken(nodes_.size(), false);
  for (NodeId node = 0; node < nodes_.size(); ++node) {
    if (level(node) != Level::car || !ticked(node)) continue;
    chain.clear();  // from the car's team up to the first branch already taken
    // A second ticked car in the same team adds nothing, because its team is already taken. The
    // chain runs upwards and is appended reversed, which puts each parent before its child.
    for (NodeId at = parent(node); !taken[at]; at = parent(at)) {
      taken[at] = true;
      chain.push_back(at);
      if (at == kRoot) break;
    }
    branches.insert(branches.end(), chain.rbegin(), chain.rend());
  }
  return branches;
}

std::string CarTree::pathOf(NodeId car, const std::string& installDir) const {
  const NodeId team = parent(car), model = parent(team);
  // A class node's row under the root is its class position, so the directory comes from
  // kCarClassNames and not from the label.
  return carFilePath(teamsFolder(installDir), kCarClassNames[row(parent(model))], label(model), label(team),
                     label(car));
}

}  // namespace quorvane::form
