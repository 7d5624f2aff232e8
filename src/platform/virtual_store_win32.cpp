/*
 * Finds the per-user copies of files below a folder by walking the matching folder under
 * VirtualStore. The folder's full path, less its drive, is appended to the store's path, and the
 * walk then pairs each file found with the path text of the real one. A missing variable, another
 * drive or a missing store folder gives an empty list.
 */
#include <windows.h>

#include "platform/path_text.h"
#include "platform/utf16_win32.h"
#include "platform/virtual_store.h"

namespace quorvane::platform {

namespace {

using win32::filePath;
using win32::narrow;

// The first size includes the closing NUL and the second result does not, so n >= size means the
// value has outgrown the buffer; it then counts as unset.
std::wstring variable(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return {};
  std::wstring value(size, L'\0');
  const DWORD n = GetEnvironmentVariableW(name, value.data(), size);
  value.resize(n < size ? n : 0);
  return value;
}

// Both paths grow by the same name at each level, so copy and real file stay in step. Results are
// appended to the caller's list.
void collect(const std::wstring& mirror, const std::string& file, std::vector<VirtualStoreCopy>& copies) {
  WIN32_FIND_DATAW entry;
  const HANDLE find = FindFirstFileW(filePath(mirror + L"\\*").c_str(), &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring name = entry.cFileName;
    // Following these two entries would make the recursion endless.
    if (name == L"." || name == L"..") continue;
    const std::wstring copy = mirror + L"\\" + name;
    const std::string real = pathtext::joined(file, narrow(name));
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
      copies.push_back({narrow(copy), real});
    else if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))  // a link could lead in circles
      collect(copy, real, copies);
  } while (FindNextFileW(find, &entry));
  FindClose(find);
}

}  // namespace

std::vector<VirtualStoreCopy> virtualStoreCopies(std::string_view folder) {
  std::vector<VirtualStoreCopy> copies;
  const std::wstring local = variable(L"LOCALAPPDATA");
  const std::wstring drive = variable(L"SystemDrive");  // "C:": only its protected folders are copied
  if (local.empty() || drive.size() != 2 || folder.empty()) return copies;
  const std::wstring full = win32::fullPath(win32::widen(folder));
  // A network path such as \\server\share fails here, as its third character is no backslash.
  if (full.size() < 3 || full[2] != L'\\' || CompareStringOrdinal(full.data(), 2, drive.data(), 2, TRUE) != CSTR_EQUAL)
    return copies;
  // With C:\Games\X this appends \Games\X. A drive's root leaves a closing backslash, which the
  // loop removes.
  std::wstring mirror = local + L"\\VirtualStore" + full.substr(2);
  while (mirror.back() == L'\\') mirror.pop_back();
  std::string file(folder);
  while (!file.empty() && (file.back() == '\\' || file.back() == '/')) file.pop_back();
  collect(mirror, file, copies);
  return copies;
}

}  // namespace quorvane::platform
