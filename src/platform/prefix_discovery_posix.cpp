#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <set>
#include <utility>

#include "platform/lutris_game_config.h"
#include "platform/prefix_discovery.h"
#include "platform/steam_library_list.h"

namespace quorvane::platform {
namespace {

// Library lists and game files are a few kilobytes; anything far larger is not one.
constexpr off_t kLargestListFile = off_t{1} << 20;

using Identity = std::pair<dev_t, ino_t>;

// A place opened as named: links on the way are followed.
std::optional<Identity> namedDirectory(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return Identity{st.st_dev, st.st_ino};
}

// Something found inside a place: taken only when it is itself no link.
bool isRealDirectory(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Names of the entries of `dir` that are directories (or, with `files`, regular files)
// and no links, in byte order.
std::vector<std::string> realEntries(const std::string& dir, bool files) {
  std::vector<std::string> names;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return names;
  const int fd = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    const std::string_view name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (files ? S_ISREG(st.st_mode) : S_ISDIR(st.st_mode)) names.emplace_back(name);
  }
  ::closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

// A small regular file that is no link; absent when it is missing, larger than any real
// one or unreadable. Non-blocking, so a FIFO in its place cannot hang the lookup.
std::optional<std::string> readListFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::optional<std::string> text;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kLargestListFile) {
    text.emplace();
    char buffer[1 << 14];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n == 0) break;
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 || static_cast<off_t>(text->size() + static_cast<std::size_t>(n)) > kLargestListFile) {
        text.reset();
        break;
      }
      text->append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  return text;
}

class Walk {
 public:
  Walk(const std::string& home, const PrefixProbe& probe, std::vector<std::string>& searched)
      : home_(home), probe_(probe), searched_(searched) {}

  void run() {
    if (named(home_ + "/.wine")) return;
    for (const char* root : {"/.steam/steam", "/.local/share/Steam",
                             "/.var/app/com.valvesoftware.Steam/.local/share/Steam"}) {
      if (steamRoot(home_ + root)) return;
    }
    for (const char* games : {"/.config/lutris/games", "/.local/share/lutris/games"}) {
      if (lutrisGames(home_ + games)) return;
    }
    if (everyFolderOf(home_ + "/Games")) return;
    for (const char* bottles : {"/.local/share/bottles/bottles",
                                "/.var/app/com.usebottles.bottles/data/bottles/bottles"}) {
      if (everyFolderOf(home_ + bottles)) return;
    }
  }

 private:
  // A prefix reached by name: tried once, whatever the way to it.
  bool named(const std::string& prefix) {
    const auto id = namedDirectory(prefix);
    if (!id) {
      searched_.push_back(prefix + "/system.reg");  // not there: still a place looked at
      return false;
    }
    return tried_.insert(*id).second && probe_(prefix);
  }

  bool steamRoot(const std::string& root) {
    if (library(root)) return true;
    const auto id = namedDirectory(root);
    if (!id || !roots_.insert(*id).second || !isRealDirectory(root + "/steamapps")) return false;
    const std::string list = root + "/steamapps/libraryfolders.vdf";
    searched_.push_back(list);
    const auto text = readListFile(list);
    if (!text) return false;
    for (const std::string& folder : steam::libraryFolders(*text)) {
      if (!folder.empty() && folder.front() == '/' && library(folder)) return true;
    }
    return false;
  }

  bool library(const std::string& lib) {
    const std::string compatdata = lib + "/steamapps/compatdata";
    const auto id = namedDirectory(lib);
    if (id && !libraries_.insert(*id).second) return false;  // reached before, another way
    searched_.push_back(compatdata);
    if (!id) return false;
    if (!isRealDirectory(lib + "/steamapps") || !isRealDirectory(compatdata)) return false;
    for (const std::string& app : realEntries(compatdata, false)) {
      const std::string pfx = compatdata + "/" + app + "/pfx";
      if (isRealDirectory(pfx) && named(pfx)) return true;
    }
    return false;
  }

  bool lutrisGames(const std::string& dir) {
    searched_.push_back(dir);
    if (!namedDirectory(dir)) return false;
    for (const std::string& name : realEntries(dir, true)) {
      if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".yml") != 0) continue;
      const auto text = readListFile(dir + "/" + name);
      if (!text) continue;
      auto prefix = lutris::gamePrefix(*text);
      if (!prefix) continue;
      if (prefix->starts_with("~/")) prefix = home_ + prefix->substr(1);
      if (prefix->front() == '/' && named(*prefix)) return true;
    }
    return false;
  }

  bool everyFolderOf(const std::string& dir) {
    searched_.push_back(dir);
    if (!namedDirectory(dir)) return false;
    for (const std::string& name : realEntries(dir, false)) {
      if (named(dir + "/" + name)) return true;
    }
    return false;
  }

  const std::string& home_;
  const PrefixProbe& probe_;
  std::vector<std::string>& searched_;
  std::set<Identity> tried_;
  std::set<Identity> libraries_;
  std::set<Identity> roots_;
};

}  // namespace

void forEachPrefix(const std::string& home, const PrefixProbe& probe, std::vector<std::string>& searched) {
  Walk(home, probe, searched).run();
}

}  // namespace quorvane::platform
