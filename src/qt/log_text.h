#pragma once
// The debug log pane's text: the log's UTF-8 bytes as they were given, in one buffer, with
// the offset where each line starts. The pane lays out and draws only the lines in view,
// so a start-up log of tens of thousands of lines costs its bytes and an offset per line.
// Plain C++: the pane turns a line into Qt's text only while it shows it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::qt {

class LogText {
 public:
  LogText() = default;

  std::string_view all() const { return bytes_; }
  std::size_t size() const { return bytes_.size(); }
  // Lines are separated by "\n"; an empty text, or one ending in "\n", has an empty last line.
  std::size_t lineCount() const { return starts_.size(); }
  std::size_t lineStart(std::size_t line) const { return starts_[line]; }
  // Where the line ends, before its "\n".
  std::size_t lineEnd(std::size_t line) const;
  std::string_view line(std::size_t line) const;
  // The line holding the byte at `offset` (a "\n" belongs to the line it ends); size() is in the last line.
  std::size_t lineOf(std::size_t offset) const;

  // The whole text replaced; `bytes` is taken over, not copied.
  void assign(std::string bytes);
  void append(std::string_view bytes);
  // The bytes in [from, to) replaced by `bytes`.
  void replace(std::size_t from, std::size_t to, std::string_view bytes);

 private:
  void indexFrom(std::size_t offset);  // line starts for every "\n" from `offset` on
  std::string bytes_;
  std::vector<std::size_t> starts_{0};
};

// One character of UTF-8 text: its length in bytes and what it stands for. A byte that
// starts no well-formed sequence is a character of its own, shown as U+FFFD, so any bytes
// can be shown, edited and given back exactly.
struct Utf8Char {
  std::size_t length;
  char32_t code;
};
Utf8Char utf8CharAt(std::string_view text, std::size_t at);
// The characters' length in UTF-16 units, as Qt's strings count them.
inline std::size_t utf16Length(char32_t code) { return code > 0xFFFF ? 2 : 1; }
// Between byte offsets and UTF-16 positions in `text`, counted by the characters above. A
// position inside a character goes to the character's start.
std::size_t utf16Position(std::string_view text, std::size_t offset);
std::size_t byteOffset(std::string_view text, std::size_t utf16);
// Where the character before `offset` starts.
std::size_t previousCharStart(std::string_view text, std::size_t offset);

}  // namespace quorvane::qt
