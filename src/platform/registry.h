#pragma once
// The one setting the program has: where the simulator is installed.
#include <optional>
#include <string>

namespace quorvane::platform {

// The value InstallDir under HKEY_LOCAL_MACHINE\SOFTWARE\SBDT AB\GTR (32-bit view), as
// stored; absent when the key, the value or (off Windows) the Wine prefix is missing.
// Consulted anew at every call.
std::optional<std::string> readInstallDir();

}  // namespace quorvane::platform
