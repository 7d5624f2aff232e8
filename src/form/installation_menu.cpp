/*
 * Words the Installation menu's entries and decides whether a folder the user picked can serve as
 * the game's. MainForm pairs installationText with isInUse for each installation it lists, and
 * runs gameFolderRefusal on the folder dialog's answer before that choice is stored.
 */
#include "form/installation_menu.h"

#include <array>
#include <cstdlib>

#include "platform/filesystem.h"

namespace quorvane::form {

namespace {

using Kind = platform::InstallationChoice::Kind;

// A path as a menu item's text: "&" marks a shortcut letter and a tab the shortcut's column.
std::string menuText(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '&') out += '&';
    // The cast keeps the bytes of UTF-8 letters, 0x80 and up, from counting as negative, and so as
    // control characters, where char is signed.
    out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  }
  return out;
}

}  // namespace

std::string installationText(const platform::FoundInstallation& found) {
  const std::string dir = found.installDir.empty() ? "\"\"" : found.installDir;
  switch (found.choice.kind) {
    case Kind::prefix:
      return menuText(dir + " (Wine prefix " + found.choice.where + ")");
    case Kind::registryView:
      return menuText(dir + " (registry, " + found.choice.where + " view)");
    case Kind::folder:
      break;
  }
  // A chosen folder that is itself the installation directory is named once; otherwise both paths
  // are shown.
  if (found.installDir == found.choice.where) return menuText(dir + " (chosen folder)");
  return menuText(dir + " (chosen folder " + found.choice.where + ")");
}

bool isInUse(const platform::FoundInstallation& found, const platform::InstallationSearch& inUse) {
  // Two records can name one directory, so the place it was found in must match too. A search that
  // found nothing has no directory and matches no entry.
  return inUse.installDir == found.installDir && inUse.foundIn == found.foundIn;
}

std::span<const MenuItem> installationCommands() {
  static constexpr std::array<MenuItem, 2> kItems{{
      {MenuCommand::chooseGameFolder, "&Choose game folder…", {}},
      {MenuCommand::forgetInstallation, "&Forget chosen installation", {}},
  }};
  return kItems;
}

FolderDialogRequest gameFolderDialogRequest() {
  FolderDialogRequest r;
#ifndef _WIN32
  const char* home = std::getenv("HOME");  // no drive letters here
  r.initialDirectory = home ? home : "/";
#endif
  r.title = "Choose game folder";
  return r;
}

std::optional<Message> gameFolderRefusal(const std::string& folder) {
  const std::string gameData = folder + "\\GameData";
  if (!platform::isDirectory(gameData))
    return Message{"The folder \"" + folder +
                       "\" holds no GameData folder, so it is no GTR installation. Choose the folder the game is "
                       "installed in, the one that holds GameData.",
                   "Choose Game Folder"};
  // One of the two is enough: a folder with Teams but no Locations is accepted.
  if (!platform::isDirectory(gameData + "\\Teams") && !platform::isDirectory(gameData + "\\Locations"))
    return Message{"The GameData folder in \"" + folder +
                       "\" holds neither Teams nor Locations, so there are no cars or tracks to choose from there.",
                   "Choose Game Folder"};
  return std::nullopt;
}

}  // namespace quorvane::form
