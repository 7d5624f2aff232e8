#include <cctype>
#include <cstdlib>

#include "platform/paths.h"

namespace quorvane::platform {

std::optional<std::string> winePrefix() {
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) {
    if (prefix[0] != '/') return std::nullopt;  // Wine refuses a relative prefix too
    return std::string(prefix);
  }
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return std::string(home) + "/.wine";
  return std::nullopt;
}

std::string translatePath(std::string_view pathText) {
  std::string out;
  out.reserve(pathText.size() + 32);
  if (pathText.size() >= 2 && pathText[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(pathText[0]))) {
    auto prefix = winePrefix();
    if (prefix) out = *prefix;
    out += "/dosdevices/";
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(pathText[0]))));
    out.push_back(':');
    pathText.remove_prefix(2);
  }
  for (char c : pathText) out.push_back(c == '\\' ? '/' : c);
  return out;
}

std::string resolvePath(std::string_view pathText) { return translatePath(pathText); }

}  // namespace quorvane::platform
