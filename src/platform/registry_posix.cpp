// Off Windows the simulator runs in a Wine prefix, whose HKEY_LOCAL_MACHINE is the text
// file <prefix>/system.reg.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <mutex>

#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/registry_system.h"
#include "platform/wine_registry.h"

namespace quorvane::platform {
namespace {

// A 32-bit installer's key lands under Wow6432Node in a 64-bit prefix, directly under
// Software in a 32-bit one.
constexpr std::array<std::string_view, 2> kKeys = {"Software\\Wow6432Node\\SBDT AB\\GTR",
                                                   "Software\\SBDT AB\\GTR"};
constexpr std::string_view kValue = "InstallDir";

std::int64_t nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// One version of the file, told apart from others without reading it.
struct Stamp {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t mtime = 0;
  bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim)};
}

// A file rewritten in place within one tick of its clock keeps its stamp. So a stamp is
// trusted only when the file was already older than the coarsest tick in use (FAT's two
// seconds) when it was read; a fresher file is parsed again at the next lookup.
constexpr std::int64_t kCoarsestTick = 2'000'000'000;

struct Cache {
  std::mutex mutex;
  std::string file;
  Stamp stamp;
  bool trusted = false;
  std::optional<std::string> result;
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

std::optional<std::string> readAll(int fd, off_t size) {
  std::string text;
  text.reserve(static_cast<std::size_t>(size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return text;
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(n));
    if (static_cast<off_t>(text.size()) > kLargestFile) return std::nullopt;  // it grew meanwhile
  }
}

std::optional<std::string> lookUp(const std::string& file) {
  static Cache cache;
  std::lock_guard lock(cache.mutex);

  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  if (cache.trusted && cache.file == file && cache.stamp == stampOf(st)) return cache.result;

  timespec readAt{};
  ::clock_gettime(CLOCK_REALTIME, &readAt);
  // Non-blocking so that a FIFO in its place cannot hang the window.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      st.st_size > kLargestFile) {
    return std::nullopt;
  }
  auto text = readAll(fd.get(), st.st_size);
  if (!text) return std::nullopt;

  cache.file = file;
  cache.stamp = stampOf(st);
  cache.trusted = nanoseconds(readAt) - cache.stamp.mtime >= kCoarsestTick;
  cache.result = wine::findStringValue(*text, kKeys, kValue);
  return cache.result;
}

}  // namespace

InstallationSearch searchInstallationNow() {
  InstallationSearch search;
  const auto prefix = winePrefix();
  if (!prefix) return search;
  const std::string file = *prefix + "/system.reg";
  search.searched.push_back(file);
  search.installDir = lookUp(file);
  if (search.installDir) search.foundIn = file;
  return search;
}

}  // namespace quorvane::platform
