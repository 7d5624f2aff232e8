// What the user does to find cars and tracks and to tick whole branches, and what a car
// node tells of the seasons it races in: MainForm's handlers beside the start-up's and
// the buttons'.
#include <algorithm>

#include "catalogue/car_catalogue.h"
#include "form/main_form.h"
#include "form/main_form_action.h"
#include "form/status_texts.h"
#include "generation/generate_command.h"
#include "generation/season_file.h"
#include "platform/filesystem.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "season/season_code_in_cars.h"

namespace quorvane::form {

void MainForm::onCarTicked(NodeId node, bool ticked) {
  cars_.setTicked(node, ticked);
  showTickCount();
}

void MainForm::showTickCount() {
  const CarTree::TickCount count = cars_.tickCount();
  view_.setTickedCount(tickedCountStatus(count.cars, count.teams));
}

void MainForm::onFindChanged(std::string_view text) {
  find_ = text;
  narrowTree();
  tracks_.narrow(text);
}

void MainForm::onShowOnlyTicked(bool on) {
  onlyTicked_ = on;
  narrowTree();
}

void MainForm::onBranchOpened(NodeId node, bool open) {
  if (node >= opened_.size()) opened_.resize(cars_.size(), false);
  if (node < opened_.size()) opened_[node] = open;
}

// What a find opens lasts until the next: the branches open are the user's and its own.
void MainForm::narrowTree() {
  std::vector<NodeId> open = shown_.narrow(find_, onlyTicked_);
  for (NodeId node = 0; node < opened_.size(); ++node)
    if (opened_[node] && shown_.shown(node)) open.push_back(node);
  std::sort(open.begin(), open.end());  // parents have the lower ids
  open.erase(std::unique(open.begin(), open.end()), open.end());
  view_.showFound(shown_, open);
}

void MainForm::onSelectionCommand(const SelectionMenuItem& item, NodeId node) {
  switch (item.command) {
    case SelectionCommand::tickAllBelow:
      return tickShownCars(node, true);
    case SelectionCommand::untickAllBelow:
      return tickShownCars(node, false);
    case SelectionCommand::addAllShown: {
      Action action(*this);
      return tracks_.addAllShown();
    }
    case SelectionCommand::openSeason: {
      Action action(*this);
      const std::optional<std::string> dir = platform::readInstallDir();
      if (!dir)
        return warn({"No installation of the simulator was found, so there is no season to open.", "Open Season"});
      return openSeasonFile(*dir, seasonFilePath(*dir, item.seasonCode));
    }
  }
}

// Only the cars the user can see: after a find, those that matched.
void MainForm::tickShownCars(NodeId below, bool ticked) {
  std::vector<NodeId> changed;
  for (NodeId car : shown_.carsBelow(below)) {
    if (cars_.ticked(car) == ticked) continue;
    cars_.setTicked(car, ticked);
    changed.push_back(car);
  }
  view_.showTicks(changed);
  showTickCount();
}

// Read when asked, not kept from the scan: the file says what it carries now, after any
// Generate, removal or undo, and the tree holds nothing more for it.
std::vector<std::string> MainForm::seasonsOf(NodeId car) {
  platform::LookupScope lookup;
  std::vector<std::string> seasons;
  const std::optional<std::string> dir = platform::readInstallDir();
  if (!dir || cars_.level(car) != CarTree::Level::car) return seasons;
  const std::optional<std::string> classLine = firstClassLine(cars_.pathOf(car, *dir));
  std::vector<std::string> seen;  // "atr" and "ATR" name one file
  for (const std::string& name : namesOnClassLine(classLine.value_or(""))) {
    // A name that could not be a code names no season file, and is never made into a path.
    if (checkCode(name)) continue;
    std::string lower = platform::toLower(name);
    if (std::find(seen.begin(), seen.end(), lower) != seen.end()) continue;
    seen.push_back(std::move(lower));
    if (platform::InputFile::open(seasonFilePath(*dir, name))) seasons.push_back(name);
  }
  return seasons;
}

}  // namespace quorvane::form
