/*
 * Turns Win32 error codes into advice for the user and waits out programs that hold a file for a
 * moment. A sharing or lock violation speaks for itself; access denied is ambiguous, so the file's
 * attributes and a trial open for DELETE decide the wording. heldOpenReason goes further and lists
 * the holders, taken from g_holderLookup when set and else from a Restart Manager session. The
 * probes make system calls of their own, so a caller must read its error before they run.
 */
#include "platform/failure_reason_win32.h"

#include <windows.h>
// after windows.h, which it needs
#include <restartmanager.h>

#include <chrono>
#include <thread>

#include "platform/filesystem.h"
#include "platform/system_library_win32.h"
#include "platform/utf16_win32.h"

namespace quorvane::platform::win32 {

namespace {

constexpr const char* kHeldOpen =
    "another program has the file open (the game, an editor or a file manager): close it and try again";

// A folder's read-only attribute does not keep its files from being written: only a file's
// is the reason.
bool isReadOnlyFile(std::string_view path) {
  // A NUL inside the text would end the C string early, and the attributes of some other path
  // would be read.
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  const DWORD attributes = GetFileAttributesW(filePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) &&
         !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

HolderLookup g_holderLookup = nullptr;

// The Restart Manager's answer: it knows which processes have a file open, and their names.
std::vector<std::string> askRestartManager(std::string_view path) {
  using StartFn = DWORD(WINAPI*)(DWORD*, DWORD, WCHAR[]);
  using RegisterFn = DWORD(WINAPI*)(DWORD, UINT, LPCWSTR[], UINT, RM_UNIQUE_PROCESS[], UINT, LPCWSTR[]);
  using ListFn = DWORD(WINAPI*)(DWORD, UINT*, UINT*, RM_PROCESS_INFO[], LPDWORD);
  using EndFn = DWORD(WINAPI*)(DWORD);
  // The static pointers are looked up on the first call only; when one of the four is null, the
  // list stays empty.
  static const auto start = systemLibraryFunction<StartFn>(L"rstrtmgr.dll", "RmStartSession");
  static const auto registerFiles = systemLibraryFunction<RegisterFn>(L"rstrtmgr.dll", "RmRegisterResources");
  static const auto list = systemLibraryFunction<ListFn>(L"rstrtmgr.dll", "RmGetList");
  static const auto end = systemLibraryFunction<EndFn>(L"rstrtmgr.dll", "RmEndSession");
  std::vector<std::string> names;
  if (!start || !registerFiles || !list || !end) return names;
  DWORD session = 0;
  WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
  if (start(&session, 0, key) != ERROR_SUCCESS) return names;
  const std::wstring file = filePath(path);
  LPCWSTR files[] = {file.c_str()};
  std::vector<RM_PROCESS_INFO> found(8);
  if (registerFiles(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS) {
    UINT needed = 0, count = static_cast<UINT>(found.size());
    DWORD reasons = 0;
    DWORD result = list(session, &needed, &count, found.data(), &reasons);
    if (result == ERROR_MORE_DATA) {  // more holders than room: once more with room for all
      // With 11 holders the first call sets needed to 11, and the second has 11 entries to fill.
      // If still more appear in between, the result is not success and no names are returned.
      found.resize(needed);
      count = needed;
      result = list(session, &needed, &count, found.data(), &reasons);
    }
    if (result == ERROR_SUCCESS)
      for (UINT i = 0; i < count && i < found.size(); ++i)
        if (found[i].strAppName[0]) names.push_back(narrow(found[i].strAppName));
  }
  // Reached whether or not the listing worked, since a started session must be ended.
  end(session);
  return names;
}

// "GTR", "GTR and Notepad", "GTR, Notepad and Explorer".
std::string listed(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // For three names, i = 1 adds ", " and i = 2, the last, adds " and ".
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

bool startsWithFolder(std::wstring_view path, const wchar_t* variable) {
  wchar_t folder[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(variable, folder, MAX_PATH);
  // n is the length without the terminator when the value fits; 0 means unset or empty, and from
  // MAX_PATH up the buffer does not hold it.
  if (n == 0 || n >= MAX_PATH || path.size() < n) return false;
  std::wstring_view prefix(folder, n);
  while (!prefix.empty() && prefix.back() == L'\\') prefix.remove_suffix(1);
  // The match must stop at a separator or the end of the path: "C:\Program Files (x86)\GTR" is not
  // under "C:\Program Files", as a space follows the prefix.
  return CompareStringOrdinal(path.data(), static_cast<int>(prefix.size()), prefix.data(),
                              static_cast<int>(prefix.size()), TRUE) == CSTR_EQUAL &&
         (path.size() == prefix.size() || path[prefix.size()] == L'\\' || path[prefix.size()] == L'/');
}

}  // namespace

bool heldOpenElsewhere(std::string_view path) {
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  // Asking for the same access alone tells a holder apart from a lack of permission.
  const HANDLE h = CreateFileW(filePath(path).c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION;
}

std::string failureReason(unsigned long error, std::string_view path) {
  if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return kHeldOpen;
  // Tested before the trial open, so a file that is both read-only and held is reported as
  // read-only.
  if (error == ERROR_ACCESS_DENIED && isReadOnlyFile(path))
    return "the file is read-only: clear the read-only attribute in its Properties and try again";
  if (error == ERROR_ACCESS_DENIED && heldOpenElsewhere(path)) return kHeldOpen;
  return systemMessage(error);
}

std::string heldOpenReason(std::string_view path) {
  const std::vector<std::string> holders = programsHolding(path);
  if (holders.empty()) return kHeldOpen;
  return "the file is open in " + listed(holders) + ": close it there and try again";
}

std::vector<std::string> programsHolding(std::string_view path) {
  return g_holderLookup ? g_holderLookup(path) : askRestartManager(path);
}

void setHolderLookup(HolderLookup lookup) { g_holderLookup = lookup; }

bool retryWhileHeld(std::string_view path, const std::function<bool()>& attempt) {
  const auto giveUp = std::chrono::steady_clock::now() + sharingPatience();
  for (;;) {
    if (attempt()) return true;
    // Saved at once, because heldOpenElsewhere makes calls that can overwrite it; it is put back
    // before giving up.
    const DWORD error = GetLastError();
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                      (error == ERROR_ACCESS_DENIED && heldOpenElsewhere(path));
    // The deadline is checked only after an attempt, so a patience of zero still gives one try.
    if (!held || std::chrono::steady_clock::now() >= giveUp) {
      SetLastError(error);
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

std::string protectedFolderReason(unsigned long error, std::string_view folder) {
  if (error == ERROR_WRITE_PROTECT) return "the disk it is on is write-protected";
  const std::wstring wide = widen(folder);
  // In a 32-bit process ProgramFiles names the x86 folder, while ProgramW6432 still gives the
  // 64-bit one.
  for (const wchar_t* variable : {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432"})
    if (startsWithFolder(wide, variable)) return "Windows lets only an administrator change files in Program Files";
  return "Windows does not let this user create files in it";
}

}  // namespace quorvane::platform::win32
