/*
 * Works out the expected bytes of a car file in one pass: marks are stripped, the text is cut into
 * lines, and the output is built again line by line. The list of names outlives a single line, so
 * a later class line repeats what earlier ones gathered. White space is matched on raw UTF-8 byte
 * sequences from either end of a view, with no decoding.
 */
#include "hostile/reference_rewrite.h"

#include <vector>

namespace quorvane::hostile {

namespace {

// The length of the white-space character at the start of `s`, 0 when there is none:
// ASCII blanks and controls \t-\r, and the Unicode spaces in UTF-8.
std::size_t spaceAtStart(std::string_view s) {
  static constexpr std::string_view kSpaces[] = {
      "\xC2\x85", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xE2\x80\xAF",
      "\xE2\x81\x9F", "\xE3\x80\x80"};
  if (s.empty()) return 0;
  if (s[0] == ' ' || (s[0] >= '\t' && s[0] <= '\r')) return 1;
  for (std::string_view sp : kSpaces)
    if (s.starts_with(sp)) return sp.size();
  // Covers U+2000 to U+200A, which differ only in the third byte. The casts matter where char is
  // signed: there a byte such as 0x85 is negative and would fail a plain comparison with 0x80.
  if (s.size() >= 3 && s[0] == '\xE2' && s[1] == '\x80' && static_cast<unsigned char>(s[2]) >= 0x80 && static_cast<unsigned char>(s[2]) <= 0x8A) return 3;
  return 0;
}

// Tries suffixes of one to three bytes and takes one only when spaceAtStart consumes all of it.
// For "a\xC2\xA0" the lone \xA0 matches nothing and the pair gives 2.
std::size_t spaceAtEnd(std::string_view s) {
  for (std::size_t len = 1; len <= 3 && len <= s.size(); ++len)
    if (spaceAtStart(s.substr(s.size() - len)) == len) return len;
  return 0;
}

std::string_view trim(std::string_view s) {
  while (std::size_t n = spaceAtStart(s)) s.remove_prefix(n);
  while (std::size_t n = spaceAtEnd(s)) s.remove_suffix(n);
  return s;
}

std::string asciiLower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

std::optional<std::string> referenceRewrite(std::string_view bytes, std::string_view code) {
  while (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return std::nullopt;

  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\r' && bytes[i] != '\n') continue;
    lines.push_back(bytes.substr(start, i - start));
    // Skipping the LF of a pair keeps "a\r\nb" at two lines; "a\n\nb" still keeps its empty middle
    // line.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < bytes.size()) lines.push_back(bytes.substr(start));

  std::vector<std::string> names{std::string(code)};
  const auto enter = [&](std::string_view name) {
    if (name.empty()) return;
    for (const std::string& n : names)
      if (asciiLower(n) == asciiLower(name)) return;
    names.emplace_back(name);
  };
  std::string out;
  for (std::string_view line : lines) {
    if (line.size() >= 8 && asciiLower(line.substr(0, 8)) == "classes=") {
      std::string_view value = trim(line.substr(8));
      while (!value.empty() && (value.front() == '"' || value.front() == ' ')) value.remove_prefix(1);
      while (!value.empty() && (value.back() == '"' || value.back() == ' ')) value.remove_suffix(1);
      // With the code "Q1" and the value "GT3, q1,,LMP", the list ends as Q1, GT3, LMP: "q1" is a
      // duplicate and the empty piece is dropped.
      for (std::size_t from = 0;;) {
        const std::size_t comma = value.find(',', from);
        enter(trim(value.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from)));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
      }
      out += "classes=\"";
      for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + names[i];
      out += "\"";
    } else {
      out += line;
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace quorvane::hostile
