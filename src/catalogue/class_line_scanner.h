#pragma once
// Finds a class line in a car file's text as it arrives in pieces, so the reader can
// stop at the first one instead of reading the whole file; on request it also keeps
// that line's text, which tells the seasons the car is tagged for.
#include <cstddef>
#include <string>
#include <string_view>

namespace quorvane {

class ClassLineScanner {
 public:
  // A line longer than this is not kept (nor read on for): no real class line comes near.
  static constexpr std::size_t kLongestKeptLine = 4096;

  // `line`, when given, receives the first qualifying line's text, without its line end.
  explicit ClassLineScanner(std::string* line = nullptr) : line_(line) {
    if (line_) line_->clear();
  }

  // The next bytes of the text; true once some line qualifies (later calls keep saying so).
  bool feed(std::string_view bytes);
  // The end of the text: a last line without a line end still counts, and ends the kept line.
  bool finish();
  // A line qualified and its text is kept, but its end has not come yet: read on.
  bool keepsReading() const { return keeping_; }

 private:
  // Enough bytes of a line to decide: seven characters of at most four bytes each.
  static constexpr std::size_t kHeadBytes = 7 * 4;
  bool decide(std::string_view head);
  // More of the qualifying line's bytes; `complete` when its end came with them.
  void keep(std::string_view piece, bool complete);

  char head_[kHeadBytes];
  std::size_t headSize_ = 0;
  bool decided_ = false;  // the current line was tested and did not qualify
  bool found_ = false;
  std::string* line_;
  bool keeping_ = false;
};

}  // namespace quorvane
