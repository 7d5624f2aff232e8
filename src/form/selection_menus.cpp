/*
 * Builds the rows of the two right-click menus and the car tool tip as fresh values, from nothing
 * but the season codes passed in.
 */
#include "form/selection_menus.h"

namespace quorvane::form {

std::vector<SelectionMenuItem> carTreeMenu(const std::vector<std::string>& seasons) {
  std::vector<SelectionMenuItem> items{{SelectionCommand::tickAllBelow, "Tick all cars below", {'T'}, {}},
                                       {SelectionCommand::untickAllBelow, "Untick all cars below", {'U'}, {}}};
  // The code goes into the text for the user and into seasonCode for the command, so no one has to
  // parse it back out of the text.
  for (const std::string& code : seasons)
    items.push_back({SelectionCommand::openSeason, "Open season " + code, {}, code});
  return items;
}

std::vector<SelectionMenuItem> notAddedTracksMenu() {
  return {{SelectionCommand::addAllShown, "Add all shown", {'A'}, {}}};
}

std::string seasonsToolTip(const std::vector<std::string>& seasons) {
  if (seasons.empty()) return {};
  std::string text = seasons.size() == 1 ? "In season " : "In seasons ";
  for (std::size_t i = 0; i < seasons.size(); ++i) text.append(i ? ", " : "").append(seasons[i]);
  return text;
}

}  // namespace quorvane::form
