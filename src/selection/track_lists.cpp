/*
 * Fills the two track lists and moves names between and within them. The list boxes themselves
 * hold the state: each operation reads the selection and the names from the widgets and writes the
 * result back. Moves between the lists touch single rows, while Up and Down compute a new order
 * and refill the whole box through reorder. Names pass through setName and nameOf, so they survive
 * these moves byte for byte.
 */
#include "selection/track_lists.h"

#include "selection/item_names.h"

namespace quorvane::selection {

namespace {
constexpr std::string_view kSelectedText = "\naddedTracks->Items[addedTracks->SelectedIndex]->ToString() = ";

void append(QListWidget& box, const std::string& name) {
  auto* item = new QListWidgetItem;
  setName(*item, name);
  box.addItem(item);
}

// clear() deletes the items, so an item pointer taken earlier is dead afterwards; names are
// therefore passed in as strings.
void refill(QListWidget& box, const std::vector<std::string>& names, DebugLog& log) {
  box.clear();
  for (const std::string& name : names) append(box, name);
  box.repaint();
  log.append("\nrefreshed");
  box.show();
  log.append("\nshow");
}

// Qt hands the selection of a removed entry to its neighbour; the lists leave the box
// without a selection instead, so a second press does nothing until the user chooses.
void removeRow(QListWidget& box, int row) {
  // Must be read before takeItem, which can shift the selection to a neighbour. takeItem hands the
  // item over to the caller, hence the delete.
  const bool wasSelected = selectedIndex(box) == row;
  delete box.takeItem(row);
  if (wasSelected) box.clearSelection();
}

// Logs the new order first, then the two refill lines.
void reorder(QListWidget& addedTracks, const std::vector<std::string>& names, DebugLog& log) {
  writeArrayList(names, log);
  addTracks(addedTracks, names, log);
}
}  // namespace

// Asks for the selected items, not the current row, because Qt can keep a current row after
// clearSelection.
int selectedIndex(const QListWidget& box) {
  const QList<QListWidgetItem*> selected = box.selectedItems();
  return selected.isEmpty() ? -1 : box.row(selected.front());
}

std::vector<std::string> entries(const QListWidget& box) {
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(box.count()));
  for (int i = 0; i < box.count(); ++i) names.push_back(nameOf(*box.item(i)));
  return names;
}

void addTracks2(QListWidget& nonaddedTracks, const std::vector<std::string>& names, DebugLog& log) {
  refill(nonaddedTracks, names, log);
}

void addTracks(QListWidget& addedTracks, const std::vector<std::string>& names, DebugLog& log) {
  refill(addedTracks, names, log);
}

void addNonTrack(QListWidget& nonaddedTracks, QListWidget& addedTracks) {
  const int s = selectedIndex(nonaddedTracks);
  if (s < 0) return;
  const std::string name = nameOf(*nonaddedTracks.item(s));
  append(addedTracks, name);
  // With A, B, A and row 2 selected, row 0 is the one removed. The selection then stays on the
  // remaining A, since removeRow clears it only for the selected row.
  for (int i = 0; i < nonaddedTracks.count(); ++i) {
    if (nameOf(*nonaddedTracks.item(i)) == name) {
      removeRow(nonaddedTracks, i);
      break;
    }
  }
}

void moveTrackUp(QListWidget& addedTracks, DebugLog& log) {
  const int s = selectedIndex(addedTracks);
  if (s < 1) return;
  const std::vector<std::string> old = entries(addedTracks);
  const std::string& selected = old[static_cast<std::size_t>(s)];
  std::vector<std::string> names;
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (i == static_cast<std::size_t>(s)) {
      log.append(std::string(kSelectedText) + selected);
      // names holds the s entries before the selected one here. For A, B, C with s = 2, it is A,
      // B; inserting at 1 gives A, C, B.
      names.insert(names.begin() + (s - 1), selected);
    } else {
      names.push_back(old[i]);
    }
  }
  reorder(addedTracks, names, log);
}

void moveTrackDown(QListWidget& addedTracks, DebugLog& log) {
  const int s = selectedIndex(addedTracks);
  if (s < 0 || s >= addedTracks.count() - 1) return;
  const std::vector<std::string> old = entries(addedTracks);
  const std::string& selected = old[static_cast<std::size_t>(s)];
  std::vector<std::string> names;
  for (std::size_t i = 0; i < old.size(); ++i) {
    if (i == static_cast<std::size_t>(s)) {
      log.append(std::string(kSelectedText) + selected);
    } else {
      names.push_back(old[i]);
    }
  }
  // The selected entry was left out above, so position s + 1 lies behind its former neighbour: A,
  // B, C with s = 0 becomes B, C, then B, A, C. The check on s keeps the position within names, at
  // most its end.
  names.insert(names.begin() + (s + 1), selected);
  reorder(addedTracks, names, log);
}

void removeAddedTrack(QListWidget& addedTracks, QListWidget& nonaddedTracks) {
  const int s = selectedIndex(addedTracks);
  if (s < 0) return;
  // Copied before removeRow deletes the item that holds it.
  const std::string name = nameOf(*addedTracks.item(s));
  removeRow(addedTracks, s);
  append(nonaddedTracks, name);
}

void writeArrayList(const std::vector<std::string>& names, DebugLog& log) {
  log.append("\nstarten av writeArrayList()");
  for (std::size_t i = 0; i < names.size(); ++i) log.append("\nal[" + std::to_string(i) + "] = " + names[i]);
}

std::vector<std::string> getCheckedTracks2(const QListWidget& addedTracks, DebugLog& log) {
  std::vector<std::string> names = entries(addedTracks);
  // A and B are logged with an empty line between them, as each name brings a line break on both
  // sides.
  for (const std::string& name : names) log.append("\n" + name + "\n");
  return names;
}

}  // namespace quorvane::selection
