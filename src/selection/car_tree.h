#pragma once
// The car tree: "All cars", the three class nodes, and below them the catalogue's models,
// teams and car files. Every node has its own tick; the ticked car nodes are read back
// as car file paths.
#include <QTreeWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/car_catalogue.h"
#include "diagnostics/debug_log.h"

namespace quorvane::selection {

// A node with an unticked check box of its own, not editable, not tied to its children.
QTreeWidgetItem* newCarNode(const std::string& label);

// Sets the tree up (no header, ticks on every node) with its four initial nodes.
void initCarTree(QTreeWidget& tree);

// Appends the models, teams and car files of the i-th record below the i-th class node,
// for i = 0, 1, 2. Records and nodes are matched by position; names are not compared.
void addNodes2(QTreeWidget& tree, const std::vector<klasse>& allCars);

// The paths of the ticked car nodes in tree order, each also appended to the log with
// "\n" after it. The class directory comes from the class node's position. The
// installation directory is looked up once per model node.
std::vector<std::string> getChecked(const QTreeWidget& tree,
                                    const std::function<std::optional<std::string>()>& readRegistry,
                                    DebugLog& log);

}  // namespace quorvane::selection
