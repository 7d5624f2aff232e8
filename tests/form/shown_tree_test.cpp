// Finding in the car tree: which nodes stay shown, which branches open, and which cars a
// tick on a whole branch takes.
#include "form/shown_tree.h"

#include <gtest/gtest.h>

#include "form/catalogue_records.h"

namespace quorvane::form {
namespace {

using Labels = std::vector<std::string>;
using testing::makeClass;
using testing::makeModel;
using testing::makeTeam;

// The tree is filled from records, with no files behind it. Red Racing stands under two models, so
// one search text can match in several branches, and 24H is a class without cars.
class ShownTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.fill({makeClass("GT", {makeModel("Ferrari 550",
                                          {makeTeam("Red Racing", {"f1.car", "f2.car"}), makeTeam("Blue", {"b1.car"})}),
                                makeModel("Porsche", {makeTeam("Red Racing", {"p1.car"})}),
                                makeModel("\xC3\x89mile", {makeTeam("\xC3\x89QUIPE", {"e.car"})})}),  // Émile, ÉQUIPE
               makeClass("NGT", {makeModel("Viper", {makeTeam("Oreca", {"v1.car"})})}), makeClass("24H", {})});
  }
  // The path gives the index at each level from the class down: {0, 0, 0, 1} is GT, Ferrari 550,
  // Red Racing, f2.car. It must lead to an existing node, as the result is dereferenced unchecked.
  NodeId node(std::initializer_list<std::size_t> path) { return *tree.nodeAt(std::vector<std::size_t>(path)); }
  // The shown nodes depth first, as a window lists them, each indented by its depth.
  Labels outline() const {
    Labels out;
    if (!shown.shown(CarTree::kRoot)) return out;
    walk(CarTree::kRoot, "", out);
    return out;
  }
  // On the way down it also checks that row() and children() agree: the child found at a node's
  // row must be that node. This holds for each outline taken, narrowed or not.
  void walk(NodeId at, const std::string& indent, Labels& out) const {
    out.push_back(indent + tree.label(at));
    for (NodeId child : shown.children(at)) {
      EXPECT_EQ(shown.children(tree.parent(child))[shown.row(child)], child) << tree.label(child);
      walk(child, indent + " ", out);
    }
  }
  Labels labels(const std::vector<NodeId>& nodes) const {
    Labels out;
    for (NodeId n : nodes) out.push_back(tree.label(n));
    return out;
  }

  // ShownTree is built on the still empty tree and follows it when SetUp fills it, so tree has to
  // be declared first.
  CarTree tree;
  ShownTree shown{tree};
};

TEST_F(ShownTreeTest, FindingKeepsTheMatchesTheirBranchesAndTheirAncestors) {
  tree.setTicked(node({0, 0, 0, 1}), true);  // f2.car
  tree.setTicked(node({1, 0, 0, 0}), true);  // v1.car
  tree.setTicked(node({0, 1}), true);        // Porsche: not a car
  // Each case gives the outline and the branches to open. Those are the ancestors of the matches,
  // level by level, and not the match itself: "red" opens Ferrari 550 and Porsche but leaves Red
  // Racing closed, while "F1" matches a car and so opens Red Racing too. With onlyTicked set, a
  // car must also be ticked to stay, and branches left without one go.
  const struct {
    const char* find;
    bool onlyTicked;
    Labels outline;
    Labels opened;
  } cases[] = {
      {"red",
       false,
       {"All cars", " GT", "  Ferrari 550", "   Red Racing", "    f1.car", "    f2.car", "  Porsche", "   Red Racing",
        "    p1.car"},
       {"All cars", "GT", "Ferrari 550", "Porsche"}},
      {"F1",
       false,
       {"All cars", " GT", "  Ferrari 550", "   Red Racing", "    f1.car"},
       {"All cars", "GT", "Ferrari 550", "Red Racing"}},
      // Letter case ignored beyond ASCII; everything below a match stays.
      {"\xC3\xA9mile",
       false,
       {"All cars", " GT", "  \xC3\x89mile", "   \xC3\x89QUIPE", "    e.car"},
       {"All cars", "GT"}},
      {"\xC3\xA9quipe",
       false,
       {"All cars", " GT", "  \xC3\x89mile", "   \xC3\x89QUIPE", "    e.car"},
       {"All cars", "GT", "\xC3\x89mile"}},
      {"gt",
       false,
       {"All cars", " GT", "  Ferrari 550", "   Red Racing", "    f1.car", "    f2.car", "   Blue", "    b1.car",
        "  Porsche", "   Red Racing", "    p1.car", "  \xC3\x89mile", "   \xC3\x89QUIPE", "    e.car", " NGT",
        "  Viper", "   Oreca", "    v1.car"},
       {"All cars"}},
      {"nothing like it", false, {}, {}},
      {"",
       true,
       {"All cars", " GT", "  Ferrari 550", "   Red Racing", "    f2.car", " NGT", "  Viper", "   Oreca", "    v1.car"},
       {"All cars", "GT", "NGT", "Ferrari 550", "Red Racing", "Viper", "Oreca"}},  // parents first
      {"red",
       true,
       {"All cars", " GT", "  Ferrari 550", "   Red Racing", "    f2.car"},
       {"All cars", "GT", "Ferrari 550", "Red Racing"}},
      {"porsche", true, {}, {}},  // its tick is no car's
  };
  // All cases run on the same ShownTree, so each search must start from the whole tree. If it
  // narrowed the last result instead, nothing could be found after "nothing like it".
  for (const auto& c : cases) {
    const std::vector<NodeId> opened = shown.narrow(c.find, c.onlyTicked);
    EXPECT_TRUE(shown.narrowed()) << c.find;
    EXPECT_EQ(outline(), c.outline) << c.find << (c.onlyTicked ? ", only ticked" : "");
    EXPECT_EQ(labels(opened), c.opened) << c.find << (c.onlyTicked ? ", only ticked" : "");
  }
  EXPECT_EQ(tree.tickCount(), (CarTree::TickCount{2, 2})) << "finding never ticks";
  EXPECT_TRUE(tree.ticked(node({0, 1})));

  // An empty text without the ticked filter is no search at all: it lifts the narrowing and gives
  // no branches to open.
  EXPECT_TRUE(shown.narrow("", false).empty());
  EXPECT_FALSE(shown.narrowed());
  EXPECT_EQ(outline().size(), tree.size()) << "everything is shown again";
}

// Cars come in tree order, whatever the depth of the branch asked for. Hidden ones are left out,
// so a tick on a branch can't reach a car the user doesn't see.
TEST_F(ShownTreeTest, AWholeBranchTakesTheShownCarsBelowIt) {
  const NodeId gt = CarTree::classNode(0);
  EXPECT_EQ(labels(shown.carsBelow(gt)), (Labels{"f1.car", "f2.car", "b1.car", "p1.car", "e.car"}));
  EXPECT_EQ(labels(shown.carsBelow(CarTree::kRoot)),
            (Labels{"f1.car", "f2.car", "b1.car", "p1.car", "e.car", "v1.car"}));
  EXPECT_EQ(labels(shown.carsBelow(node({0, 0, 1, 0}))), Labels{"b1.car"}) << "a car node is its own branch";

  shown.narrow("red", false);
  // Compared with the full list, b1.car and e.car are gone, since neither they nor their branches
  // match "red".
  EXPECT_EQ(labels(shown.carsBelow(gt)), (Labels{"f1.car", "f2.car", "p1.car"}));
  EXPECT_EQ(labels(shown.carsBelow(node({0, 0, 1}))), Labels{}) << "Blue is not shown";
  shown.narrow("p1", false);
  // Rows count shown siblings only. Porsche is the second model of GT in the tree, but Ferrari 550
  // is hidden, so its row is 0.
  EXPECT_EQ(shown.row(node({0, 1})), 0u) << "Porsche is the first model shown";
  EXPECT_EQ(labels(shown.carsBelow(CarTree::kRoot)), Labels{"p1.car"});
}

}  // namespace
}  // namespace quorvane::form
