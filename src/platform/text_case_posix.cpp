// Unicode simple case mapping from the C library's UTF-8 locale data.
#include <locale.h>
#include <wctype.h>

#include "platform/text.h"

namespace quorvane::platform {

namespace {
// Opened once, on first use, and kept for the life of the process. If neither name is accepted the
// null result is kept as well, and characters beyond ASCII then map to themselves.
locale_t utf8Locale() {
  static const locale_t loc = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return l ? l : newlocale(LC_CTYPE_MASK, "C.utf8", static_cast<locale_t>(nullptr));
  }();
  return loc;
}

char32_t asciiLower(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
char32_t asciiUpper(char32_t c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
}  // namespace

char32_t simpleLower(char32_t c) {
  // ASCII is mapped without the locale, so it works even when none could be opened.
  if (c < 0x80) return asciiLower(c);
  const locale_t loc = utf8Locale();
  return loc ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), loc)) : c;
}

char32_t simpleUpper(char32_t c) {
  if (c < 0x80) return asciiUpper(c);
  const locale_t loc = utf8Locale();
  return loc ? static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc)) : c;
}

}  // namespace quorvane::platform
