// Writes a synthetic simulator installation for trying the program out and for the
// benchmarks: make_installation --out DIR [options], then run with WINEPREFIX=DIR.
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "installgen/installgen.h"
#ifndef _WIN32
#include "installgen/hostile.h"
#endif

namespace {

constexpr const char* kUsage =
    "usage: make_installation --out DIR [--seed N] [--models N] [--teams N] [--cars N]\n"
    "                         [--locations N] [--layouts N] [--install-dir 'C:\\Games\\GTR']\n"
    "                         [--gamedata NAME] [--win32] [--plain]\n"
    "       make_installation --hostile --seed N --out DIR\n"
    "  --models, --teams, --cars  models per class, teams per model, cars per team\n"
    "  --layouts                  the most layouts a location has\n"
    "  --plain                    only the grid, without the awkward extra files\n"
    "  --hostile                  a small installation full of what broken machines hold\n"
    "                             (links, FIFOs, locked folders, damaged files), from the seed\n"
    "DIR must not exist or be empty.\n";

// Accepts the text only when the number uses all of it: "12" passes, while "12x", "" and " 5"
// fail. A number too large for T also fails. A minus sign is accepted for the int counts but not
// for the unsigned seed.
template <typename T>
bool parseNumber(std::string_view text, T& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

#ifndef _WIN32
// Takes only the folder and the seed; the grid options such as --models or --plain have no effect
// in this mode. Exceptions from generateHostile are left to the handler in main.
int makeHostile(const std::string& out, std::uint64_t seed) {
  namespace ig = quorvane::installgen;
  const ig::HostileSummary s = ig::generateHostile(out, seed);
  std::printf("Made a hostile installation in %s (seed %llu)\n", s.prefix.string().c_str(),
              static_cast<unsigned long long>(seed));
  std::printf("  season code      \"%s\", name \"%s\"\n", s.seasonCode.c_str(), s.seasonName.c_str());
  std::printf("  icon             %s\n", s.iconPath.c_str());
  // Prints what was planted, then the changes meant for after start-up, so that someone trying the
  // program by hand knows what to expect.
  for (const std::string& line : s.planted) std::printf("  %s\n", line.c_str());
  for (const ig::LateChange& c : s.afterStartUp)
    std::printf("  after start-up:  %s %s\n", c.path.string().c_str(), ig::kindName(c.kind));
  std::printf("Use it with:\n  WINEPREFIX=%s\n", s.prefix.string().c_str());
  return 0;
}
#endif

}  // namespace

// Exit codes: 0 when the installation was made or help was asked for, 2 for a command line that
// cannot be used, 1 when making the installation throws.
int main(int argc, char** argv) {
  namespace ig = quorvane::installgen;
  ig::Options options;
  std::optional<std::string> out;
  bool hostile = false;
  // Options without a value are handled first and skip the rest of the loop body. When an option
  // is repeated the last one wins, and --help ends the run as soon as it is reached, before later
  // arguments are looked at.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (arg == "--win32") {
      options.arch = ig::Arch::win32;
      continue;
    }
    if (arg == "--hostile") {
      hostile = true;
      continue;
    }
    if (arg == "--plain") {
      options.extras = false;
      continue;
    }
    // From here on an argument is taken to need a value, so a new flag without one has to be
    // handled above this check.
    if (i + 1 >= argc) {
      std::cerr << "missing value after " << arg << "\n" << kUsage;
      return 2;
    }
    // Moves i onto the value, so the loop's own increment then goes to the next option.
    const std::string_view value = argv[++i];
    // Only the numeric options can clear this; texts are taken as they stand and left for the
    // generator to judge.
    bool ok = true;
    if (arg == "--out") out = std::string(value);
    else if (arg == "--install-dir") options.installDir = std::string(value);
    else if (arg == "--gamedata") options.gameDataName = std::string(value);
    else if (arg == "--seed") ok = parseNumber(value, options.seed);
    else if (arg == "--models") ok = parseNumber(value, options.models);
    else if (arg == "--teams") ok = parseNumber(value, options.teams);
    else if (arg == "--cars") ok = parseNumber(value, options.cars);
    else if (arg == "--locations") ok = parseNumber(value, options.locations);
    else if (arg == "--layouts") ok = parseNumber(value, options.layouts);
    else {
      std::cerr << "unknown option " << arg << "\n" << kUsage;
      return 2;
    }
    if (!ok) {
      std::cerr << "not a number for " << arg << ": " << value << "\n";
      return 2;
    }
  }
  // Both modes need a folder, and there is no default, so nothing is written unless a place was
  // named.
  if (!out) {
    std::cerr << kUsage;
    return 2;
  }

  // Covers both modes, so a folder that is not empty or a failed write ends in one line on stderr
  // instead of an uncaught exception.
  try {
    if (hostile) {
#ifndef _WIN32
      return makeHostile(*out, options.seed);
#else
      std::cerr << "--hostile needs a POSIX system\n";
      return 2;
#endif
    }
    // A steady clock, so a change of the system time during the run cannot distort the result.
    // Only the generation is timed, not the printing.
    const auto start = std::chrono::steady_clock::now();
    const ig::Summary s = ig::generate(*out, options);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;

    // Counts teams from the summary, including those without a car file; a model without teams
    // adds nothing.
    std::size_t teams = 0;
    for (const auto& k : s.classes)
      for (const auto& m : k.models) teams += m.teams.size();
    std::printf("Made a synthetic installation in %s (seed %llu)\n", s.prefix.string().c_str(),
                static_cast<unsigned long long>(options.seed));
    std::printf("  InstallDir       %s\n", s.installDir.c_str());
    std::printf("  GameData         %s\n", s.gameData.string().c_str());
    std::printf("  car files        %zu in %zu teams (%zu more where no car is looked for)\n", s.carFiles, teams,
                s.strayCarFiles);
    // The indexes follow the order of Summary::classes, so the labels here must change together
    // with it.
    std::printf("  qualifying       %zu: GT %zu, NGT %zu, 24H %zu\n", s.qualifyingTotal(), s.qualifying[0],
                s.qualifying[1], s.qualifying[2]);
    std::printf("  class lines      %zu in %zu files\n", s.classLines, s.taggableFiles);
    std::printf("  locations        %zu, giving %zu track names\n", s.locations.size(), s.trackNames.size());
    std::printf("  other files      %zu\n", s.otherFiles);
    // Decimal megabytes: 2500000 bytes print as 2.5 MB.
    std::printf("  written          %.1f MB in %.2f s\n", static_cast<double>(s.bytes) / 1e6, took.count());
    std::printf("Use it with:\n  WINEPREFIX=%s\n", s.prefix.string().c_str());
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "make_installation: " << e.what() << "\n";
    return 1;
  }
}
