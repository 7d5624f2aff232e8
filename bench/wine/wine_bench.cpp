// quorvane_wine_bench: the Windows program's start-up under Wine against its floors, each a
// whole process started from Linux as a player starts it; prints Markdown tables.
//
//   quorvane_wine_bench --programs DIR [--runs N] [--work DIR] [--count-requests]
//
// DIR is the Windows build's bench/wine folder, with quorvane_first_paint.exe (the
// program's own entry and window, ended at its first paint), bare_window_first_paint.exe
// quorvane_scan_floor.exe and desktop_session.exe. Two Wine prefixes are made in the work
// folder (a fresh temporary one by default, removed at the end): one that records a
// generated installation and one that records none. The windows go to the X server of
// $DISPLAY, with Wine's desktop process running (see Prefix).
#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench_support.h"
#include "installgen/installgen.h"
#include "wine_session.h"

namespace fs = std::filesystem;
using namespace quorvane::bench::wine;
using quorvane::bench::median;
using quorvane::bench::WorkFolder;

namespace {

struct Scale {
  const char* name;
  int models, teams, cars, locations;  // cars per team; models per class
};
// 3 classes x models x teams x 16 cars: about 1,000 and 10,000 car files.
constexpr Scale kScales[] = {{"1k", 7, 3, 16, 100}, {"10k", 21, 10, 16, 500}};

constexpr double kStartUpGoal = 1.2;  // x the larger of the scan floor and a bare window
constexpr double kEmptyGoal = 2.0;    // x a bare window

struct Programs {
  std::string firstPaint, bare, controls, scanFloor, desktopSession;
  explicit Programs(const fs::path& relative) : Programs(fs::absolute(relative), 0) {}
  Programs(const fs::path& dir, int)
      : firstPaint((dir / "quorvane_first_paint.exe").string()),
        bare((dir / "bare_window_first_paint.exe").string()),
        controls((dir / "common_controls_first_paint.exe").string()),
        scanFloor((dir / "quorvane_scan_floor.exe").string()),
        desktopSession((dir / "desktop_session.exe").string()) {
    for (const std::string& p : {firstPaint, bare, controls, scanFloor, desktopSession})
      if (!fs::exists(p)) throw std::runtime_error("no " + p + ": build the windows preset first");
  }
};

// One round at one installation: seconds of each process.
struct Round {
  double startUp, idle, empty, bare, controls, floor;  // idle: the start-up until it waits for the user
  double ideal() const { return std::max(floor, bare); }
};

struct Measured {
  std::string scale;
  std::size_t carFiles = 0;
  std::vector<Round> rounds;

  double medianOf(double (*figure)(const Round&)) const {
    std::vector<double> v;
    for (const Round& r : rounds) v.push_back(figure(r));
    return median(v);
  }
};

struct Installation {
  const Scale* scale;
  std::string installDir;  // the registry value
  fs::path native;         // the same folder, from Linux
  std::size_t carFiles;
};

Installation install(const Scale& scale, const fs::path& work, const Prefix& prefix) {
  quorvane::installgen::Options o;
  o.models = scale.models;
  o.teams = scale.teams;
  o.cars = scale.cars;
  o.locations = scale.locations;
  const std::string folder = std::string("GTR-") + scale.name;
  o.installDir = "C:\\Games\\" + folder;
  const fs::path generated = work / ("generated-" + std::string(scale.name));
  const quorvane::installgen::Summary summary = quorvane::installgen::generate(generated, o);
  // Only the game's folder moves into the real prefix: the generator's registry is its own.
  const fs::path into = prefix.dir() / "drive_c" / "Games" / folder;
  fs::create_directories(into.parent_path());
  fs::rename(generated / "drive_c" / "Games" / folder, into);
  fs::remove_all(generated);
  return {&scale, o.installDir, into, summary.carFiles};
}

void useInstallation(Prefix& prefix, const Installation& i) {
  prefix.setRegistryValue("HKLM\\SOFTWARE\\SBDT AB\\GTR", "InstallDir", i.installDir, true);
}

Measured measure(const Programs& p, Prefix& prefix, Prefix& emptyPrefix, const Installation& i, int runs,
                 const fs::path& work) {
  useInstallation(prefix, i);
  const std::vector<std::string> floorArgs{i.installDir};
  // Warm: the caches, the libraries and the installation, as for a player's second start.
  const fs::path trace = work / "trace.txt";
  prefix.run(p.firstPaint, {}, trace.string());
  if (fs::file_size(trace) == 0) throw std::runtime_error("the program wrote no trace at " + i.installDir);
  prefix.run(p.scanFloor, floorArgs);
  prefix.run(p.bare, {});
  prefix.run(p.controls, {});
  emptyPrefix.run(p.firstPaint, {});

  Measured m{i.scale->name, i.carFiles, {}};
  for (int r = 0; r < runs; ++r) {
    Round round{};
    // Every other round the other way round, so no program always follows the same one.
    for (int k = 0; k < 6; ++k) {
      switch (r % 2 ? 5 - k : k) {
        case 0:
          round.floor = prefix.run(p.scanFloor, floorArgs);
          break;
        case 1:
          round.bare = prefix.run(p.bare, {});
          break;
        case 2:
          round.startUp = prefix.run(p.firstPaint, {});
          break;
        case 3:
          round.idle = prefix.run(p.firstPaint, {}, {}, {{"QUORVANE_BENCH_UNTIL", "idle"}});
          break;
        case 4:
          round.controls = prefix.run(p.controls, {});
          break;
        default:
          round.empty = emptyPrefix.run(p.firstPaint, {});
          break;
      }
    }
    m.rounds.push_back(round);
  }
  return m;
}

std::size_t total(const std::map<std::string, std::size_t>& counts) {
  std::size_t n = 0;
  for (const auto& [name, count] : counts) n += count;
  return n;
}

std::string topKinds(const std::map<std::string, std::size_t>& counts, std::size_t shown) {
  std::vector<std::pair<std::size_t, std::string>> kinds;
  for (const auto& [name, count] : counts) kinds.emplace_back(count, name);
  std::sort(kinds.rbegin(), kinds.rend());
  std::string text;
  for (std::size_t k = 0; k < kinds.size() && k < shown; ++k)
    text += (k ? ", " : "") + kinds[k].second + " " + std::to_string(kinds[k].first);
  return text;
}

void printRequests(const Programs& p, Prefix& prefix, Prefix& emptyPrefix, const Installation& i) {
  useInstallation(prefix, i);
  struct Counted {
    std::string what;
    std::map<std::string, std::size_t> counts;
  };
  const std::vector<Counted> counted{
      {"bare window", prefix.countRequests(p.bare, {})},
      {"with common controls", prefix.countRequests(p.controls, {})},
      {"Quorvane, no installation", emptyPrefix.countRequests(p.firstPaint, {})},
      {"scan floor, " + std::to_string(i.carFiles) + " car files", prefix.countRequests(p.scanFloor, {i.installDir})},
      {"Quorvane, " + std::to_string(i.carFiles) + " car files", prefix.countRequests(p.firstPaint, {})},
  };
  std::printf("\n**Requests to the Wine server (one run each)**\n\n");
  std::printf("| process | requests | the most frequent |\n|---|---:|---|\n");
  for (const Counted& c : counted)
    std::printf("| %s | %zu | %s |\n", c.what.c_str(), total(c.counts), topKinds(c.counts, 6).c_str());
}

const char* verdict(double ratio, double goal) { return ratio <= goal ? "met" : "not met"; }

unsigned usableProcessors() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
}

int runBench(const fs::path& programDir, int runs, fs::path given, bool countRequests) {
  const Programs programs(programDir);
  const Wine wine = Wine::find();
  const WorkFolder folder(std::move(given), "quorvane-wine-bench");
  const fs::path& work = folder.path();

  std::vector<Measured> measured;
  {
    Prefix prefix(wine, work / "prefix", programs.desktopSession);
    Prefix emptyPrefix(wine, work / "empty", programs.desktopSession);
    std::vector<Installation> installations;
    for (const Scale& scale : kScales) installations.push_back(install(scale, work, prefix));
    for (const Installation& i : installations) {
      std::fprintf(stderr, "measuring %s car files\n", i.scale->name);
      measured.push_back(measure(programs, prefix, emptyPrefix, i, runs, work));
    }
    if (countRequests) {
      std::fprintf(stderr, "counting requests\n");
      printRequests(programs, prefix, emptyPrefix, installations.back());
    }
  }

  std::printf("\n**Start-up under Wine, whole processes (start to the first painted window)**\n\n");
  std::printf(
      "| car files | start-up | until idle | no installation | bare window | with common controls | scan floor | "
      "start-up / ideal | no installation / bare window | no installation / with common controls |\n"
      "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const Measured& m : measured)
    std::printf("| %zu | %.0f ms | %.0f ms | %.0f ms | %.0f ms | %.0f ms | %.0f ms | %.2f | %.2f | %.2f |\n",
                m.carFiles, m.medianOf([](const Round& r) { return r.startUp; }) * 1e3,
                m.medianOf([](const Round& r) { return r.idle; }) * 1e3,
                m.medianOf([](const Round& r) { return r.empty; }) * 1e3,
                m.medianOf([](const Round& r) { return r.bare; }) * 1e3,
                m.medianOf([](const Round& r) { return r.controls; }) * 1e3,
                m.medianOf([](const Round& r) { return r.floor; }) * 1e3,
                m.medianOf([](const Round& r) { return r.startUp / r.ideal(); }),
                m.medianOf([](const Round& r) { return r.empty / r.bare; }),
                m.medianOf([](const Round& r) { return r.empty / r.controls; }));
  std::printf(
      "\nIdeal: the larger of the scan floor (on %u threads, one per processor) and a bare window, round by round. "
      "Until idle: the same start-up until the program waits for the user, its log in its pane. With common "
      "controls: the bare window with common controls 6 started, the program's manifest and one button. Medians of "
      "%d rounds; the ratios are the medians of each round's ratio.\n",
      usableProcessors(), runs);

  const Measured& largest = measured.back();
  const double startUp = largest.medianOf([](const Round& r) { return r.startUp / r.ideal(); });
  // Every round, at every installation, has a start without one.
  std::vector<double> emptyRatios;
  for (const Measured& m : measured)
    for (const Round& r : m.rounds) emptyRatios.push_back(r.empty / r.bare);
  const double empty = median(emptyRatios);
  std::printf("\n**Targets**\n\n| target | measured | |\n|---|---:|---|\n");
  std::printf("| start-up at %zu car files ≤ %.1f × the larger of the scan floor and a bare window | %.2f × | %s |\n",
              largest.carFiles, kStartUpGoal, startUp, verdict(startUp, kStartUpGoal));
  std::printf("| start without an installation ≤ %.1f × a bare window | %.2f × | %s |\n", kEmptyGoal, empty,
              verdict(empty, kEmptyGoal));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    fs::path programs, work;
    int runs = 7;
    bool countRequests = false;
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg = argv[i];
      if (arg == "--programs" && i + 1 < argc) {
        programs = argv[++i];
      } else if (arg == "--runs" && i + 1 < argc) {
        runs = std::max(1, std::atoi(argv[++i]));
      } else if (arg == "--work" && i + 1 < argc) {
        work = argv[++i];
      } else if (arg == "--count-requests") {
        countRequests = true;
      } else {
        std::fprintf(stderr, "usage: quorvane_wine_bench --programs DIR [--runs N] [--work DIR] [--count-requests]\n");
        return 2;
      }
    }
    if (programs.empty()) {
      std::fprintf(stderr, "quorvane_wine_bench: --programs DIR is needed\n");
      return 2;
    }
    return runBench(programs, runs, work, countRequests);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quorvane_wine_bench: %s\n", e.what());
    return 1;
  }
}
