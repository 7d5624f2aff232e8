#pragma once
// The Installation menu: every installation found, the one in use marked, then the game
// folder the user may choose instead and forgetting that choice; and what a chosen folder
// must hold.
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "form/seams.h"
#include "form/season_menu.h"
#include "platform/installation_choice.h"
#include "platform/registry.h"

namespace quorvane::form {

inline constexpr std::string_view kInstallationMenuTitle = "&Installation";

// One installation as the menu shows it. `text` is ready for a menu: an "&" in a path is
// doubled, so no letter of it is taken for the item's shortcut letter.
struct InstallationEntry {
  std::string text;
  bool inUse = false;
  bool choosable = true;  // false only for the entry that says none was found
  bool operator==(const InstallationEntry&) const = default;
};

// "C:\Games\GTR (Wine prefix /home/u/.wine)", "C:\GTR (registry, 32-bit view)",
// "D:\GTR (chosen folder)"; a folder named through its prefix also says where it is.
std::string installationText(const platform::FoundInstallation& found);

// The entry shown when no installation is found.
inline constexpr std::string_view kNoInstallationFound = "No installation found";

// True when `found` is the installation `inUse` came from.
bool isInUse(const platform::FoundInstallation& found, const platform::InstallationSearch& inUse);

// The commands below the installations, after a separator: "Choose game folder…", and
// forgetting the choice (which a window offers only while one is made).
std::span<const MenuItem> installationCommands();

// The folder dialog for "Choose game folder…": the home directory where there are no
// drive letters, the system's own choice on Windows.
FolderDialogRequest gameFolderDialogRequest();

// Nothing when `folder` holds the game (GameData, with Teams or Locations in it);
// otherwise the box that says what it lacks.
std::optional<Message> gameFolderRefusal(const std::string& folder);

}  // namespace quorvane::form
