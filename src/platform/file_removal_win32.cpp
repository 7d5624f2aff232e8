/*
 * Deletes files and finds the per-user folders on Windows. Failed system calls become Failure
 * values whose kind and reason both come from the error code. The two folder functions share one
 * helper, which reads an environment variable and adds the program's folder to its value.
 */
#include <windows.h>

#include <string>

#include "platform/failure_reason_win32.h"
#include "platform/file_removal.h"
#include "platform/utf16_win32.h"

namespace quorvane::platform {

const char separator = '\\';

namespace {

Failure failure(DWORD error, std::string action, std::string_view path, std::string origin) {
  const FailureKind kind = (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) ? FailureKind::fileNotFound
                           : (error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)
                               ? FailureKind::unauthorizedAccess
                               : FailureKind::ioError;
  return {kind, std::move(action), std::string(path), win32::failureReason(error, path), std::move(origin)};
}

}  // namespace

Status removeFile(std::string_view path) {
  // The system call takes a null-terminated name, so a path with a null inside would be cut there
  // and could name another file.
  if (path.empty() || path.find('\0') != std::string_view::npos)
    return failure(ERROR_INVALID_NAME, "delete", path, __func__);
  // DeleteFile refuses a read-only file and deletes a link itself.
  if (!win32::retryWhileHeld(path, [&] { return DeleteFileW(win32::filePath(path).c_str()) != 0; }))
    return failure(GetLastError(), "delete", path, __func__);
  return Done{};
}

namespace {

// <%variable%>\Quorvane, made when `create` is true.
Result<std::string> userFolder(const wchar_t* variable, bool create, const char* origin) {
  wchar_t buffer[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(variable, buffer, MAX_PATH);
  // 0 means unset or empty. A value that fits returns its length without the terminator, at most
  // 259; a longer one returns the size it needs, such as 261 for 260 characters.
  if (n == 0 || n >= MAX_PATH)
    return Failure{FailureKind::directoryNotFound, "find", "%" + win32::narrow(variable) + "%",
                   "the variable names no folder", origin};
  const std::wstring folder = std::wstring(buffer, n) + L"\\Quorvane";
  // Makes the last folder only, so the one the variable names must exist.
  if (create && !CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return failure(GetLastError(), "create", win32::narrow(folder), origin);
  return win32::narrow(folder);
}

}  // namespace

Result<std::string> stateFolder() { return userFolder(L"LOCALAPPDATA", true, __func__); }

Result<std::string> configFolder(bool create) { return userFolder(L"APPDATA", create, __func__); }

}  // namespace quorvane::platform
