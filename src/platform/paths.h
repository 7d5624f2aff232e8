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

}  // namespace quorvane::platform
