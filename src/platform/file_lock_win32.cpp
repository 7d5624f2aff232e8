/*
 * Takes an exclusive lock on a file, polling until the patience runs out. The open shares
 * everything, so competing processes can each get a handle and meet at LockFileEx instead; closing
 * the handle in the destructor gives the lock up.
 */
#include <windows.h>

#include <string>
#include <thread>

#include "platform/failure_reason_win32.h"
#include "platform/file_lock.h"
#include "platform/utf16_win32.h"

namespace quorvane::platform {

Result<FileLock> FileLock::acquire(std::string_view path, std::chrono::milliseconds patience) {
  const char* origin = __func__;
  const std::string text(path);
  if (text.empty() || text.find('\0') != std::string::npos)
    return Failure{FailureKind::ioError, "lock", text, win32::systemMessage(ERROR_INVALID_NAME), origin};
  const HANDLE h = CreateFileW(win32::filePath(text).c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_HIDDEN, nullptr);  // nothing a player needs to see
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return Failure{error == ERROR_ACCESS_DENIED ? FailureKind::unauthorizedAccess : FailureKind::ioError, "lock", text,
                   win32::failureReason(error, text), origin};
  }
  // Owns the handle from here, so each error return in the loop closes it.
  FileLock lock(reinterpret_cast<std::intptr_t>(h));
  const auto giveUp = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // Offset zero with both length halves at MAXDWORD spans 2^64 - 1 bytes, past the end of any
    // real file.
    OVERLAPPED at{};
    if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &at)) return lock;
    const DWORD error = GetLastError();
    const bool held = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING;
    if (!held) return Failure{FailureKind::ioError, "lock", text, win32::systemMessage(error), origin};
    // Checked after a failed try, so zero patience means one attempt.
    if (std::chrono::steady_clock::now() >= giveUp)
      return Failure{FailureKind::busy, "lock", text, "another program holds it", origin};
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

// -1 marks the moved-from object as empty, so the handle is closed once.
FileLock::FileLock(FileLock&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

FileLock::~FileLock() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace quorvane::platform
