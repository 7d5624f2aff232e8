#pragma once
// A season code in car files' class lines: which files carry it, and taking it off again.
// Names are compared as the class rewrite's class set compares them: by their lower-case
// form (Unicode simple case mapping), each trimmed of white space.
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/car_catalogue.h"

namespace quorvane {

// The class lines of a car file's text (byte-order marks skipped, UTF-16 decoded), as read.
std::vector<std::string> classLinesOf(std::string_view fileBytes);

// The names a class line lists ("classes=" in any letter case, then the list), each trimmed
// of white space, empty ones left out; none for a line that is no class line.
std::vector<std::string> namesOnClassLine(std::string_view line);

// True when some class line of the file names `code`.
bool carriesCode(std::string_view fileBytes, std::string_view code);

// The names the file's class lines list, each in the form carriesCode compares: trimmed of
// white space and in lower case. For reading a file before the code to look for is known.
std::vector<std::string> comparedNamesOnClassLines(std::string_view fileBytes);
// A code in the form comparedNamesOnClassLines gives the names: a file whose names hold it
// is one carriesCode finds carrying the code.
std::string comparedForm(std::string_view code);

struct CodeRemoval {
  std::string bytes;  // the file with the code taken off; equal to the input when !changed
  bool changed = false;
  bool utf16 = false;  // a UTF-16 file that carries the code: left as it is, see below
};

// Takes `code` off every class line: the name and one comma beside it go, every other
// byte of the file stays, line ends and byte-order mark included. A UTF-16 file is left
// alone (its bytes would all change) and reported through `utf16`.
CodeRemoval removeCodeFromClassLines(std::string_view fileBytes, std::string_view code);

// Every car file path of a catalogue scan, in tree order: `root` is the installation
// directory + "\GameData\Teams\", as the scan was given it.
std::vector<std::string> carFilePaths(const std::string& root, const std::vector<CarClass>& classes);

}  // namespace quorvane
