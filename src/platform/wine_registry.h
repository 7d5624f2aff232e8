#pragma once
// Wine's text form of the registry (a prefix's system.reg), read without Wine.
// Pure functions on the file's text: any bytes give an answer, never a crash.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quorvane::platform::wine {

// The string value `valueName` of the first key in `keyPaths` that holds a value of that
// name. Key paths are relative to HKEY_LOCAL_MACHINE and written unescaped, with single
// backslashes ("Software\SBDT AB\GTR"); key and value names compare without regard to
// letter case. A string is REG_SZ or REG_EXPAND_SZ (not expanded), quoted or in hex; its
// text ends at its first NUL. Absent when the text does not start with Wine's header line,
// when no key holds the value, or when the value that decides is of another type.
std::optional<std::string> findStringValue(std::string_view systemReg,
                                           std::span<const std::string_view> keyPaths,
                                           std::string_view valueName);

// Wine's escaped form of a name or string, up to the first unescaped `end`: \\, \" (any
// other character after a backslash stands for itself), \a \b \e \f \n \r \t \v, octal
// with 1 to 3 digits and \x with 1 to 4 hex digits, each giving one UTF-16 unit (surrogate
// pairs are joined, lone ones become U+FFFD). Raw UTF-8 stands for itself; a byte that is
// not UTF-8 is read as Latin-1. `consumed` counts the input bytes up to and including `end`.
// Absent when `end` is not reached.
struct Unescaped {
  std::string text;
  std::size_t consumed;
};
std::optional<Unescaped> unescape(std::string_view escaped, char end);

}  // namespace quorvane::platform::wine
