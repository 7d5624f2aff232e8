#pragma once
// Tagging a car file with a season code: every class line gains the code in its list.
#include <string>
#include <string_view>

#include "diagnostics/diagnostics.h"
#include "platform/result.h"

namespace quorvane {

struct ClassRewrite {
  std::string bytes;  // the file as it will be written: CR LF after every line, no BOM
  bool classLineFound = false;
};

// True when the line's first eight bytes are "classes=" in any letter case. Bytes, not
// code points: no character outside ASCII lower-cases to one of these letters, so this is
// the same test on characters, and bytes that are not UTF-8 simply do not match. The line
// the rewrite changes; the scan's looser test for a car file is startsWithClassesWord
// (catalogue/car_catalogue.h).
bool startsWithClassesAssignment(std::string_view line);

// The text of a file as UTF-8, without leading byte-order marks; a UTF-16 file (by its
// mark) is decoded into `decoded`, which the result then points into.
std::string_view textOf(std::string_view bytes, std::string& decoded);

// The list after "classes=" on a class line: trimmed of white space, then of the quotes
// and blanks around it. Its names are the pieces between commas, trimmed of white space.
std::string_view classValue(std::string_view classLine);

// The rewrite of a file's content, with its debug and console texts. Bytes come back as
// they were, except line ends (CR LF after every line) and leading byte-order marks; a
// UTF-16 file (by its byte-order mark) comes back as UTF-8.
ClassRewrite rewriteClassLines(std::string_view fileBytes, std::string_view seasonCode, Diagnostics& d);

enum class CarFileUpdate {
  Tagged,       // a class line was found and the file written back
  NoClassLine,  // written back unchanged apart from line ends: not tagged
  Unreadable,   // left as it was; reported in the debug log and the console trace
};

// Reads, rewrites and replaces one car file. A write failure comes back as a Failure and
// leaves the original intact.
Result<CarFileUpdate> tagCarFile(const std::string& file, const std::string& seasonCode, Diagnostics& d);

}  // namespace quorvane
