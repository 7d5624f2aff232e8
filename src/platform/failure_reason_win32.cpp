#include "platform/failure_reason_win32.h"

#include <windows.h>

#include "platform/utf16_win32.h"

namespace quorvane::platform::win32 {

namespace {

// A folder's read-only attribute does not keep its files from being written: only a file's
// is the reason.
bool isReadOnlyFile(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  const DWORD attributes = GetFileAttributesW(widen(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A rename over a file, or its deletion, that another program holds open without sharing
// deletion fails as "access denied": asking for the same access alone tells that apart.
bool heldOpenElsewhere(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  const HANDLE h = CreateFileW(widen(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION;
}

}  // namespace

std::string failureReason(unsigned long error, std::string_view path) {
  const char* heldOpen =
      "another program has the file open (the game, an editor or a file manager): close it and try again";
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return heldOpen;
  if (error == ERROR_ACCESS_DENIED && isReadOnlyFile(path))
    return "the file is read-only: clear the read-only attribute in its Properties and try again";
  if (error == ERROR_ACCESS_DENIED && heldOpenElsewhere(path)) return heldOpen;
  return systemMessage(error);
}

}  // namespace quorvane::platform::win32
