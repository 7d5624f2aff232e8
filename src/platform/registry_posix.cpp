#include "platform/registry.h"

namespace quorvane::platform {

std::optional<std::string> readInstallDir() { return std::nullopt; }

}  // namespace quorvane::platform
