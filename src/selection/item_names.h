#pragma once
// Names in the tree and the lists come from directory listings and go back into paths
// and the season file, so they must come back byte for byte. The label shows the name;
// a name that is not valid UTF-8 keeps its exact bytes in the item's data as well.
#include <QListWidgetItem>
#include <QTreeWidgetItem>
#include <string>

namespace quorvane::selection {

void setName(QTreeWidgetItem& item, const std::string& name);
void setName(QListWidgetItem& item, const std::string& name);
std::string nameOf(const QTreeWidgetItem& item);
std::string nameOf(const QListWidgetItem& item);

}  // namespace quorvane::selection
