#pragma once
// A small line diff, for showing a season file's new text beside the one it replaces.
#include <string>
#include <string_view>
#include <vector>

namespace quorvane {

struct DiffLine {
  enum Kind { Same, Removed, Added };
  Kind kind;
  std::string text;
  bool operator==(const DiffLine&) const = default;
};

// The lines of `before` and `after` (any line ends) in one list: lines both share, in a
// longest common order, as Same; the others as Removed or Added, removals first.
std::vector<DiffLine> lineDiff(std::string_view before, std::string_view after);

}  // namespace quorvane
