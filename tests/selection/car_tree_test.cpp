// The car tree: filled from hand-built catalogue records, read back as car file paths.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "diagnostics/debug_log.h"
#include "selection/car_tree.h"

namespace quorvane::selection {
namespace {

// The three helpers build records from the inside out, cars into a team, teams into a model and
// models into a class, so a whole catalogue can be written as one nested expression.
team makeTeam(std::string name, std::vector<std::string> cars) {
  team t(std::move(name));
  t.cars = std::move(cars);
  return t;
}

model makeModel(std::string name, std::vector<team> teams) {
  model m(std::move(name));
  m.teams = std::move(teams);
  return m;
}

klasse makeClass(std::string name, std::vector<model> models) {
  klasse k(std::move(name));
  k.models = std::move(models);
  return k;
}

// The path gives child positions below the single root, in the order class, model, team, car: {0,
// 0, 0, 1} is r2.CAR, and an empty path is the root itself. Each position must exist, since
// child() returns null for one that does not.
QTreeWidgetItem* node(QTreeWidget& tree, std::initializer_list<int> path) {
  QTreeWidgetItem* n = tree.topLevelItem(0);
  for (int i : path) n = n->child(i);
  return n;
}

// The catalogue holds three classes, four models, four teams and four cars. It includes a model
// without teams and a team without cars, so empty branches are covered as well.
class CarTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before addNodes2, which fills the class nodes made here.
    initCarTree(tree);
    // Record names deliberately differ from the class labels: position decides.
    addNodes2(tree, {makeClass("first", {makeModel("M360", {makeTeam("Red", {"r1.car", "r2.CAR"})}),
                                         makeModel("Empty", {})}),
                     makeClass("second", {makeModel("M360", {makeTeam("Blue", {"b1.car"}), makeTeam("Bare", {})})}),
                     makeClass("third", {makeModel("Proto", {makeTeam("Night", {"n1.car"})})})});
  }
  std::vector<std::string> checked() {
    // The directory is handed over as a callback that counts its calls. It reads dir at the time
    // of the call, so a test may change dir after SetUp.
    return getChecked(tree, [this] { ++lookups; return dir; }, log);
  }

  QTreeWidget tree;
  TextDebugLog log;
  std::optional<std::string> dir = "C:\\GTR";
  int lookups = 0;
};

TEST_F(CarTree, MirrorsTheCatalogueBelowTheFixedClassNodes) {
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  QTreeWidgetItem* root = node(tree, {});
  EXPECT_EQ(root->text(0), "All cars");
  ASSERT_EQ(root->childCount(), 3);
  // The labels are fixed by the tree; the records at these positions are called first, second and
  // third.
  EXPECT_EQ(root->child(0)->text(0), "GT");
  EXPECT_EQ(root->child(1)->text(0), "NGT");
  EXPECT_EQ(root->child(2)->text(0), "24H");

  EXPECT_EQ(node(tree, {0})->childCount(), 2);
  EXPECT_EQ(node(tree, {0, 0})->text(0), "M360");
  EXPECT_EQ(node(tree, {0, 0, 0})->text(0), "Red");
  EXPECT_EQ(node(tree, {0, 0, 0, 0})->text(0), "r1.car");
  EXPECT_EQ(node(tree, {0, 0, 0, 1})->text(0), "r2.CAR");
  EXPECT_EQ(node(tree, {0, 1})->text(0), "Empty");
  EXPECT_EQ(node(tree, {0, 1})->childCount(), 0);
  EXPECT_EQ(node(tree, {1, 0, 1})->text(0), "Bare");
  EXPECT_EQ(node(tree, {1, 0, 1})->childCount(), 0);
  EXPECT_EQ(node(tree, {2, 0, 0, 0})->text(0), "n1.car");

  // Every node has its own check box, no label can be edited and nothing is opened.
  for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
    SCOPED_TRACE((*it)->text(0).toStdString());
    EXPECT_EQ((*it)->checkState(0), Qt::Unchecked);
    EXPECT_TRUE((*it)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE((*it)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE((*it)->flags() & Qt::ItemIsAutoTristate);
    EXPECT_FALSE((*it)->isExpanded());
  }
  EXPECT_EQ(log.text(), "");
}

TEST_F(CarTree, TickedCarsComeBackAsPathsInTreeOrderAndInTheLog) {
  node(tree, {2, 0, 0, 0})->setCheckState(0, Qt::Checked);  // 24H first...
  node(tree, {1, 0, 0, 0})->setCheckState(0, Qt::Checked);
  node(tree, {0, 0, 0, 1})->setCheckState(0, Qt::Checked);  // ...GT last
  // Has no line break at its end, to show that the log text starts straight with the first path
  // and that each path brings its own break after it.
  log.append("before");
  // A path is the directory, GameData\Teams, the class label, model, team and car. The class part
  // comes from the node's label, GT, and not from the record's name, first.
  const std::vector<std::string> expected = {"C:\\GTR\\GameData\\Teams\\GT\\M360\\Red\\r2.CAR",
                                             "C:\\GTR\\GameData\\Teams\\NGT\\M360\\Blue\\b1.car",
                                             "C:\\GTR\\GameData\\Teams\\24H\\Proto\\Night\\n1.car"};
  EXPECT_EQ(checked(), expected);
  EXPECT_EQ(log.text(),
            "beforeC:\\GTR\\GameData\\Teams\\GT\\M360\\Red\\r2.CAR\n"
            "C:\\GTR\\GameData\\Teams\\NGT\\M360\\Blue\\b1.car\n"
            "C:\\GTR\\GameData\\Teams\\24H\\Proto\\Night\\n1.car\n");
  EXPECT_EQ(lookups, 4);  // once per model node
}

TEST_F(CarTree, TicksOnOtherLevelsAreIgnoredAndDoNotSpread) {
  // The paths name the root, a class, a model and a team. The first element spells out its type
  // because the compiler cannot deduce it from the bare braces after it.
  for (std::initializer_list<int> path : {std::initializer_list<int>{}, {0}, {0, 0}, {0, 0, 0}}) {
    node(tree, path)->setCheckState(0, Qt::Checked);
  }
  EXPECT_EQ(node(tree, {0, 0, 0, 0})->checkState(0), Qt::Unchecked);
  node(tree, {1, 0, 0, 0})->setCheckState(0, Qt::Checked);  // the only car of team Blue
  EXPECT_EQ(node(tree, {1, 0, 0})->checkState(0), Qt::Unchecked);

  // Unticks the one car, so that only ticks above car level remain and the result must be empty.
  node(tree, {1, 0, 0, 0})->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(checked(), std::vector<std::string>{});
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(lookups, 4);  // looked up even with nothing ticked
}

TEST_F(CarTree, AnAbsentDirectoryAddsNoCharacters) {
  // With no directory the path begins at the backslash before GameData; no placeholder takes its
  // place.
  dir.reset();
  node(tree, {1, 0, 0, 0})->setCheckState(0, Qt::Checked);
  EXPECT_EQ(checked(), std::vector<std::string>{"\\GameData\\Teams\\NGT\\M360\\Blue\\b1.car"});
}

TEST(CarTreeNames, BytesThatAreNotUtf8ComeBackExactly) {
  QTreeWidget tree;
  initCarTree(tree);
  const std::string latin1Team = "\xC9quipe";  // "Equipe" with E-acute in Latin-1
  // The dot ends the hex escape. A letter from a to f or a digit there would be read as part of
  // it.
  const std::string car = "caf\xE9.car";
  addNodes2(tree, {makeClass("GT", {makeModel("Mod\xC3\xA8le", {makeTeam(latin1Team, {car})})}),
                   makeClass("NGT", {}), makeClass("24H", {})});
  // C3 A8 is valid UTF-8 and is shown as one letter. The lone C9 and E9 bytes are not, and a plain
  // trip through QString would replace them, so the exact bytes must be kept apart from the shown
  // text.
  EXPECT_EQ(node(tree, {0, 0})->text(0), QString::fromUtf8("Mod\xC3\xA8le"));
  node(tree, {0, 0, 0, 0})->setCheckState(0, Qt::Checked);
  TextDebugLog log;
  // The directory uses a forward slash, yet the parts added to it are still joined with
  // backslashes.
  const auto paths = getChecked(tree, [] { return std::optional<std::string>("/g"); }, log);
  EXPECT_EQ(paths, std::vector<std::string>{"/g\\GameData\\Teams\\GT\\Mod\xC3\xA8le\\" + latin1Team + "\\" + car});
}

}  // namespace
}  // namespace quorvane::selection
