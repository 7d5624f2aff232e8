/*
 * Builds the start-up message by asking the platform layer for the copies under GameData, keeping
 * those whose path relative to that folder passes a filter, and listing each kept file with its
 * copy.
 */
#include "form/virtual_store_warning.h"

#include <string_view>

#include "catalogue/installation_layout.h"
#include "platform/virtual_store.h"

namespace quorvane::form {

namespace {

// Folds only `name`, and only A to Z, so `ending` must be given in lower case: "X.GDB" matches
// ".gdb" from index 1.
bool endsWithNoCase(std::string_view name, std::string_view ending) {
  if (name.size() < ending.size()) return false;
  for (std::size_t i = 0; i < ending.size(); ++i) {
    char c = name[name.size() - ending.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != ending[i]) return false;
  }
  return true;
}

// The files Quorvane reads or writes: car files below Teams, season files and icons in
// GameData itself.
bool isOurs(std::string_view relative) {
  // Without a backslash the file lies directly in GameData; a .tga in a subfolder doesn't count,
  // while a .car at any depth below Teams does.
  if (relative.find('\\') == std::string_view::npos)
    return endsWithNoCase(relative, ".gdb") || endsWithNoCase(relative, ".tga");
  return relative.starts_with("Teams\\") && endsWithNoCase(relative, ".car");
}

}  // namespace

std::optional<Message> virtualStoreWarning(const std::string& installDir) {
  const std::string gameData = gameDataFolder(installDir);
  std::string list;
  for (const platform::VirtualStoreCopy& c : platform::virtualStoreCopies(gameData)) {
    // Dropping the folder and its separator leaves "Teams\x.car" from "C:\G\GameData\Teams\x.car";
    // this relies on each path starting with `gameData`.
    if (!isOurs(std::string_view(c.file).substr(gameData.size() + 1))) continue;
    list.append("\n").append(c.file).append("\n    copy: ").append(c.copy);
  }
  // Also reached when copies exist but none passed the filter.
  if (list.empty()) return std::nullopt;
  return Message{
      "Windows keeps copies of these game files for this user, made when an older program wrote to the game's "
      "protected folder:" +
          list +
          "\n\nAn older game reads such copies in place of the files themselves, so it may not see what Quorvane "
          "changes: Quorvane reads and changes the files in the game's folder. Move the copies out of the "
          "VirtualStore folder to let the game see the files themselves.",
      "Copies Of Game Files"};
}

}  // namespace quorvane::form
