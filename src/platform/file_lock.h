#pragma once
// An exclusive lock over a whole file, for what several processes of this user share (the
// undo journal). A record lock, so that it also conflicts with the locks Wine takes for a
// Windows program on the same file: on POSIX an open-file-description lock, which belongs
// to this open file, not to the process, and so is not dropped when another descriptor of
// the same file is closed; on Windows LockFileEx over every byte.
#include <chrono>
#include <cstdint>
#include <string_view>

#include "platform/result.h"

namespace quorvane::platform {

class FileLock {
 public:
  // Opens (creating when missing) the file `path` names and locks it. While another open
  // file holds the lock it tries again until `patience` has passed, then fails with
  // FailureKind::busy.
  static Result<FileLock> acquire(std::string_view path, std::chrono::milliseconds patience = {});
  FileLock(FileLock&&) noexcept;
  FileLock& operator=(FileLock&&) = delete;
  FileLock(const FileLock&) = delete;
  ~FileLock();  // closing the file releases the lock

 private:
  explicit FileLock(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_;
};

}  // namespace quorvane::platform
