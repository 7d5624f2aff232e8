#pragma once
// The core's UTF-8 texts to and from the UTF-16 that the Win32 API takes, and the system's
// own words for an error code. Windows only.
#include <string>
#include <string_view>

namespace quorvane::platform::win32 {

// Bytes that are not UTF-8 become U+FFFD.
std::wstring widen(std::string_view utf8);
// A lone surrogate (a name NTFS allows but Unicode does not) becomes U+FFFD.
std::string narrow(std::wstring_view utf16);

// FormatMessage's text for a Win32 error code, without its line end.
std::string systemMessage(unsigned long error);

}  // namespace quorvane::platform::win32
