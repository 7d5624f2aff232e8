#pragma once
// Path texts are built by the core exactly as the simulator's Windows paths read
// ("C:\Games\GTR\GameData\Teams\GT"); only this layer turns them into native paths.
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::platform {

// The Wine prefix the simulator lives in: $WINEPREFIX when it is an absolute path;
// without it, the prefix in which the latest installation lookup found the simulator
// (registry.h), or $HOME/.wine when that found none. Absent when neither variable gives
// one. Always absent on Windows.
std::optional<std::string> winePrefix();

// The native form of a path text without touching the disk: on POSIX a drive "X:"
// goes through <prefix>/dosdevices/x:, and every backslash becomes a slash.
std::string translatePath(std::string_view pathText);

// translatePath, then any component that does not exist as spelled is replaced by a
// case-insensitive match in its parent, as Windows and Wine find names.
std::string resolvePath(std::string_view pathText);

// A native folder as the Windows programs of the Wine prefix that holds it name it:
// <prefix>/drive_c/Games/GTR is "C:\Games\GTR" in <prefix>. The prefix is the nearest
// folder above it that Wine made (system.reg and dosdevices beside each other), the drive
// the deepest of the prefix's drives that holds the folder, other than one that is the
// whole file system (z:, through which every folder is reached). Absent for a folder in no
// prefix, or in none of its drives; always absent on Windows.
struct PathInPrefix {
  std::string prefix;
  std::string pathText;
  bool operator==(const PathInPrefix&) const = default;
};
std::optional<PathInPrefix> pathInPrefix(const std::string& nativeFolder);

}  // namespace quorvane::platform
