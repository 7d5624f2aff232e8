#include "platform/system_library_win32.h"

#include <string>

namespace quorvane::platform::win32 {

HMODULE systemLibrary(const wchar_t* name) {
  // By its full path: a bare name would be looked for beside the program first.
  wchar_t folder[MAX_PATH];
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  const std::wstring path = std::wstring(folder, length) + L"\\" + name;
  // Never freed: objects the DLL made may outlive any one caller.
  return LoadLibraryW(path.c_str());
}

}  // namespace quorvane::platform::win32
