/*
 * Builds the text of a registry file in memory as one string, writing nothing to disk itself. The
 * text starts with a fixed header and surrounding keys, some of them decoys; the simulator's key
 * follows when the content asks for it. Its InstallDir goes through one of two encoders, quoted or
 * hex, and both first turn the UTF-8 into UTF-16 units, because the escapes and the hex bytes
 * describe units, not UTF-8 bytes. Malformed UTF-8 therefore stops the whole build with an
 * exception. No state is kept between calls.
 */
#include "installgen/registry_text.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace quorvane::installgen {

namespace {

// Fixed stamps: the same content gives the same bytes.
constexpr const char* kKeyTime = " 1700000000\n#time=1da1f2e3c4b5a69\n";

// The lead byte gives the sequence length and its low bits, then each following byte adds six
// more: C3 98 gives 3, then 3 * 64 + 0x18 = 0xD8.
std::u16string utf16(std::string_view utf8) {
  std::u16string out;
  for (std::size_t i = 0; i < utf8.size();) {
    auto b = static_cast<unsigned char>(utf8[i]);
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // A length of 0 means a byte that cannot start a sequence. The second test keeps the inner
    // loop inside the text when the last sequence is cut short.
    if (len == 0 || i + len > utf8.size()) throw std::invalid_argument("install dir is not UTF-8");
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
      auto n = static_cast<unsigned char>(utf8[i + k]);
      if ((n >> 6) != 0x2) throw std::invalid_argument("install dir is not UTF-8");
      c = (c << 6) | (n & 0x3F);
    }
    // Above the 16-bit range a character takes two units: 0x1F600 leaves 0xF600, which splits into
    // D83D and DE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
    i += len;
  }
  return out;
}

bool isHexDigit(char16_t c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Wine's escaping of a string value: C escapes and octal below 32, \x above 127 (four
// digits when a hex digit follows, so the reader does not run on into it).
std::string wineQuoted(std::string_view utf8) {
  // Indexed by the character code, so it must keep exactly 32 entries. A dot means there is no
  // letter escape and the octal form is used.
  static const char escapes[] = ".......abtnvfr.............e....";
  std::u16string s = utf16(utf8);
  std::string out = "\"";
  char buf[16];
  for (std::size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    char16_t next = i + 1 < s.size() ? s[i + 1] : 0;
    if (c > 127) {
      // With 0xD8 before "d" this writes \x00d8d, since \xd8d would read as one number; before "r"
      // the short \xd8 is enough.
      bool pad = next != 0 && next < 128 && isHexDigit(next);
      std::snprintf(buf, sizeof buf, pad ? "\\x%04x" : "\\x%x", static_cast<unsigned>(c));
      out += buf;
    } else if (c < 32) {
      if (escapes[c] != '.') {
        out += '\\';
        out += escapes[c];
      } else {
        // Same care for octal: code 1 before "7" becomes \0017, not \17.
        bool pad = next >= '0' && next <= '7';
        std::snprintf(buf, sizeof buf, pad ? "\\%03o" : "\\%o", static_cast<unsigned>(c));
        out += buf;
      }
    } else {
      if (c == '\\' || c == '"') out += '\\';
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// hex(1): the UTF-16LE bytes with the terminating zero, wrapped as Wine wraps long values.
std::string wineHexValue(std::string_view name, std::string_view utf8) {
  std::u16string s = utf16(utf8);
  // The terminator belongs to the stored data, so even an empty text gives two bytes.
  s += u'\0';
  std::string out = std::string(name) + "=hex(1):";
  // Tracks the output column, so a longer value name leaves room for fewer bytes on the first
  // line.
  std::size_t count = out.size();
  char buf[4];
  std::size_t bytes = s.size() * 2;
  for (std::size_t i = 0; i < bytes; ++i) {
    char16_t unit = s[i / 2];
    unsigned byte = i % 2 == 0 ? (unit & 0xFF) : (unit >> 8);
    std::snprintf(buf, sizeof buf, "%02x", byte);
    out += buf;
    count += 2;
    if (i + 1 < bytes) {
      out += ',';
      // Each byte with its comma takes three columns. "InstallDir" starts at column 20, so the
      // first line breaks after 19 bytes (77) and later ones, starting at 2, after 25. The last
      // byte has no comma and so never leaves a dangling continuation.
      if (++count > 76) {
        out += "\\\n  ";
        count = 2;
      }
    }
  }
  return out + "\n";
}

// Needs c.installDir to hold a value; systemRegText checks that before calling.
std::string installDirValue(const RegistryContent& c) {
  const std::string name = "\"InstallDir\"";
  switch (c.form) {
    case ValueForm::string: return name + "=" + wineQuoted(*c.installDir) + "\n";
    case ValueForm::expandString: return name + "=str(2):" + wineQuoted(*c.installDir) + "\n";
    case ValueForm::utf16Hex: return wineHexValue(name, *c.installDir);
  }
  return {};
}

}  // namespace

std::string systemRegText(const RegistryContent& c) {
  const bool win64 = c.arch == Arch::win64;
  const std::string software = win64 ? "Software\\\\Wow6432Node\\\\" : "Software\\\\";
  std::string out;
  out += "WINE REGISTRY Version 2\n";
  out += ";; All keys relative to \\\\Machine\n\n";
  out += win64 ? "#arch=win64\n\n" : "#arch=win32\n\n";

  out += std::string("[Software\\\\Classes\\\\.txt]") + kKeyTime;
  out += "@=\"txtfile\"\n\"Content Type\"=\"text/plain\"\n\"PerceivedType\"=\"text\"\n\n";

  // Another program's InstallDir and a value continued over lines, both to be skipped.
  out += std::string("[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion]") + kKeyTime;
  out += "\"CommonFilesDir\"=\"C:\\\\Program Files\\\\Common Files\"\n";
  out += "\"InstallDir\"=\"C:\\\\Program Files\\\\Elsewhere\"\n";
  out += "\"ProgramFilesDir\"=\"C:\\\\Program Files\"\n";
  out += "\"ProgramFilesPath\"=str(2):\"%ProgramFiles%\"\n";
  out += wineHexValue("\"SM_GamesName\"", "Games and other pastimes");
  out += "\"SM_ConfigureProgramsExisted\"=dword:00000001\n\n";

  // The maker's own key, with a decoy value, before the simulator's key.
  out += "[" + software + "SBDT AB]" + kKeyTime;
  out += "\"InstallDir\"=\"C:\\\\Games\\\\SBDT AB\"\n\n";

  // Without the key its Options subkey goes too, while the maker's key and its decoy stay.
  if (c.gtrKey) {
    out += "[" + software + "SBDT AB\\\\GTR]" + kKeyTime;
    if (c.installDir) out += installDirValue(c);
    out += "\"Version\"=\"1.0.0.3\"\n\n";
    // A subkey with an InstallDir of its own: a reader that matches only the start of the key name
    // would pick up the wrong folder.
    out += "[" + software + "SBDT AB\\\\GTR\\\\Options]" + kKeyTime;
    out += "\"InstallDir\"=\"C:\\\\Games\\\\GTR\\\\Options\"\n\"Windowed\"=dword:00000000\n\n";
  }
  return out;
}

}  // namespace quorvane::installgen
