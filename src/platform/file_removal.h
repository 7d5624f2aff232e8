#pragma once
// Deleting a game file, and the user's own folders for what Quorvane keeps between runs:
// what Remove, Undo and the chosen installation need beyond replacing files.
#include <string>
#include <string_view>

#include "platform/result.h"

namespace quorvane::platform {

// Deletes the file a path text names (a link is deleted itself, not what it points to),
// durably. A read-only file is refused, as Windows refuses it; so is a directory.
Status removeFile(std::string_view path);

// The program's own folder for what it keeps between runs, created when missing and kept
// private to the user: $XDG_STATE_HOME/quorvane (default ~/.local/state/quorvane), mode
// 0700, on POSIX; %LOCALAPPDATA%\Quorvane on Windows. A native path, which the file
// operations take as a path text as well; `separator` joins names to it.
Result<std::string> stateFolder();

// The program's configuration folder, where the chosen installation is remembered:
// $XDG_CONFIG_HOME/quorvane (default ~/.config/quorvane) on POSIX, %APPDATA%\Quorvane on
// Windows. Made (private to the user, as the state folder) only when `create` is true;
// otherwise only named, so that reading a setting leaves no folder behind.
Result<std::string> configFolder(bool create);
extern const char separator;

}  // namespace quorvane::platform
