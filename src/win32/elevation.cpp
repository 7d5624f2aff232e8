/*
 * Reads the process's elevation from its token and starts programs through the "runas" verb.
 * restartAsAdministrator finds its own path, hands it to start_, and calls afterStart_ only once
 * that succeeded, so a refused prompt leaves this instance running.
 */
#include "win32/elevation.h"

// after windows.h, which it needs
#include <shellapi.h>

#include "platform/system_library_win32.h"

namespace quorvane::win32 {

bool runsElevated() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const bool elevated =
      GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) && elevation.TokenIsElevated != 0;
  CloseHandle(token);
  return elevated;
}

bool startElevated(const std::wstring& program, const std::wstring& parameters, HANDLE* process) {
  using ExecuteFn = BOOL(WINAPI*)(SHELLEXECUTEINFOW*);
  static const auto execute = platform::win32::systemLibraryFunction<ExecuteFn>(L"shell32.dll", "ShellExecuteExW");
  if (!execute) return false;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // NOASYNC finishes the launch before the call returns, since this process may end right after.
  // The process handle is requested only when someone will close it.
  info.fMask = SEE_MASK_NOASYNC | (process ? SEE_MASK_NOCLOSEPROCESS : 0);
  info.lpVerb = L"runas";
  info.lpFile = program.c_str();
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!execute(&info)) return false;
  if (process) *process = info.hProcess;
  return true;
}

bool SystemElevation::restartAsAdministrator() {
  std::wstring self(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    if (n == 0) return false;
    // A full buffer means the path was cut off; a complete one is shorter, so 260 characters grow
    // to 520 and so on.
    if (n < self.size()) {
      self.resize(n);
      break;
    }
    self.resize(self.size() * 2);  // a program deeper than MAX_PATH
  }
  if (!start_(self, L"", nullptr)) return false;
  afterStart_();
  return true;
}

}  // namespace quorvane::win32
