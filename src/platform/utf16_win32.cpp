/*
 * Converts text between UTF-8 and UTF-16 and readies paths for the Win32 file functions. The
 * conversions and fullPath call the system twice, first for the size needed and then to fill a
 * string of that size. A UTF-8 path is widened first, and only a long one goes on through fullPath
 * to get its prefix.
 */
#include "platform/utf16_win32.h"

#include <windows.h>

#include <climits>

namespace quorvane::platform::win32 {

std::wstring widen(std::string_view utf8) {
  // The system call takes its length as an int and treats a length of 0 as an error, so neither
  // case reaches it.
  if (utf8.empty() || utf8.size() > INT_MAX) return {};
  const int size = static_cast<int>(utf8.size());
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), n);
  return out;
}

std::string narrow(std::wstring_view utf16) {
  if (utf16.empty() || utf16.size() > INT_MAX) return {};
  const int size = static_cast<int>(utf16.size());
  const int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring filePath(std::string_view utf8) { return filePath(widen(utf8)); }

std::wstring fullPath(const std::wstring& path) {
  if (path.empty()) return path;
  // This size counts the closing NUL, while the second call's result does not: "C:\a" gives 5,
  // then 4. A second result of size or more means the path no longer fits.
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD n = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (n == 0 || n >= size) return path;
  full.resize(n);
  return full;
}

std::wstring filePath(std::wstring path) {
  if (path.size() < kLongPathFrom || path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\")) return path;
  const std::wstring full = fullPath(path);
  if (full.starts_with(L"\\\\?\\") || full.starts_with(L"\\\\.\\")) return full;  // a device
  // The two leading backslashes give way to the prefix: \\server\share\x becomes
  // \\?\UNC\server\share\x.
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::string systemMessage(unsigned long error) {
  wchar_t* buffer = nullptr;
  // The system allocates the text and stores its address in buffer, hence the cast. On failure n
  // is 0 and the message becomes, for example, "error 5".
  const DWORD n =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring_view text(buffer, n);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ')) text.remove_suffix(1);
  std::string message = text.empty() ? "error " + std::to_string(error) : narrow(text);
  LocalFree(buffer);
  return message;
}

}  // namespace quorvane::platform::win32
