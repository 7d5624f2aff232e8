#pragma once
// The one setting the program has: where the simulator is installed.
#include <optional>
#include <string>
#include <vector>

namespace quorvane::platform {

// The value InstallDir under HKEY_LOCAL_MACHINE\SOFTWARE\SBDT AB\GTR (32-bit view), as
// stored; absent when the key, the value or (off Windows) the Wine prefix is missing.
// Consulted anew at every call, unless a LookupScope is alive.
std::optional<std::string> readInstallDir();

// What a lookup did, for telling the user where the installation was found or, when it
// was not, every place that was looked at.
struct InstallationSearch {
  std::optional<std::string> installDir;
  std::string foundIn;                // the registry (a prefix's system.reg, or the key) that held it
  // Every place looked at, in the order looked at: off Windows each system.reg tried and,
  // when no $WINEPREFIX is set, each folder listed and library list read on the way.
  std::vector<std::string> searched;
};
InstallationSearch searchInstallation();

// One user action asks for the installation many times (once per model node when the
// ticked cars are collected); while a scope is alive every lookup answers with the first
// one's result, so an action reads and parses the registry at most once. Scopes nest.
class LookupScope {
 public:
  LookupScope();
  ~LookupScope();
  LookupScope(const LookupScope&) = delete;
  LookupScope& operator=(const LookupScope&) = delete;
};

}  // namespace quorvane::platform
