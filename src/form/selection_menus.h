#pragma once
// The menus of the car tree and of "Tracks not added", opened on a node or the list by a
// right click, the menu key or Shift+F10; each command also has a key of its own that
// acts while the tree or the list has the focus. Both windows build them from here.
#include <string>
#include <vector>

#include "form/season_menu.h"

namespace quorvane::form {

enum class SelectionCommand { tickAllBelow, untickAllBelow, openSeason, addAllShown };

struct SelectionMenuItem {
  SelectionCommand command;
  std::string text;
  Shortcut shortcut;       // acts while the tree (or the list) has the focus
  std::string seasonCode;  // openSeason: the season to open
  bool operator==(const SelectionMenuItem&) const = default;
};

// On any node: "Tick all cars below", "Untick all cars below"; then, for a car node, one
// "Open season <code>" for each season `seasons` names.
std::vector<SelectionMenuItem> carTreeMenu(const std::vector<std::string>& seasons);
// On "Tracks not added": "Add all shown".
std::vector<SelectionMenuItem> notAddedTracksMenu();

// A car node's tool tip: the seasons it is tagged for, "In seasons ATR, GTC" (empty: none).
std::string seasonsToolTip(const std::vector<std::string>& seasons);

}  // namespace quorvane::form
