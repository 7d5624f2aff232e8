// Windows takes the path texts as the core builds them: drive letters, backslashes and
// letter case are its own.
#include "platform/paths.h"

namespace quorvane::platform {

std::optional<std::string> winePrefix() { return std::nullopt; }

std::string translatePath(std::string_view pathText) { return std::string(pathText); }

std::string resolvePath(std::string_view pathText) { return std::string(pathText); }

std::optional<PathInPrefix> pathInPrefix(const std::string&) { return std::nullopt; }

}  // namespace quorvane::platform
