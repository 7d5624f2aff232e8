/*
 * Turns Windows path texts into native paths through a Wine prefix's drive links, and native
 * folders back into Windows texts. translatePath() rewrites the text alone, asking winePrefix()
 * where a drive letter leads; resolvePath() then checks the result on disk and corrects the case
 * of its components. pathInPrefix() goes the other way: it resolves links, climbs to the prefix
 * that holds the folder and picks a drive.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <memory>

#include "platform/paths.h"
#include "platform/registry_system.h"
#include "platform/text.h"

namespace quorvane::platform {

std::optional<std::string> winePrefix() {
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) {
    if (prefix[0] != '/') return std::nullopt;  // Wine refuses a relative prefix too
    return std::string(prefix);
  }
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return std::nullopt;
  // Drive letters resolve through the prefix the installation directory was read from.
  if (auto found = prefixOfLatestLookup()) return found;
  return std::string(home) + "/.wine";
}

std::string translatePath(std::string_view pathText) {
  std::string out;
  out.reserve(pathText.size() + 32);
  // With the prefix /home/u/.wine, C:\Games\GTR becomes /home/u/.wine/dosdevices/c:/Games/GTR.
  // Wine names the drive links in lower case.
  if (pathText.size() >= 2 && pathText[1] == ':' && std::isalpha(static_cast<unsigned char>(pathText[0]))) {
    if (auto prefix = winePrefix()) out = *prefix;
    out += "/dosdevices/";
    out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(pathText[0]))));
    out.push_back(':');
    pathText.remove_prefix(2);
  }
  for (char c : pathText) out.push_back(c == '\\' ? '/' : c);
  return out;
}

namespace {

// lstat does not follow links, so a link counts as present even where its target is missing.
bool exists(const std::string& native) {
  struct stat st;
  return lstat(native.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` without regard to letter case.
std::optional<std::string> findCaseInsensitive(const std::string& dir, std::string_view name) {
  DIR* d = opendir(dir.c_str());
  if (!d) return std::nullopt;
  const std::string wanted = toUpper(name);
  std::optional<std::string> found;
  while (const dirent* e = readdir(d)) {
    if (toUpper(e->d_name) == wanted) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

std::optional<std::string> realPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

bool isFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The nearest folder from `real` upwards that Wine made.
std::optional<std::string> prefixAbove(std::string dir) {
  for (;;) {
    if (isFolder(dir + "/dosdevices") && isRegularFile(dir + "/system.reg")) return dir;
    if (dir == "/") return std::nullopt;
    const std::size_t slash = dir.rfind('/');
    // Ends at the root: /a has its only slash at 0 and gives "/", where substr would give an empty
    // text.
    dir = slash == 0 ? "/" : dir.substr(0, slash);
  }
}

}  // namespace

std::optional<PathInPrefix> pathInPrefix(const std::string& nativeFolder) {
  const std::optional<std::string> real = realPath(nativeFolder);
  if (!real) return std::nullopt;
  const std::optional<std::string> prefix = prefixAbove(*real);
  if (!prefix) return std::nullopt;
  DIR* d = ::opendir((*prefix + "/dosdevices").c_str());
  if (!d) return std::nullopt;
  char letter = 0;
  std::string drive;  // where the deepest drive that holds the folder leads
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name.size() != 2 || name[1] != ':' || !std::isalpha(static_cast<unsigned char>(name[0]))) continue;
    const std::optional<std::string> target = realPath(*prefix + "/dosdevices/" + e->d_name);
    // A drive replaces the one held only when its target is longer, so the deepest wins whatever
    // order readdir gives.
    if (!target || *target == "/" || target->size() <= drive.size()) continue;
    // The slash test keeps a drive at /p/drive_c from claiming /p/drive_c2. The index is in range,
    // since a text that starts with the target without equalling it is longer.
    if (*real == *target || (real->starts_with(*target) && (*real)[target->size()] == '/')) {
      letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
      drive = *target;
    }
  }
  ::closedir(d);
  if (!letter) return std::nullopt;
  std::string text{letter, ':'};
  // /p/drive_c/Games/GTR with the drive at /p/drive_c gives C:\Games\GTR; the drive's own folder
  // gives just "C:".
  for (char c : std::string_view(*real).substr(drive.size())) text.push_back(c == '/' ? '\\' : c);
  return PathInPrefix{*prefix, text};
}

std::string resolvePath(std::string_view pathText) {
  std::string native = translatePath(pathText);
  if (native.empty() || exists(native)) return native;

  // Walk the components; a doubled separator gives an empty component and stays doubled.
  const bool relative = native[0] != '/';
  // The added "./" lets the first component be looked up in a parent like the others; it is taken
  // off again before returning.
  if (relative) native.insert(0, "./");
  std::string built = relative ? "." : "";
  std::size_t pos = relative ? 2 : 1;
  bool resolving = true;
  // The limit is inclusive so that a trailing slash yields one last empty component and is kept.
  while (pos <= native.size()) {
    std::size_t end = native.find('/', pos);
    if (end == std::string::npos) end = native.size();
    std::string component = native.substr(pos, end - pos);
    if (resolving && !component.empty() && component != "." && component != ".." && !exists(built + "/" + component)) {
      if (auto match = findCaseInsensitive(built.empty() ? "/" : built, component)) {
        component = *match;
      } else {
        // From here on the remaining components are copied as spelled.
        resolving = false;  // nothing below a missing directory can be found either
      }
    }
    built += "/" + component;
    pos = end + 1;
  }
  if (relative) built.erase(0, 2);
  return built;
}

}  // namespace quorvane::platform
