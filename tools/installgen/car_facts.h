#pragma once
// What a reader of a car file should find in it, worked out from the bytes alone with the
// plainest rules, so tests and benchmarks have a reference that shares no code with the
// program they check.
#include <string_view>

namespace quorvane::installgen {

struct CarFacts {
  // Some line begins with CLASSES in any letter case: the file belongs in the car list.
  bool qualifies = false;
  // Lines whose first eight characters are "classes=" in any letter case: the lines the
  // class rewrite changes.
  int classLines = 0;
};

// Lines end at CR LF, CR or LF; a leading UTF-8 byte-order mark is not part of the first line.
CarFacts examineCarFile(std::string_view bytes);

}  // namespace quorvane::installgen
