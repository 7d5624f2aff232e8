// Off Windows the simulator runs in a Wine prefix, whose HKEY_LOCAL_MACHINE is the text
// file <prefix>/system.reg: the one the user chose, else the one $WINEPREFIX names, or else
// the first that discovery finds holding the installation (prefix_discovery.h). A game
// folder the user chose is the installation itself, named as its prefix names it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <utility>

#include "platform/installation_choice.h"
#include "platform/paths.h"
#include "platform/prefix_discovery.h"
#include "platform/registry.h"
#include "platform/registry_system.h"
#include "platform/wine_registry.h"

namespace quorvane::platform {
namespace {

// A 32-bit installer's key lands under Wow6432Node in a 64-bit prefix, directly under
// Software in a 32-bit one.
constexpr std::array<std::string_view, 2> kKeys = {"Software\\Wow6432Node\\SBDT AB\\GTR", "Software\\SBDT AB\\GTR"};
constexpr std::string_view kValue = "InstallDir";

std::int64_t nanoseconds(const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

// One version of the file, told apart from others without reading it.
struct Stamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t mtime = 0;
  bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const struct stat& st) { return {st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim)}; }

// A file rewritten in place within one tick of its clock keeps its stamp. So a stamp is
// trusted only when the file was already older than the coarsest tick in use (FAT's two
// seconds) when it was read; a fresher file is parsed again at the next lookup.
constexpr std::int64_t kCoarsestTick = 2'000'000'000;

// What was read from one system.reg; one entry for each file looked at (a few dozen).
struct Parsed {
  Stamp stamp;
  bool trusted = false;
  std::optional<std::string> result;
};

struct Cache {
  std::mutex mutex;
  std::map<std::pair<std::string, bool>, Parsed> files;  // by file and followLink
};

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Far above any real system.reg (tens of megabytes); a larger file is not read into memory.
constexpr off_t kLargestFile = off_t{256} << 20;

// The whole file into `text`, read straight into it: a search may read dozens of files of
// megabytes.
bool readAll(int fd, off_t size, std::string& text) {
  std::size_t used = 0;
  text.resize(static_cast<std::size_t>(size) + 1);  // one more, to see that it grew meanwhile
  for (;;) {
    if (used == text.size()) {
      if (static_cast<off_t>(used) > kLargestFile) return false;
      text.resize(used * 2);
    }
    const ssize_t n = ::read(fd, text.data() + used, text.size() - used);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    used += static_cast<std::size_t>(n);
  }
  text.resize(used);
  return static_cast<off_t>(used) <= kLargestFile;
}

// The prefix named by $WINEPREFIX may keep its system.reg behind a link; a prefix that
// discovery found may not (`followLink` false), so that no link leads the lookup out of it.
std::optional<std::string> lookUp(const std::string& file, bool followLink) {
  static Cache cache;
  std::lock_guard lock(cache.mutex);
  const auto key = std::pair(file, followLink);

  struct stat st {};
  if ((followLink ? ::stat(file.c_str(), &st) : ::lstat(file.c_str(), &st)) != 0) return std::nullopt;
  if (auto known = cache.files.find(key);
      known != cache.files.end() && known->second.trusted && known->second.stamp == stampOf(st)) {
    return known->second.result;
  }

  timespec readAt{};
  ::clock_gettime(CLOCK_REALTIME, &readAt);
  // Non-blocking so that a FIFO in its place cannot hang the window.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (followLink ? 0 : O_NOFOLLOW)));
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kLargestFile) {
    return std::nullopt;
  }
  std::string text;
  if (!readAll(fd.get(), st.st_size, text)) return std::nullopt;

  Parsed& parsed = cache.files[key];
  parsed.stamp = stampOf(st);
  parsed.trusted = nanoseconds(readAt) - parsed.stamp.mtime >= kCoarsestTick;
  parsed.result = wine::findStringValue(text, kKeys, kValue);
  return parsed.result;
}

struct Latest {
  std::mutex mutex;
  bool looked = false;
  std::optional<std::string> prefix;
};

Latest& latest() {
  static Latest l;
  return l;
}

}  // namespace

InstallationSearch searchInstallationNow() {
  InstallationSearch search;
  std::optional<std::string> prefixUsed;
  auto probe = [&](const std::string& prefix, bool followLink) {
    const std::string file = prefix + "/system.reg";
    search.searched.push_back(file);
    search.installDir = lookUp(file, followLink);
    if (!search.installDir) return false;
    search.foundIn = file;
    prefixUsed = prefix;
    return true;
  };

  if (const std::optional<InstallationChoice> chosen = choiceInUse()) {
    // Said first among the places, so a choice that finds nothing is not taken for a search.
    const Result<std::string> file = choiceFile();
    if (file) search.searched.push_back(file.value());
    if (chosen->kind == InstallationChoice::Kind::prefix) {
      probe(chosen->where, true);  // named by the user, as $WINEPREFIX is
    } else {
      const std::optional<PathInPrefix> inPrefix = pathInPrefix(chosen->where);
      search.installDir = inPrefix ? inPrefix->pathText : chosen->where;
      search.foundIn = file ? file.value() : std::string();
      if (inPrefix) prefixUsed = inPrefix->prefix;
    }
  } else if (const char* named = std::getenv("WINEPREFIX"); named && *named) {
    // The one prefix used then; Wine refuses a relative one, and so does this lookup.
    if (named[0] == '/') probe(named, true);
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    forEachPrefix(
        home, [&](const std::string& prefix) { return probe(prefix, false); }, search.searched);
  }

  std::lock_guard lock(latest().mutex);
  latest().looked = true;
  latest().prefix = prefixUsed;
  return search;
}

std::vector<FoundInstallation> listInstallations() {
  std::vector<FoundInstallation> found;
  auto probe = [&](const std::string& prefix, bool followLink) {
    const std::string file = prefix + "/system.reg";
    if (std::optional<std::string> dir = lookUp(file, followLink))
      found.push_back({{InstallationChoice::Kind::prefix, prefix}, std::move(*dir), file});
    return false;  // on to the next: every one is listed
  };
  std::optional<std::string> named;
  if (const char* env = std::getenv("WINEPREFIX"); env && env[0] == '/') {
    named = env;
    probe(*named, true);
  }
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    std::vector<std::string> searched;
    forEachPrefix(
        home, [&](const std::string& prefix) { return prefix != named && probe(prefix, false); }, searched);
  }
  return found;
}

std::optional<std::string> prefixOfLatestLookup() {
  {
    std::lock_guard lock(latest().mutex);
    if (latest().looked) return latest().prefix;
  }
  (void)searchInstallation();
  std::lock_guard lock(latest().mutex);
  return latest().prefix;
}

}  // namespace quorvane::platform
