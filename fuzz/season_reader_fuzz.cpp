// Reads arbitrary bytes as a season file and checks what must hold for every input: the
// list of problems stays short, and the season that was read, once written out, reads
// back as the same season without a problem (when it has a code to write).
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "fuzz_support.h"
#include "generation/season_file.h"
#include "season/season_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvane;
  using fuzz::require;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const SeasonReading first = readSeasonText(input);
  require(first.problems.size() <= 41, "the problems stay a short list");

  // The writer drops what no line of the file may hold (control characters, line
  // separators), so the season it writes is the one to hold fixed.
  const auto rewritten = [](const SeasonDocument& s) {
    return readSeasonText(seasonFileText(s.name, s.code, s.settings, s.tracks));
  };
  const SeasonReading once = rewritten(first.season);
  const SeasonReading twice = rewritten(once.season);
  require(twice.season == once.season, "what was read, written again, reads back the same");
  if (!once.season.code.empty()) require(twice.problems.empty(), "what the writer wrote reads without a problem");
  return 0;
}
