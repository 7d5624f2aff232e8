/*
 * Converts, splits and filters text held as bytes. decodeUtf8 is the base for case mapping,
 * singleLine and trimWhiteSpace: it reports length 0 for bytes that aren't UTF-8, and each caller
 * then decides what becomes of them. appendUtf8 is its counterpart for writing, used by the UTF-16
 * conversion and the case mapping. The functions share no state.
 */
#include "platform/text.h"

#include <array>

namespace quorvane::platform {

std::string_view skipUtf8Bom(std::string_view bytes) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return bytes;
}

// An empty line gives an empty view: "a\r\n\nb" yields "a", "" and "b".
std::vector<std::string_view> splitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\r' && c != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Text that ends with a line end gets no extra empty line after it.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// `pos` must be inside the text, as the lead byte is read unchecked. Each continuation byte adds
// six bits: C3 A9 gives 3 << 6 | 0x29, which is U+00E9.
Decoded decodeUtf8(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(pos);
  if (lead < 0x80) return {lead, 1};
  std::size_t length;
  char32_t cp;
  char32_t min;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, min = 0x10000;
  } else {
    // Continuation bytes, C0 and C1 (which could only start overlong forms) and anything above F4
    // can't lead a sequence.
    return {0, 0};
  }
  if (pos + length > text.size()) return {0, 0};
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return {0, 0};
    cp = (cp << 6) | (b & 0x3F);
  }
  // The lead byte alone doesn't rule out all bad values: E0 80 80 is an overlong zero, ED A0 80
  // the surrogate U+D800, and F4 90 80 80 is 0x110000, past the last code point.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
  return {cp, length};
}

// Doesn't check `c`: a surrogate would come out as three bytes that decodeUtf8 refuses, so callers
// must replace it first. U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

namespace {

// Expects the bytes after the byte-order mark.
std::string decodeUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  const auto unit = [&](std::size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t u = unit(i);
    // A pair is tried only if all four of its bytes are there.
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600. The extra step of two passes
        // over the low half.
        appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    // A surrogate without its partner has no UTF-8 form and becomes U+FFFD; the unit after it is
    // still read on its own.
    appendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? 0xFFFD : u);
  }
  if (i < bytes.size()) appendUtf8(out, 0xFFFD);  // an odd byte at the end
  return out;
}

template <char32_t (*Map)(char32_t)>
std::string mapCase(std::string_view text) {
  std::string out;
  // Only a first guess at the size, since a mapped character may take more or fewer bytes than the
  // original.
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      out.push_back(static_cast<char>(Map(b)));
      ++i;
      continue;
    }
    const Decoded d = decodeUtf8(text, i);
    if (d.length == 0) {  // not UTF-8: the byte stands for itself
      out.push_back(text[i]);
      ++i;
      continue;
    }
    appendUtf8(out, Map(d.codePoint));
    i += d.length;
  }
  return out;
}

}  // namespace

std::string decodeText(std::string_view bytes) {
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") return decodeUtf16(bytes.substr(2), false);
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") return decodeUtf16(bytes.substr(2), true);
  return std::string(skipUtf8Bom(bytes));
}

std::string toLower(std::string_view utf8) { return mapCase<simpleLower>(utf8); }
std::string toUpper(std::string_view utf8) { return mapCase<simpleUpper>(utf8); }

bool isWhiteSpace(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      // U+200B, just past this range, is not white space but a format character.
      return c >= 0x2000 && c <= 0x200A;
  }
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool dropsFromSingleLine(char32_t c) { return isControl(c) || c == 0x2028 || c == 0x2029; }

std::string singleLine(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const Decoded d = decodeUtf8(utf8, i);
    const std::size_t length = d.length ? d.length : 1;  // not UTF-8: kept byte by byte
    // The length is tested first because a failed decode carries code point 0, which counts as a
    // control character and would lose the byte.
    if (d.length == 0 || !dropsFromSingleLine(d.codePoint)) out.append(utf8.substr(i, length));
    i += length;
  }
  return out;
}

bool isFormatCharacter(char32_t c) {
  struct Range {
    char32_t first, last;
  };
  static constexpr Range kFormat[] = {
      {0xAD, 0xAD},       {0x600, 0x605},     {0x61C, 0x61C},     {0x6DD, 0x6DD},     {0x70F, 0x70F},
      {0x890, 0x891},     {0x8E2, 0x8E2},     {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
      {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
      {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
      {0xE0020, 0xE007F}};
  for (const Range& r : kFormat)
    if (c >= r.first && c <= r.last) return true;
  return false;
}

std::string_view trimWhiteSpace(std::string_view text) {
  while (!text.empty()) {
    const Decoded d = decodeUtf8(text, 0);
    if (d.length == 0 || !isWhiteSpace(d.codePoint)) break;
    text.remove_prefix(d.length);
  }
  while (!text.empty()) {
    // Step back to the start of the last character (at most three continuation bytes).
    std::size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
      --start;
    const Decoded d = decodeUtf8(text, start);
    // The decoded character must reach exactly to the end. For a blank followed by a stray 80
    // byte, the step back lands on the blank, whose length 1 is not 2, so trimming stops and both
    // bytes stay.
    if (d.length != text.size() - start || !isWhiteSpace(d.codePoint)) break;
    text.remove_suffix(d.length);
  }
  return text;
}

}  // namespace quorvane::platform
