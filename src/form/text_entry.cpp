#include "form/text_entry.h"

#include <charconv>
#include <limits>

namespace quorvane::form {

namespace {
// The length of the well-formed UTF-8 sequence at `i` and its code point, or 0.
std::size_t decode(std::string_view s, std::size_t i, char32_t& c) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  std::size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  c = n == 1 ? b : n == 2 ? (b & 0x1F) : n == 3 ? (b & 0x0F) : (b & 0x07);
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  return n;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

bool dropsFromSingleLine(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

std::string singleLine(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = 0;
    const std::size_t n = decode(utf8, i, c);
    if (n == 0) {  // not UTF-8: kept byte by byte
      out += utf8[i++];
      continue;
    }
    if (!dropsFromSingleLine(c)) out.append(utf8.substr(i, n));
    i += n;
  }
  return out;
}

std::optional<int> numberEntry(std::string_view typed, int minimum, int maximum) {
  while (!typed.empty() && isBlank(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && isBlank(typed.back())) typed.remove_suffix(1);
  bool negative = false;
  if (!typed.empty() && (typed.front() == '-' || typed.front() == '+')) {
    negative = typed.front() == '-';
    typed.remove_prefix(1);
  }
  if (typed.empty()) return std::nullopt;
  for (char c : typed)
    if (c < '0' || c > '9') return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
  if (error == std::errc::result_out_of_range)
    value = std::numeric_limits<long long>::max();
  else if (error != std::errc() || end != typed.data() + typed.size())
    return std::nullopt;
  if (negative) value = -value;
  if (value < minimum) return minimum;
  if (value > maximum) return maximum;
  return static_cast<int>(value);
}

}  // namespace quorvane::form
