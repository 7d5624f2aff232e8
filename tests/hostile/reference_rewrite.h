#pragma once
// What a tagged car file must hold, worked out from its old bytes with the plainest
// reading of the rules and no code of the program:
// - leading UTF-8 byte-order marks go; lines end at CR LF, CR or LF and are all written
//   back with CR LF, the last one included; an empty file stays empty;
// - a line whose first eight bytes are "classes=" in any letter case becomes
//   classes="<names>": the code first, then the names of every class line so far (white
//   space, then quotes and blanks trimmed from the value; split at commas; each piece
//   trimmed; empty pieces and names already present, by ASCII letter case, dropped),
//   joined by ", ".
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::hostile {

// Absent for a file that a UTF-16 byte-order mark announces: that one is decoded, which
// these rules do not cover.
std::optional<std::string> referenceRewrite(std::string_view bytes, std::string_view code);

}  // namespace quorvane::hostile
