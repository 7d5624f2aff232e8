/*
 * Keeps the menu rows in constant tables and hands them out as spans, so a window builds its bar
 * from the same rows each time, and fills in the request for the season file dialog.
 */
#include "form/season_menu.h"

#include <array>

#include "catalogue/installation_layout.h"
#include "platform/paths.h"

namespace quorvane::form {

std::span<const MenuItem> seasonMenu() {
  // Static storage keeps the returned span valid after the call.
  static constexpr std::array<MenuItem, 4> kItems{{
      {MenuCommand::openSeason, "&Open season...", {'O'}},
      {MenuCommand::previewChanges, "&Preview changes...", {'R'}},
      {MenuCommand::removeSeason, "Re&move season...", {}},
      {MenuCommand::undoLastChange, "&Undo last change", {'Z'}},
  }};
  return kItems;
}

std::span<const MenuItem> helpMenu() {
  static constexpr std::array<MenuItem, 1> kItems{{{MenuCommand::about, "&About Quorvane", {}}}};
  return kItems;
}

std::string shortcutText(Shortcut shortcut) {
  return shortcut.ctrlKey ? std::string("Ctrl+") + shortcut.ctrlKey : std::string();
}

FileDialogRequest seasonDialogRequest(const std::string& installDir) {
  // fileName stays empty, so a cancelled dialog, which returns the request's file name, gives an
  // empty path.
  FileDialogRequest r;
  r.initialDirectory = platform::resolvePath(gameDataFolder(installDir));  // the dialog wants a native folder
  r.filterLabel = "season files (*.GDB)";
  r.filterPattern = "*.GDB";
  r.title = "Open season file";
  r.restoreDirectory = true;
  return r;
}

}  // namespace quorvane::form
