// Takes a season code off arbitrary car file bytes and checks what must hold for every
// file: a file that does not change comes back byte for byte, the line count and every
// line that is not a class line stay, and the names of a class line stay in order, less
// the code. For class lists without a double quote inside (a name that ends in a quote
// merges with the list's own quotes when its neighbour goes), also: afterwards no class
// line carries the code, and tagging the result with the code and taking it off again
// gives the result back byte for byte.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "generation/car_class_rewrite.h"
#include "platform/text.h"
#include "season/season_code_in_cars.h"

namespace {

using namespace quorvane;
using fuzz::require;

std::string tag(std::string_view bytes, std::string_view code) { return fuzz::rewrite(bytes, code).bytes; }

// The names of a class line, each trimmed, empty ones left out.
std::vector<std::string> namesOf(std::string_view line) {
  std::vector<std::string> names;
  std::string_view value = classValue(line);
  for (;;) {
    const std::size_t comma = value.find(',');
    const std::string_view name = platform::trimWhiteSpace(value.substr(0, comma));
    if (!name.empty()) names.emplace_back(name);
    if (comma == std::string_view::npos) return names;
    value.remove_prefix(comma + 1);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const codes[] = {"ATR", "\xC3\x85TR", "gt", "Season 2026", "x"};
  if (size == 0) return 0;
  const std::string code = codes[data[0] % 5];
  const std::string lowerCode = platform::toLower(code);
  std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  const CodeRemoval removed = removeCodeFromClassLines(input, code);
  if (!removed.changed) require(removed.bytes == input, "a file that does not change comes back byte for byte");
  std::string_view body = input;
  while (platform::skipUtf8Bom(body).size() != body.size()) body = platform::skipUtf8Bom(body);
  if (body.starts_with("\xFF\xFE") || body.starts_with("\xFE\xFF")) {  // UTF-16: left alone
    require(!removed.changed, "a UTF-16 file is not rewritten");
    return 0;
  }
  const std::string_view marks = input.substr(0, input.size() - body.size());
  require(std::string_view(removed.bytes).starts_with(marks), "byte-order marks stay");
  const auto in = platform::splitLines(body);
  const auto out = platform::splitLines(std::string_view(removed.bytes).substr(marks.size()));
  require(in.size() == out.size(), "as many lines as before");
  bool quoteInside = false;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (!startsWithClassesAssignment(in[i])) {
      require(in[i] == out[i], "a line that is not a class line stays");
      continue;
    }
    quoteInside = quoteInside || classValue(in[i]).find('"') != std::string_view::npos;
    std::vector<std::string> expected;
    for (std::string& name : namesOf(in[i]))
      if (platform::toLower(name) != lowerCode) expected.push_back(std::move(name));
    if (!quoteInside) require(namesOf(out[i]) == expected, "the other names stay, in order");
  }
  if (quoteInside) return 0;
  require(!carriesCode(removed.bytes, code), "no class line carries the code afterwards");

  const std::string tagged = tag(input, code);
  for (std::string_view line : platform::splitLines(tagged))
    if (startsWithClassesAssignment(line) && classValue(line).find('"') != std::string_view::npos) return 0;
  const std::string once = removeCodeFromClassLines(tagged, code).bytes;
  const std::string twice = removeCodeFromClassLines(tag(once, code), code).bytes;
  require(twice == once, "tagging and taking off again gives a file in the rewrite's form back");
  return 0;
}
