/*
 * Checks lineDiff by writing its result out as prefixed text, so that a table can give each
 * expected diff as one plain string.
 */
#include "season/line_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

// The diff written as "  same", "- removed", "+ added", one line each.
std::string shown(const std::vector<DiffLine>& diff) {
  std::string out;
  for (const DiffLine& d : diff) out += (d.kind == DiffLine::Same ? "  " : d.kind == DiffLine::Removed ? "- " : "+ ") + d.text + "\n";
  return out;
}

TEST(LineDiff, MarksTheLinesThatDiffer) {
  struct Case {
    const char* before;
    const char* after;
    const char* diff;
  };
  // Two swapped lines cannot both stay common. In the last case Northfield is kept, so Harbourline
  // shows twice, removed above it and added below it.
  const std::vector<Case> cases = {
      {"", "a\r\nb\r\n", "+ a\n+ b\n"},
      {"a\r\nb\r\n", "", "- a\n- b\n"},
      {"a\r\nb\r\nc\r\n", "a\r\nB\r\nc\r\n", "  a\n- b\n+ B\n  c\n"},
      {"a\nb\nc\n", "a\r\nc\r\nd\r\n", "  a\n- b\n  c\n+ d\n"},  // line ends do not count
      {" Harbourline\r\n Northfield\r\n}\r\n", " Northfield\r\n Harbourline\r\n}\r\n",
       "-  Harbourline\n   Northfield\n+  Harbourline\n  }\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    EXPECT_EQ(shown(lineDiff(c.before, c.after)), c.diff);
  }
}

}  // namespace
}  // namespace quorvane
