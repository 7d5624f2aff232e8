#pragma once
// The season menu above the form: its commands with their texts and shortcuts, one table
// both windows build their menu bar from, and the season file's open dialog.
#include <span>
#include <string>
#include <string_view>

#include "form/seams.h"

namespace quorvane::form {

enum class MenuCommand {
  openSeason,
  previewChanges,
  removeSeason,
  undoLastChange,
  about,
  chooseGameFolder,
  forgetInstallation
};

// A key pressed with Ctrl: an upper-case letter, or 0 for none.
struct Shortcut {
  char ctrlKey = 0;
  bool operator==(const Shortcut&) const = default;
};

struct MenuItem {
  MenuCommand command;
  std::string_view text;  // "&" marks the letter that picks it from the open menu
  Shortcut shortcut;
};

// "Ctrl+O", as menus show it; empty for none.
std::string shortcutText(Shortcut shortcut);

inline constexpr std::string_view kSeasonMenuTitle = "&Season";

// In menu order. Removing a season has no shortcut: it is never one key press away.
std::span<const MenuItem> seasonMenu();

inline constexpr std::string_view kHelpMenuTitle = "&Help";

// After the season menu.
std::span<const MenuItem> helpMenu();

// "Open season...": in the installation's GameData, showing "*.GDB".
FileDialogRequest seasonDialogRequest(const std::string& installDir);

}  // namespace quorvane::form
