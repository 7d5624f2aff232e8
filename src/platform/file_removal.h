#pragma once
// Deleting a game file and the user's own state folder: what Remove and Undo need beyond
// replacing files.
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
extern const char separator;

}  // namespace quorvane::platform
