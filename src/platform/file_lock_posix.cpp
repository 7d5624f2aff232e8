#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

#include "platform/file_lock.h"
#include "platform/paths.h"
#include "platform/posix_failure.h"

namespace quorvane::platform {

namespace {

// Every byte, as Wine's locks for a Windows program are record locks over a range.
bool lockWholeFile(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;
  return ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

}  // namespace

Result<FileLock> FileLock::acquire(std::string_view path, std::chrono::milliseconds patience) {
  const char* origin = __func__;
  const std::string native = resolvePath(path);
  Failure f;
  if (injectedFailure("lock", native, path, origin, f)) return f;
  int fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666);
  if (fd < 0) return systemFailure(errno, "lock", path, origin);
  // Held for a whole command: kept off the standard descriptors, which a program started
  // with one of them closed would otherwise hand out.
  if (fd <= 2) {
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    if (moved < 0) return systemFailure(errno, "lock", path, origin);
    fd = moved;
  }
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  while (!lockWholeFile(fd)) {
    const int error = errno;
    if ((error != EAGAIN && error != EACCES) || std::chrono::steady_clock::now() >= giveUp) {
      ::close(fd);
      if (error == EAGAIN || error == EACCES)
        return Failure{FailureKind::busy, "lock", std::string(path), "another program holds it", origin};
      return systemFailure(error, "lock", path, origin);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return FileLock(fd);
}

FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

FileLock::~FileLock() {
  if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

}  // namespace quorvane::platform
