/*
 * Opens a directory once and serves later file opens and listings from the kept descriptor. open
 * tries the path as spelled, falls back to the resolved spelling, and hands the descriptor to the
 * object, which closes it on destruction or when another is moved in. openFile works relative to
 * that descriptor, while pathText_ supplies the spelling for error messages; entryNames reads
 * through a duplicate.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/directory.h"
#include "platform/file_limits.h"
#include "platform/paths.h"
#include "platform/posix_failure.h"

namespace quorvane::platform {

namespace {

int openDirectory(const std::string& native) { return ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); }

std::string withSlash(std::string native) {
  if (native.empty() || native.back() != '/') native.push_back('/');
  return native;
}

}  // namespace

Directory::Directory(std::string pathText, std::string native, std::intptr_t handle)
    : pathText_(std::move(pathText)), native_(std::move(native)), handle_(handle) {}
Directory::Directory(Directory&& other) noexcept
    : pathText_(std::move(other.pathText_)), native_(std::move(other.native_)), handle_(other.handle_) {
  // The moved-from object keeps -1, which the destructor skips, so the descriptor is not closed
  // twice.
  other.handle_ = -1;
}
Directory& Directory::operator=(Directory&& other) noexcept {
  if (this != &other) {
    // The descriptor held so far would leak once handle_ is overwritten.
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
    pathText_ = std::move(other.pathText_);
    native_ = std::move(other.native_);
    handle_ = other.handle_;
    other.handle_ = -1;
  }
  return *this;
}
Directory::~Directory() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

// As spelled first; only a name in the wrong letter case pays for the search.
Result<Directory> Directory::open(std::string_view pathText) {
  std::string native = translatePath(pathText);
  int fd = openDirectory(native);
  if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
    const int first = errno;
    if (std::string resolved = resolvePath(pathText); resolved != native) {
      native = std::move(resolved);
      fd = openDirectory(native);
    }
    // When the second try ends in ENOENT, the first error is reported, so an ENOTDIR for the path
    // as spelled is not lost.
    if (fd < 0 && errno == ENOENT) errno = first;
  }
  if (fd < 0) return systemFailure(errno, "open", pathText, __func__);
  return Directory(std::string(pathText), withSlash(std::move(native)), fd);
}

// The checks of InputFile::open, relative to the handle: opened without waiting, so a
// FIFO or a device in its place cannot block, then looked at.
Result<InputFile> Directory::openFile(std::string_view name) const {
  const char* origin = __func__;
  std::string pathText = pathText_;
  pathText += name;
  const std::string relative(name);
  Failure f;
  const int fd = ::openat(static_cast<int>(handle_), relative.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (injectedFailure("open", native_, relative, pathText, origin, f)) {
    // The injected failure is decided after openat ran, so a descriptor it did return must be
    // closed here.
    if (fd >= 0) ::close(fd);
    return f;
  }
  if (fd < 0) return systemFailure(errno, "open", pathText, origin);
  // Wrapped before the checks, because the error returns below leave closing to file; pathText is
  // moved out, hence file.path_ in their messages.
  InputFile file(std::move(pathText), fd);
  struct stat st;
  if (::fstat(fd, &st) != 0) return systemFailure(errno, "open", file.path_, origin);
  if (!S_ISREG(st.st_mode)) return notARegularFile(file.path_, origin);
  if (static_cast<std::uint64_t>(st.st_size) > kLargestReadableFile) return tooLargeToRead(file.path_, origin);
  return file;
}

// Through a second descriptor, which closedir closes; it shares the handle's offset, so
// the listing starts from the beginning.
std::vector<std::string> Directory::entryNames() const {
  std::vector<std::string> names;
  const int fd = ::fcntl(static_cast<int>(handle_), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return names;
  DIR* dir = ::fdopendir(fd);
  // A failed fdopendir does not take the descriptor over, so it is still ours to close.
  if (!dir) {
    ::close(fd);
    return names;
  }
  ::rewinddir(dir);
  while (const dirent* e = ::readdir(dir)) names.emplace_back(e->d_name);
  ::closedir(dir);
  return names;
}

}  // namespace quorvane::platform
