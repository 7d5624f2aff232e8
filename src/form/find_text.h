#pragma once
// What the find box holds, as a test on labels: a label is found when it contains the
// typed text, letter case ignored (Unicode simple case mapping, as class names compare).
#include <string>
#include <string_view>

namespace quorvane::form {

class FindText {
 public:
  explicit FindText(std::string_view typed);

  // Nothing typed: every label is found.
  bool empty() const { return lower_.empty(); }
  bool foundIn(std::string_view label) const;

 private:
  std::string lower_;
};

}  // namespace quorvane::form
