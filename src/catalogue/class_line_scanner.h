#pragma once
// Finds a class line in a car file's text as it arrives in pieces, so the reader can
// stop at the first one instead of reading the whole file.
#include <cstddef>
#include <string_view>

namespace quorvane {

class ClassLineScanner {
 public:
  // The next bytes of the text; true once some line qualifies (later calls keep saying so).
  bool feed(std::string_view bytes);
  // The end of the text: a last line without a line end still counts.
  bool finish();

 private:
  // Enough bytes of a line to decide: seven characters of at most four bytes each.
  static constexpr std::size_t kHeadBytes = 7 * 4;
  bool decide(std::string_view head);

  char head_[kHeadBytes];
  std::size_t headSize_ = 0;
  bool decided_ = false;  // the current line was tested and did not qualify
  bool found_ = false;
};

}  // namespace quorvane
