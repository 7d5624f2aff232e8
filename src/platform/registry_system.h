#pragma once
// Inside the platform layer: one reading of the system's registry, not held by any scope.
#include "platform/registry.h"

namespace quorvane::platform {

InstallationSearch searchInstallationNow();

// The installation chosen anew: a scope alive answers with a fresh lookup from now on.
void dropHeldLookup();

#ifndef _WIN32
// The prefix in which the latest lookup found the installation, so that drive letters
// resolve through the prefix the directory came from (a lookup is made when none has been
// yet). Absent when that lookup found none.
std::optional<std::string> prefixOfLatestLookup();
#endif

}  // namespace quorvane::platform
