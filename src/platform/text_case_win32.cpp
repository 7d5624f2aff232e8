// Unicode simple case mapping from the system's invariant locale.
#include <windows.h>

#include <algorithm>
#include <iterator>

#include "platform/text.h"

namespace quorvane::platform {

namespace {

// The system's tables keep only mappings that go both ways. These are the Unicode simple
// mappings that do not (ſ to S, the Kelvin sign to k, final sigma, the titlecase digraphs...),
// so that both systems take ſ for s and ǅ for ǆ alike.
struct OneWay {
  char32_t c, upper, lower;
};
constexpr OneWay kOneWay[] = {
    {0x00B5, 0x039C, 0x00B5}, {0x0130, 0x0130, 0x0069}, {0x0131, 0x0049, 0x0131}, {0x017F, 0x0053, 0x017F},
    {0x01C5, 0x01C4, 0x01C6}, {0x01C8, 0x01C7, 0x01C9}, {0x01CB, 0x01CA, 0x01CC}, {0x01F2, 0x01F1, 0x01F3},
    {0x0345, 0x0399, 0x0345}, {0x03C2, 0x03A3, 0x03C2}, {0x03D0, 0x0392, 0x03D0}, {0x03D1, 0x0398, 0x03D1},
    {0x03D5, 0x03A6, 0x03D5}, {0x03D6, 0x03A0, 0x03D6}, {0x03F0, 0x039A, 0x03F0}, {0x03F1, 0x03A1, 0x03F1},
    {0x03F4, 0x03F4, 0x03B8}, {0x03F5, 0x0395, 0x03F5}, {0x1C80, 0x0412, 0x1C80}, {0x1C81, 0x0414, 0x1C81},
    {0x1C82, 0x041E, 0x1C82}, {0x1C83, 0x0421, 0x1C83}, {0x1C84, 0x0422, 0x1C84}, {0x1C85, 0x0422, 0x1C85},
    {0x1C86, 0x042A, 0x1C86}, {0x1C87, 0x0462, 0x1C87}, {0x1C88, 0xA64A, 0x1C88}, {0x1E9B, 0x1E60, 0x1E9B},
    {0x1E9E, 0x1E9E, 0x00DF}, {0x1FBE, 0x0399, 0x1FBE}, {0x2126, 0x2126, 0x03C9}, {0x212A, 0x212A, 0x006B},
    {0x212B, 0x212B, 0x00E5},
};

const OneWay* oneWay(char32_t c) {
  const auto it = std::lower_bound(std::begin(kOneWay), std::end(kOneWay), c,
                                   [](const OneWay& e, char32_t v) { return e.c < v; });
  return it != std::end(kOneWay) && it->c == c ? it : nullptr;
}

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
  if (const OneWay* e = oneWay(c)) return e->lower;
  return mapOne(c, LCMAP_LOWERCASE);
}

char32_t simpleUpper(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
  if (const OneWay* e = oneWay(c)) return e->upper;
  return mapOne(c, LCMAP_UPPERCASE);
}

}  // namespace quorvane::platform
