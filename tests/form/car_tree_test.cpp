// The car tree model: filled from hand-built catalogue records, read back as car file paths.
#include "form/car_tree.h"

#include <gtest/gtest.h>

#include "diagnostics/debug_log.h"
#include "form/catalogue_records.h"

namespace quorvane::form {
namespace {

using testing::makeClass;
using testing::makeModel;
using testing::makeTeam;

// Fixture that starts each test with its own freshly filled tree. Nodes are addressed by child
// positions through node(), ticked, and read back through checked(), which writes into the shared
// log and counts its directory lookups.
class CarTreeTest : public ::testing::Test {
 protected:
  // The records cover the awkward shapes: M360 exists in two classes, model Empty has no teams,
  // team Bare has no cars, and r2.CAR has an upper-case extension.
  void SetUp() override {
    // Record names deliberately differ from the class labels: position decides.
    tree.fill({makeClass("first", {makeModel("M360", {makeTeam("Red", {"r1.car", "r2.CAR"})}), makeModel("Empty", {})}),
               makeClass("second", {makeModel("M360", {makeTeam("Blue", {"b1.car"}), makeTeam("Bare", {})})}),
               makeClass("third", {makeModel("Proto", {makeTeam("Night", {"n1.car"})})})});
  }
  // Walks down from the root by child index: {0, 0, 0, 1} is GT, M360, Red, r2.CAR. A path that
  // leads nowhere throws, so a mistyped path in a test ends it instead of using an empty optional.
  NodeId node(std::initializer_list<std::size_t> path) {
    const std::vector<std::size_t> p(path);
    const std::optional<NodeId> n = tree.nodeAt(p);
    if (!n) throw std::out_of_range("no node there");
    return *n;
  }
  // Collects the ticked cars with the fixture's directory. A second call in one test appends to
  // the same log and goes on counting in lookups.
  std::vector<std::string> checked() {
    return tree.checkedCarFiles(
        [this] {
          // Counts calls of the callback, not cars. dir is read at the call, so a test may change
          // it beforehand.
          ++lookups;
          return dir;
        },
        log);
  }

  CarTree tree;
  TextDebugLog log;
  // No separator at the end: the tree puts a backslash before GameData itself.
  std::optional<std::string> dir = "C:\\GTR";
  int lookups = 0;
};

TEST_F(CarTreeTest, MirrorsTheCatalogueBelowTheFixedClassNodes) {
  EXPECT_EQ(tree.label(CarTree::kRoot), "All cars");
  ASSERT_EQ(tree.children(CarTree::kRoot).size(), 3u);
  EXPECT_EQ(tree.label(node({0})), "GT");
  EXPECT_EQ(tree.label(node({1})), "NGT");
  EXPECT_EQ(tree.label(node({2})), "24H");
  // A class is reached by position or through the static classNode(); both must give the same id.
  EXPECT_EQ(node({1}), CarTree::classNode(1));

  EXPECT_EQ(tree.children(node({0})).size(), 2u);
  EXPECT_EQ(tree.label(node({0, 0})), "M360");
  EXPECT_EQ(tree.level(node({0, 0})), CarTree::Level::model);
  EXPECT_EQ(tree.label(node({0, 0, 0})), "Red");
  EXPECT_EQ(tree.level(node({0, 0, 0})), CarTree::Level::team);
  EXPECT_EQ(tree.label(node({0, 0, 0, 0})), "r1.car");
  EXPECT_EQ(tree.label(node({0, 0, 0, 1})), "r2.CAR");
  EXPECT_EQ(tree.level(node({0, 0, 0, 1})), CarTree::Level::car);
  EXPECT_EQ(tree.label(node({0, 1})), "Empty");
  // A model without teams, and a team without cars, still gets a node, just one with no children.
  EXPECT_TRUE(tree.children(node({0, 1})).empty());
  EXPECT_TRUE(tree.children(node({1, 0, 1})).empty());
  EXPECT_EQ(tree.label(node({2, 0, 0, 0})), "n1.car");
  // Positions 0 to 2 exist below the root, so 3 is out of range. The next path asks for a child of
  // Empty, which has none. Both give an empty result.
  EXPECT_EQ(tree.nodeAt(std::vector<std::size_t>{3}), std::nullopt);
  EXPECT_EQ(tree.nodeAt(std::vector<std::size_t>{0, 1, 0}), std::nullopt);
  for (NodeId n = 0; n < tree.size(); ++n) EXPECT_FALSE(tree.ticked(n)) << tree.label(n);
}

TEST_F(CarTreeTest, TickedCarsComeBackAsPathsInTreeOrderAndInTheLog) {
  // Ticked in the reverse of tree order, so a result in order of ticking would not match the
  // expected list.
  tree.setTicked(node({2, 0, 0, 0}), true);  // 24H first...
  tree.setTicked(node({1, 0, 0, 0}), true);
  tree.setTicked(node({0, 0, 0, 1}), true);  // ...GT last
  // Has no line break, which shows that collecting adds a break after each path and none in front
  // of the first.
  log.append("before");
  const std::vector<std::string> expected = {"C:\\GTR\\GameData\\Teams\\GT\\M360\\Red\\r2.CAR",
                                             "C:\\GTR\\GameData\\Teams\\NGT\\M360\\Blue\\b1.car",
                                             "C:\\GTR\\GameData\\Teams\\24H\\Proto\\Night\\n1.car"};
  EXPECT_EQ(checked(), expected);
  EXPECT_EQ(log.text(),
            "beforeC:\\GTR\\GameData\\Teams\\GT\\M360\\Red\\r2.CAR\n"
            "C:\\GTR\\GameData\\Teams\\NGT\\M360\\Blue\\b1.car\n"
            "C:\\GTR\\GameData\\Teams\\24H\\Proto\\Night\\n1.car\n");
  // The four are M360, Empty, M360 and Proto. Empty counts although it has no teams, so the number
  // follows neither the cars nor the ticks.
  EXPECT_EQ(lookups, 4);  // once per model node
}

TEST_F(CarTreeTest, TicksOnOtherLevelsAreIgnoredAndDoNotSpread) {
  // One node of each level above the cars: root, class, model and team.
  for (NodeId n : {CarTree::kRoot, node({0}), node({0, 0}), node({0, 0, 0})}) tree.setTicked(n, true);
  EXPECT_FALSE(tree.ticked(node({0, 0, 0, 0})));
  tree.setTicked(node({1, 0, 0, 0}), true);  // the only car of team Blue
  EXPECT_FALSE(tree.ticked(node({1, 0, 0})));

  // The four branch ticks from above stay set; with no car ticked they yield no path and no log
  // text.
  tree.setTicked(node({1, 0, 0, 0}), false);
  EXPECT_EQ(checked(), std::vector<std::string>{});
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(lookups, 4);  // looked up even with nothing ticked
}

TEST_F(CarTreeTest, ACarNodesPathIsTheOneCollected) {
  // The first path spells out its type because the element type of the outer list is deduced, and
  // a bare inner list gives nothing to deduce from.
  for (std::initializer_list<std::size_t> path :
       {std::initializer_list<std::size_t>{0, 0, 0, 1}, {1, 0, 0, 0}, {2, 0, 0, 0}}) {
    // One car is ticked at a time, so back() is the sole path collected. The tick is taken off
    // again to keep the next round to one car as well.
    tree.setTicked(node(path), true);
    EXPECT_EQ(tree.pathOf(node(path), "C:\\GTR"), checked().back());
    tree.setTicked(node(path), false);
  }
}

// What a window opens to show the ticked cars: every branch above them once, each after
// the one above it, and no branch without a ticked car below it.
TEST_F(CarTreeTest, TheBranchesAboveTickedCarsComeOnceAndFromTheTopDown) {
  EXPECT_TRUE(tree.branchesAboveTicked().empty());
  tree.setTicked(node({2, 0, 0, 0}), true);  // n1.car
  tree.setTicked(node({0, 0, 0, 1}), true);  // r2.CAR
  tree.setTicked(node({0, 0, 0, 0}), true);  // r1.car, in the same team
  tree.setTicked(node({1, 0}), true);        // a model: no car below it is ticked
  // r1.car and r2.CAR share team Red, so GT, M360 and Red come once. The GT branches precede those
  // of 24H although n1.car was ticked first, and NGT's ticked model is absent.
  EXPECT_EQ(tree.branchesAboveTicked(), (std::vector<NodeId>{CarTree::kRoot, node({0}), node({0, 0}), node({0, 0, 0}),
                                                             node({2}), node({2, 0}), node({2, 0, 0})}));
}

TEST_F(CarTreeTest, AnAbsentDirectoryAddsNoCharacters) {
  // Without a directory the path starts at the backslash before GameData.
  dir.reset();
  tree.setTicked(node({1, 0, 0, 0}), true);
  EXPECT_EQ(checked(), std::vector<std::string>{"\\GameData\\Teams\\NGT\\M360\\Blue\\b1.car"});
}

TEST_F(CarTreeTest, TheCountFollowsEveryTickOfACarNodeAndNoOther) {
  using Count = CarTree::TickCount;
  // The steps run in order on one tree, so each count builds on the rows before it. With r1, r2
  // and b1 ticked it is 3 cars in 2 teams; without r1 still 2 teams, as r2 holds Red; without r2
  // it falls to 1 in 1.
  const struct {
    std::initializer_list<std::size_t> node;
    bool ticked;
    Count after;
  } steps[] = {
      {{0, 0, 0, 0}, true, {1, 1}},  {{0, 0, 0, 1}, true, {2, 1}},  // the same team
      {{0, 0, 0, 1}, true, {2, 1}},                                 // ticked again: no change
      {{1, 0, 0, 0}, true, {3, 2}},  {{0, 0, 0}, true, {3, 2}},     // a team node is no car
      {{0}, true, {3, 2}},           {{0, 0, 0, 0}, false, {2, 2}},
      {{0, 0, 0, 1}, false, {1, 1}},  // its team has none left
      {{0, 0, 0, 1}, false, {1, 1}},
  };
  for (const auto& step : steps) {
    tree.setTicked(node(step.node), step.ticked);
    EXPECT_EQ(tree.tickCount(), step.after) << tree.label(node(step.node)) << " " << step.ticked;
  }

  // An opened season's ticks are counted afresh.
  const std::vector<std::string> all = tree.allCarFiles("C:\\GTR");
  // One mark for each path of allCarFiles(), in the same order. For r1, r2, b1 and n1 the marks
  // become true, false, false, true.
  std::vector<bool> marks(all.size(), false);
  for (std::size_t i = 0; i < all.size(); ++i)
    marks[i] = all[i] == "C:\\GTR\\GameData\\Teams\\GT\\M360\\Red\\r1.car" ||
               all[i] == "C:\\GTR\\GameData\\Teams\\24H\\Proto\\Night\\n1.car";
  // Replaces the ticks instead of adding to them: b1.car is still ticked from the steps and must
  // lose its tick, or the count would be 3 in 3.
  tree.tickExactly(marks);
  EXPECT_EQ(tree.tickCount(), (Count{2, 2}));
  tree.setTicked(node({0, 0, 0, 0}), false);
  EXPECT_EQ(tree.tickCount(), (Count{1, 1}));
  // b1.car's team had a tick before the season was opened: ticked again, it counts anew.
  tree.setTicked(node({1, 0, 0, 0}), true);
  EXPECT_EQ(tree.tickCount(), (Count{2, 2}));
}

TEST(CarTreeNames, BytesThatAreNotUtf8ComeBackExactly) {
  CarTree tree;
  // The byte C9 followed by a plain letter is not valid UTF-8. The hex escape ends at the q
  // because q is no hex digit; a following letter from a to f would be drawn into it.
  const std::string latin1Team = "\xC9quipe";  // "Equipe" with E-acute in Latin-1
  const std::string car = "caf\xE9.car";
  tree.fill({makeClass("GT", {makeModel("Mod\xC3\xA8le", {makeTeam(latin1Team, {car})})}), makeClass("NGT", {}),
             makeClass("24H", {})});
  const NodeId carNode = *tree.nodeAt(std::vector<std::size_t>{0, 0, 0, 0});
  tree.setTicked(carNode, true);
  TextDebugLog log;
  const auto paths = tree.checkedCarFiles([] { return std::optional<std::string>("/g"); }, log);
  // The valid UTF-8 model name and the two Latin-1 names pass through side by side, byte for byte.
  // The parts are joined by backslashes even after a directory written with a slash.
  EXPECT_EQ(paths, std::vector<std::string>{"/g\\GameData\\Teams\\GT\\Mod\xC3\xA8le\\" + latin1Team + "\\" + car});
}

TEST(CarTreeEmpty, WithoutAFillOnlyTheFourInitialNodesAndNoPaths) {
  CarTree tree;
  EXPECT_EQ(tree.size(), 4u);
  tree.setTicked(CarTree::classNode(0), true);
  TextDebugLog log;
  int lookups = 0;
  EXPECT_TRUE(tree.checkedCarFiles(
                      [&] {
                        ++lookups;
                        return std::optional<std::string>("C:");
                      },
                      log)
                  .empty());
  // The directory is asked for per model node, and an unfilled tree has none.
  EXPECT_EQ(lookups, 0);
}

}  // namespace
}  // namespace quorvane::form
