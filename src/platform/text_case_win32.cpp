// Unicode simple case mapping from the system's invariant locale.
#include <windows.h>

#include "platform/text.h"

namespace quorvane::platform {

namespace {
char32_t mapOne(char32_t c, DWORD flag) {
  wchar_t in[2];
  int n = 1;
  if (c >= 0x10000) {
    in[0] = static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
    in[1] = static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    n = 2;
  } else {
    in[0] = static_cast<wchar_t>(c);
  }
  wchar_t out[4] = {};
  const int got = LCMapStringEx(LOCALE_NAME_INVARIANT, flag, in, n, out, 4, nullptr, nullptr, 0);
  if (got == 1 && n == 1) return static_cast<char32_t>(out[0]);
  if (got == 2 && n == 2) return 0x10000 + ((static_cast<char32_t>(out[0]) - 0xD800) << 10) +
                                 (static_cast<char32_t>(out[1]) - 0xDC00);
  return c;  // a mapping that changes length is not a simple mapping
}
}  // namespace

char32_t simpleLower(char32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
  return mapOne(c, LCMAP_LOWERCASE);
}

char32_t simpleUpper(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  return mapOne(c, LCMAP_UPPERCASE);
}

}  // namespace quorvane::platform
