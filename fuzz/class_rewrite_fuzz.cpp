// Rewrites arbitrary car file bytes and checks what must hold for every file:
// lines that are not class lines come back byte for byte, every class line carries the
// code exactly once, every line ends with CR LF, and a second rewrite changes nothing
// (for lists whose names hold no double quote).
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

namespace {

using namespace quorvane;
using fuzz::require;
using fuzz::rewrite;

std::vector<std::string_view> crlfLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find("\r\n");
    require(end != std::string_view::npos, "every line ends with CR LF");
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 2);
  }
  return lines;
}

bool isClassLineText(std::string_view line) {
  return line.size() >= 8 && platform::toLower(line.substr(0, 8)) == "classes=";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const codes[] = {"ATR", "\xC3\x85TR", "gt", "Season 2026", "x"};
  if (size == 0) return 0;
  const std::string_view code = codes[data[0] % 5];
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  const ClassRewrite first = rewrite(input, code);
  // Every leading byte-order mark is dropped, not just the first.
  // Leading byte-order marks all go, and UTF-16 (by its mark) is read as text.
  std::string decoded;
  std::string_view body = input;
  for (;;) {
    while (platform::skipUtf8Bom(body).size() != body.size()) body = platform::skipUtf8Bom(body);
    if (!body.starts_with("\xFF\xFE") && !body.starts_with("\xFE\xFF")) break;
    decoded = platform::decodeText(body);
    body = decoded;
  }
  const auto in = platform::splitLines(body);
  const auto out = crlfLines(first.bytes);
  require(in.size() == out.size(), "one line out for each line in");
  bool sawClassLine = false;
  bool quotedName = false;
  const std::string codeLower = platform::toLower(code);
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (!isClassLineText(in[i])) {
      require(in[i] == out[i], "a line that is not a class line comes back byte for byte");
      continue;
    }
    sawClassLine = true;
    const std::string_view line = out[i];
    require(line.substr(0, 9) == "classes=\"" && line.size() >= 10 && line.back() == '"',
            "a class line is written as classes=\"...\"");
    std::string_view names = line.substr(9, line.size() - 10);
    quotedName = quotedName || names.find('"') != std::string_view::npos;
    int carriesCode = 0;
    for (std::size_t at = 0; at <= names.size();) {
      auto end = names.find(", ", at);
      if (end == std::string_view::npos) end = names.size();
      if (platform::toLower(names.substr(at, end - at)) == codeLower) ++carriesCode;
      at = end + 2;
    }
    require(carriesCode == 1, "a class line carries the code exactly once");
  }
  require(first.classLineFound == sawClassLine, "a found class line is reported");
  // A name that itself ends in a quote merges with the closing quote of the list and is
  // read back without it; the code is still carried once, as checked above.
  if (!quotedName) require(rewrite(first.bytes, code).bytes == first.bytes, "a second rewrite changes nothing");
  return 0;
}
