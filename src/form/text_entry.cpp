/*
 * Reads a typed number by hand-checking its sign and digits before converting, then clamps it to
 * the box's range.
 */
#include "form/text_entry.h"

#include <charconv>
#include <limits>

#include "platform/text.h"

namespace quorvane::form {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::optional<int> numberEntry(std::string_view typed, int minimum, int maximum) {
  while (!typed.empty() && isBlank(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && isBlank(typed.back())) typed.remove_suffix(1);
  bool negative = false;
  // The sign is taken off here because from_chars accepts no "+". A second sign, or a blank after
  // the first, fails the digit check below.
  if (!typed.empty() && (typed.front() == '-' || typed.front() == '+')) {
    negative = typed.front() == '-';
    typed.remove_prefix(1);
  }
  if (typed.empty()) return std::nullopt;
  for (char c : typed)
    if (c < '0' || c > '9') return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
  // Too many digits still count as a number: the largest value stands in and the clamp brings it
  // to a limit. Its negation fits as well, so "-" with thirty digits gives the minimum.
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
