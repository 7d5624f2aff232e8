#pragma once
// The car tree: "All cars", its three class nodes "GT", "NGT", "24H", and below them the
// catalogue's models, teams and car files. Every node has a tick of its own, set by the
// user; ticking a node ticks nothing else. The ticked car nodes are read back as car
// file paths. The window shows these nodes and forwards every tick to setTicked.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "catalogue/car_catalogue.h"
#include "diagnostics/debug_log.h"

namespace quorvane::form {

using NodeId = std::size_t;

class CarTree {
 public:
  enum class Level : std::uint8_t { root, carClass, model, team, car };
  static constexpr NodeId kRoot = 0;

  // The four initial nodes, nothing ticked, nothing below the class nodes.
  CarTree();

  // Position 0, 1, 2: "GT", "NGT", "24H". The position, not the label, names the class
  // directory in a path.
  static NodeId classNode(std::size_t position) { return 1 + position; }

  // Appends the models, teams and car files of the i-th record below the i-th class
  // node, for i = 0, 1, 2, in the records' order. Records and nodes are matched by
  // position; names are not compared. Records beyond the third are ignored.
  void fill(const std::vector<CarClass>& allCars);

  std::size_t size() const { return nodes_.size(); }
  const std::string& label(NodeId node) const { return nodes_[node].label; }
  Level level(NodeId node) const { return nodes_[node].level; }
  std::span<const NodeId> children(NodeId node) const {
    const std::uint32_t branch = nodes_[node].branch;
    return branch == kLeaf ? std::span<const NodeId>() : std::span<const NodeId>(branches_[branch].children);
  }
  // The node above `node` (the root for the root), and the position of `node` among
  // that node's children.
  NodeId parent(NodeId node) const { return nodes_[node].parent; }
  std::size_t row(NodeId node) const { return nodes_[node].row; }
  bool ticked(NodeId node) const { return nodes_[node].ticked; }
  void setTicked(NodeId node, bool ticked);

  // How many car nodes are ticked, and in how many team nodes; kept as ticks change.
  struct TickCount {
    std::size_t cars = 0;
    std::size_t teams = 0;
    bool operator==(const TickCount&) const = default;
  };
  TickCount tickCount() const { return count_; }

  // The node reached from the root by child positions (`path` empty: the root), or
  // nothing when a position is out of range. A window finds a node this way from its
  // own tree item.
  std::optional<NodeId> nodeAt(std::span<const std::size_t> path) const;

  // The paths of the ticked car nodes in tree order (class, model, team, car), each also
  // appended to the log with "\n" after it: installation directory + "\GameData\Teams\"
  // + class + "\" + model + "\" + team + "\" + car file name. `installDir` is asked once
  // per model node; an absent directory adds no characters.
  std::vector<std::string> checkedCarFiles(const std::function<std::optional<std::string>()>& installDir,
                                           DebugLog& log) const;

  // Every car node's path under `installDir`, in tree order, ticked or not.
  std::vector<std::string> allCarFiles(const std::string& installDir) const;
  // A car node's path under `installDir`, as checkedCarFiles makes it.
  std::string pathOf(NodeId car, const std::string& installDir) const;
  // Ticks exactly the car nodes marked in `inTreeOrder`, one mark for each car node in
  // tree order (as allCarFiles lists them), and unticks every other node.
  void tickExactly(const std::vector<bool>& inTreeOrder);
  // The branches above the ticked car nodes, each once and after the branch above it ("All
  // cars" first): what a window opens so that the user sees the ticked cars.
  std::vector<NodeId> branchesAboveTicked() const;

 private:
  // Most nodes are car files, which have no children: only the others keep a list of them,
  // and with it what the ticks below them count.
  static constexpr std::uint32_t kLeaf = ~std::uint32_t{0};
  struct Node {
    std::string label;
    std::uint32_t parent;  // 32 bits keep the node small; no catalogue comes near 2^32 nodes
    std::uint32_t row;
    std::uint32_t branch;  // its children and their ticks in branches_, or kLeaf
    Level level;
    bool ticked = false;
  };
  static_assert(sizeof(Node) <= sizeof(std::string) + 16, "a node grew");
  struct Branch {
    std::vector<NodeId> children;
    std::uint32_t tickedCars = 0;  // a team node's ticked car nodes
  };
  NodeId add(NodeId parent, std::string label, Level level);
  void forEachCar(const std::string& installDir, const std::function<void(NodeId, std::string)>& visit) const;
  // Every car node in tree order, with its class's position, its model and its team.
  void forEachCarNode(const std::function<void(std::size_t, NodeId, NodeId, NodeId)>& visit) const;
  void countTicks();

  std::vector<Node> nodes_;
  std::vector<Branch> branches_;
  TickCount count_;
};

}  // namespace quorvane::form
