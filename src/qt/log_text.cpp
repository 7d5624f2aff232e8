/*
 * Keeps a text as raw bytes plus the sorted offsets of its line starts, and converts between byte
 * offsets and UTF-16 positions. The edits keep starts_ in step with bytes_; its first entry stays
 * 0, on which the line lookup relies.
 */
#include "qt/log_text.h"

#include <algorithm>
#include <cstring>

#include "platform/text.h"

namespace quorvane::qt {

std::size_t LogText::lineEnd(std::size_t line) const {
  return line + 1 < starts_.size() ? starts_[line + 1] - 1 : bytes_.size();
}

std::string_view LogText::line(std::size_t line) const {
  return std::string_view(bytes_).substr(starts_[line], lineEnd(line) - starts_[line]);
}

// Finds the first start beyond the offset and steps back one. As the first start is 0, there is
// one to step back to.
std::size_t LogText::lineOf(std::size_t offset) const {
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), offset);
  return static_cast<std::size_t>(after - starts_.begin()) - 1;
}

void LogText::indexFrom(std::size_t offset) {
  const char* data = bytes_.data();
  // A "\n" as the last byte adds a start equal to size(), the empty last line; the next search
  // then covers zero bytes and ends the loop.
  for (const char *at = data + offset, *end = data + bytes_.size();
       (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))); ++at)
    starts_.push_back(static_cast<std::size_t>(at - data) + 1);
}

void LogText::assign(std::string bytes) {
  bytes_ = std::move(bytes);
  starts_.assign(1, 0);
  indexFrom(0);
  starts_.shrink_to_fit();
}

void LogText::append(std::string_view bytes) {
  const std::size_t from = bytes_.size();
  bytes_.append(bytes);
  indexFrom(from);
}

// Removing the first "\n" of "a\nb\nc" is replace(1, 2, ""): starts 0, 2, 4 are cut to 0, the edit
// adds none, and 4 moves to 3.
void LogText::replace(std::size_t from, std::size_t to, std::string_view bytes) {
  const std::size_t first = lineOf(from), last = lineOf(to);
  bytes_.replace(from, to - from, bytes);
  // The lines after the edit move by its length; those inside it are indexed anew.
  std::vector<std::size_t> after(starts_.begin() + static_cast<std::ptrdiff_t>(last) + 1, starts_.end());
  starts_.resize(first + 1);
  const std::size_t end = from + bytes.size();
  // find's npos is the largest value, so it ends the loop too.
  for (std::size_t at = from; (at = bytes_.find('\n', at)) < end; ++at) starts_.push_back(at + 1);
  for (std::size_t start : after) starts_.push_back(start - (to - from) + bytes.size());
}

Utf8Char utf8CharAt(std::string_view text, std::size_t at) {
  const platform::Decoded d = platform::decodeUtf8(text, at);
  return d.length == 0 ? Utf8Char{1, 0xFFFD} : Utf8Char{d.length, d.codePoint};
}

std::size_t utf16Position(std::string_view text, std::size_t offset) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < offset && at < text.size();) {
    const Utf8Char c = utf8CharAt(text, at);
    if (at + c.length > offset) break;
    units += utf16Length(c.code);
    at += c.length;
  }
  return units;
}

// Stops before a character that would pass the position: 1, inside a surrogate pair at the start,
// gives 0.
std::size_t byteOffset(std::string_view text, std::size_t utf16) {
  std::size_t at = 0;
  for (std::size_t units = 0; at < text.size();) {
    const Utf8Char c = utf8CharAt(text, at);
    if (units + utf16Length(c.code) > utf16) break;
    units += utf16Length(c.code);
    at += c.length;
  }
  return at;
}

std::size_t previousCharStart(std::string_view text, std::size_t offset) {
  // A well-formed sequence that ends at `offset`, else the byte before it on its own: at
  // most one sequence can, so this agrees with reading forwards.
  for (std::size_t back = 4; back >= 2; --back)
    if (back <= offset && utf8CharAt(text, offset - back).length == back) return offset - back;
  return offset == 0 ? 0 : offset - 1;
}

}  // namespace quorvane::qt
