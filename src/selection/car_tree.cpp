/*
 * Builds a tree of tick boxes from the car catalogue and turns the ticked car nodes into file
 * paths. initCarTree comes first, on an empty tree, because classNode looks for the class nodes
 * under the first top-level item. addNodes2 then hangs models, teams and cars below them; it
 * appends, so a second call would list everything twice. getChecked walks the same levels and
 * joins the node names into paths, so the depth of the tree and its path layout must change
 * together.
 */
#include "selection/car_tree.h"

#include <QHeaderView>
#include <algorithm>
#include <array>

#include "selection/item_names.h"

namespace quorvane::selection {

namespace {
// Indexed by class position, in step with kClassLabels: entry 1 of both is NGT. Reordering only
// one of them would send ticked cars to another class's directory.
const std::array<const char*, 3> kClassDirs = {"\\GameData\\Teams\\GT\\", "\\GameData\\Teams\\NGT\\",
                                               "\\GameData\\Teams\\24H\\"};
const std::array<const char*, 3> kClassLabels = {"GT", "NGT", "24H"};

// Null when the tree has no root or the root has too few children; both callers then stop.
QTreeWidgetItem* classNode(const QTreeWidget& tree, int position) {
  const QTreeWidgetItem* root = tree.topLevelItem(0);
  return root && position < root->childCount() ? root->child(position) : nullptr;
}

// Built detached and attached in one go: far cheaper than growing the live tree node by node.
QTreeWidgetItem* modelSubtree(const model& m) {
  QTreeWidgetItem* modelNode = newCarNode(m.name);
  QList<QTreeWidgetItem*> teamNodes;
  for (const team& t : m.teams) {
    QTreeWidgetItem* teamNode = newCarNode(t.name);
    QList<QTreeWidgetItem*> carNodes;
    for (const std::string& car : t.cars) carNodes.append(newCarNode(car));
    teamNode->addChildren(carNodes);
    teamNodes.append(teamNode);
  }
  modelNode->addChildren(teamNodes);
  return modelNode;
}
}  // namespace

QTreeWidgetItem* newCarNode(const std::string& label) {
  auto* node = new QTreeWidgetItem;
  setName(*node, label);
  node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  // Qt draws a check box only once a check state is set, so the flag above is not enough.
  node->setCheckState(0, Qt::Unchecked);
  return node;
}

void initCarTree(QTreeWidget& tree) {
  tree.setColumnCount(1);
  tree.header()->hide();
  tree.setSelectionBehavior(QAbstractItemView::SelectRows);
  tree.setAllColumnsShowFocus(true);
  tree.setEditTriggers(QAbstractItemView::NoEditTriggers);
  QTreeWidgetItem* root = newCarNode("All cars");
  for (const char* label : kClassLabels) root->addChild(newCarNode(label));
  tree.addTopLevelItem(root);
}

void addNodes2(QTreeWidget& tree, const std::vector<klasse>& allCars) {
  // Records beyond the third are ignored; with only two records the third class node gets no
  // children.
  const std::size_t classes = std::min(allCars.size(), kClassDirs.size());
  for (std::size_t c = 0; c < classes; ++c) {
    QTreeWidgetItem* node = classNode(tree, static_cast<int>(c));
    if (!node) return;
    QList<QTreeWidgetItem*> modelNodes;
    for (const model& m : allCars[c].models) modelNodes.append(modelSubtree(m));
    node->addChildren(modelNodes);
  }
}

std::vector<std::string> getChecked(const QTreeWidget& tree,
                                    const std::function<std::optional<std::string>()>& readRegistry,
                                    DebugLog& log) {
  std::vector<std::string> paths;
  for (std::size_t c = 0; c < kClassDirs.size(); ++c) {
    const QTreeWidgetItem* klass = classNode(tree, static_cast<int>(c));
    if (!klass) break;
    for (int m = 0; m < klass->childCount(); ++m) {
      const QTreeWidgetItem* modelNode = klass->child(m);
      // An absent directory adds no characters, as everywhere the directory is joined.
      const std::string modelDir = readRegistry().value_or("") + kClassDirs[c] + nameOf(*modelNode) + "\\";
      for (int t = 0; t < modelNode->childCount(); ++t) {
        const QTreeWidgetItem* teamNode = modelNode->child(t);
        const std::string teamDir = modelDir + nameOf(*teamNode) + "\\";
        for (int k = 0; k < teamNode->childCount(); ++k) {
          const QTreeWidgetItem* carNode = teamNode->child(k);
          // Only the car's own tick counts: a ticked model or team adds no path while its cars are
          // unticked.
          if (carNode->checkState(0) != Qt::Checked) continue;
          // For installation directory D, class position 1, model M, team T and car K this gives
          // D\GameData\Teams\NGT\M\T\K.
          std::string path = teamDir + nameOf(*carNode);
          log.append(path + "\n");
          paths.push_back(std::move(path));
        }
      }
    }
  }
  return paths;
}

}  // namespace quorvane::selection
