#pragma once
// The core's UTF-8 texts to and from the UTF-16 that the Win32 API takes, path texts as the
// file functions take them, and the system's own words for an error code. Windows only.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane::platform::win32 {

// Bytes that are not UTF-8 become U+FFFD.
std::wstring widen(std::string_view utf8);
// A lone surrogate (a name NTFS allows but Unicode does not) becomes U+FFFD.
std::string narrow(std::wstring_view utf16);

// The path made absolute and normalised, as GetFullPathNameW makes it; as it is when it
// cannot be.
std::wstring fullPath(const std::wstring& path);

// A path text for the file functions. A path of kLongPathFrom units or more is given the
// long-path form ("\\?\C:\...", "\\?\UNC\server\share\..."), without which the system
// refuses paths past 260 units. That form is taken as it stands, so the path is first made
// absolute and normalised as the system normalises any other (separators, "." and ".."):
// every length names the file a short path would. Shorter paths are passed as they are.
std::wstring filePath(std::string_view utf8);
std::wstring filePath(std::wstring path);
// The folder functions' limit, the lowest of them: 12 units below MAX_PATH.
constexpr std::size_t kLongPathFrom = 248;

// FormatMessage's text for a Win32 error code, without its line end.
std::string systemMessage(unsigned long error);

}  // namespace quorvane::platform::win32
