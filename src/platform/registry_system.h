#pragma once
// Inside the platform layer: one reading of the system's registry, not held by any scope.
#include "platform/registry.h"

namespace quorvane::platform {

InstallationSearch searchInstallationNow();

}  // namespace quorvane::platform
