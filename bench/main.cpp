// quorvane_bench: start-up, the season commands, getChecked and the generate command on
// synthetic installations, against the floors of the same work; prints Markdown tables
// and every target with what it was measured as.
//
//   quorvane_bench [--runs N] [--work DIR]
//
// It makes its installations in DIR (a fresh temporary directory by default, removed at
// the end) and measures each part in a child process of its own: this program run again
// with a --child-* argument.
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "children.h"
#include "installgen/installgen.h"
#include "platform/paths.h"
#include "processes.h"
#include "scan_floor.h"
#include "whole_process.h"

namespace fs = std::filesystem;
using namespace quorvane::bench;

namespace {

// One installation size. The 10k row makes 3 classes x 21 models x 10 teams x 16 cars = 10,080 car
// files. runDriver looks rows up by name and also takes the first, second and last by position, so
// a renamed, moved or added row has to be followed there.
struct Scale {
  const char* name;
  int models, teams, cars, locations;  // cars per team; models per class
};
// 3 classes x models x teams x 16 cars: about 1,000, 10,000 and 50,000 car files.
constexpr Scale kScales[] = {{"1k", 7, 3, 16, 100}, {"10k", 21, 10, 16, 500}, {"50k", 52, 20, 16, 1000}};

using Figures = std::map<std::string, double>;

// One platform's medians from the three kinds of --child-window process; the last table columns
// divide quorvane by each of the other two.
struct WindowRow {
  std::string platform;
  double bare, label, quorvane;  // seconds
};

// Makes one shell word of an argument, since popen hands the command to a shell. A single quote
// inside closes the quoting, is added escaped and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& arg) {
  std::string out = "'";
  for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Asks the kernel rather than argv[0], which may be a bare name found through PATH or a path
// relative to another folder.
std::string selfPath() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) throw std::runtime_error("cannot find this program: " + ec.message());
  return self.string();
}

// Runs this program again with `args` and reads back the figures it reports.
Figures runChild(const std::vector<std::string>& args) {
  std::string command = quoted(selfPath());
  for (const std::string& a : args) command += " " + quoted(a);
  // The child inherits this process's environment, so the QT_QPA_PLATFORM, XDG_STATE_HOME and
  // WINEPREFIX in force at this moment are the ones it starts with.
  FILE* out = ::popen(command.c_str(), "r");
  if (!out) throw std::runtime_error("cannot start " + command);
  Figures figures;
  char line[512];
  while (std::fgets(line, sizeof line, out)) {
    const std::string_view text(line);
    const std::size_t blank = text.find(' ');
    // A line without a blank is no figure and is passed over. "peak_kb 51200" is stored as peak_kb
    // = 51200; a name reported twice keeps its last value.
    if (blank == std::string_view::npos) continue;
    figures[std::string(text.substr(0, blank))] = std::strtod(line + blank + 1, nullptr);
  }
  // Any status but 0 ends the whole run, whether the child returned 1 itself or main turned an
  // exception into 1. Figures read up to then are dropped with it.
  if (::pclose(out) != 0) throw std::runtime_error("a measurement failed: " + command);
  return figures;
}

quorvane::installgen::Summary makeInstallation(const fs::path& dir, int models, int teams, int cars, int locations) {
  quorvane::installgen::Options o;
  o.models = models;
  o.teams = teams;
  o.cars = cars;
  o.locations = locations;
  // With --work the folder can still hold an installation from an earlier run; files left over
  // from it would be measured without being in the new summary.
  if (fs::exists(dir)) fs::remove_all(dir);
  return quorvane::installgen::generate(dir, o);
}

// The installation lookup trusts a registry file only once it is older than the coarsest
// file time stamp (two seconds); before that every lookup parses it again. A user's
// system.reg was not written in the moment before a click, so let a fresh one settle.
void settle(const fs::path& prefix) {
  // Waits for what is left of 2.1 seconds, a little over the two the lookup asks for: a file
  // written 0.5 seconds ago costs about 1.6 seconds here, an older one nothing.
  const fs::file_time_type written = fs::last_write_time(prefix / "system.reg");
  while (fs::file_time_type::clock::now() - written < std::chrono::milliseconds(2100))
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// Figures stay in seconds from the children to the tables and are converted where they are printed
// or handed to a printing helper.
double ms(double seconds) { return seconds * 1e3; }

// Each key until the tree is laid out and painted again, on the offscreen platform.
void printFinding(std::size_t carFiles, const Figures& f) {
  std::printf("\n#### Finding and whole branches (%zu car files, offscreen)\n\n", carFiles);
  std::printf("| typed into the find box, one key at a time | last key | slowest key | Escape |\n");
  std::printf("|---|---:|---:|---:|\n");
  // The first of each pair completes the figure names, and must match the names findingChild uses;
  // the second is just the row's text.
  const std::pair<const char*, const char*> finds[] = {{"team", "\"Team 07\": a team in every model"},
                                                       {"model", "\"Model 013\": a model in every class"},
                                                       {"car", "\"car_01234\": one car file"},
                                                       {"every_car", "\".car\": every car file"}};
  for (const auto& [name, what] : finds) {
    // Joins prefix and name, so "find_last_" and "team" read find_last_team. A figure the child
    // did not report makes at() throw and ends the run instead of printing a zero.
    const auto at = [&](const char* figure) { return ms(f.at(std::string(figure) + name)); };
    std::printf("| %s | %.1f ms | %.1f ms | %.1f ms |\n", what, at("find_last_"), at("find_worst_"), at("find_clear_"));
  }
  std::printf("\n| pressed on the class node GT (%.0f car files) | time |\n|---|---:|\n", f.at("class_cars"));
  std::printf("| \"Tick all cars below\" (Ctrl+T) | %.1f ms |\n", ms(f.at("tick_class")));
  std::printf("| \"Untick all cars below\" (Ctrl+U) | %.1f ms |\n", ms(f.at("untick_class")));
  std::printf("\nPeak memory of that process: %.0f MB.\n", f.at("peak_kb") / 1024);
}

const char* met(bool ok) { return ok ? "met" : "**missed**"; }

// Takes the count in the measured figures, not setup.cpus, where 0 stands for all CPUs.
std::string cpusText(const WholeProcessFigures& w) { return std::to_string(w.cpus); }

// Measures first and prints the tables afterwards. Each scale's installation is made, measured and
// deleted in turn, then come the empty window and the selection child, and the collected results
// fill the tables and the targets. Progress goes to stderr, so that stdout holds just the report.
int runDriver(int runs, fs::path given) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);  // for every child but the X server's windows
  const WorkFolder folder(std::move(given), "quorvane-bench");
  // A reference into folder, which therefore has to outlive every use of work; a temporary folder
  // is deleted when runDriver is left, by return or by exception.
  const fs::path& work = folder.path();
  // Generate keeps its undo journal here, not in the user's state folder.
  const fs::path state = work / "state";
  fs::create_directories(state);
  setenv("XDG_STATE_HOME", state.c_str(), 1);
  const fs::path empty = work / "no-installation";
  fs::create_directories(empty);
  const fs::path icon = work / "icon.tga";
  std::ofstream(icon, std::ios::binary) << std::string(18 + 64 * 64 * 4, '\x20');

  // Stays at zero if the load cannot be read. A high figure in the report's first line warns that
  // other work was competing for the CPUs.
  double load[3] = {};
  ::getloadavg(load, 3);
  // Decides whether cold setups are measured at all. Without them the lookups for cold figures
  // further down find nothing and their targets are left out of the report.
  const bool canDrop = dropCaches();
  std::printf("quorvane_bench: %d runs each, median; %u CPUs; load average %.1f at the start\n", runs, usableCpus(),
              load[0]);
  std::printf("installations in %s\n\n", work.string().c_str());
  // Sends the header out before the long measurements; a redirected stdout is buffered and would
  // otherwise show nothing for minutes.
  std::fflush(stdout);

  // Offscreen, as everything else; on the X server as well when there is one, where
  // connecting and mapping the window are part of every program's start.
  std::vector<std::string> platforms = {"offscreen"};
  // A DISPLAY that is set but empty counts as no X server.
  if (const char* display = std::getenv("DISPLAY"); display && *display) platforms.push_back("xcb");

  // scale points into kScales, which lives as long as the program. finding is filled for the last
  // scale alone and is empty in the others, so reading it there with at() would throw.
  struct ScaleResult {
    const Scale* scale;
    std::size_t carFiles, locations;
    Figures f;
    std::vector<WholeProcessFigures> processes;  // warm, all CPUs, each platform; then the rest offscreen
    Figures finding;                             // the largest installation only
  };
  std::vector<ScaleResult> results;
  Figures seasons;
  for (const Scale& s : kScales) {
    const fs::path prefix = work / (std::string("scale-") + s.name);
    const auto summary = makeInstallation(prefix, s.models, s.teams, s.cars, s.locations);
    std::fprintf(stderr, "measuring start-up at %zu car files...\n", summary.carFiles);
    settle(prefix);
    Figures f = runChild({"--child-scale", prefix.string(), empty.string(), std::to_string(runs)});
    // The floor takes the paths the program's own layer makes of the installation's texts.
    usePrefix(prefix.string());
    // Has to follow usePrefix, because translatePath reads WINEPREFIX: without that call the paths
    // would be made for the prefix set before, from the second scale on that of an installation
    // already deleted.
    const std::string teams = quorvane::platform::translatePath(summary.installDir + "\\GameData\\Teams");
    const std::string locations = quorvane::platform::translatePath(summary.installDir + "\\GameData\\Locations");
    std::fprintf(stderr, "measuring whole processes at %zu car files...\n", summary.carFiles);
    std::vector<WholeProcessSetup> setups;
    // The fields are platform, CPUs (0 for all) and cold cache. These warm runs on all CPUs are
    // done at each scale; the limited and cold ones below are added for the largest.
    for (const std::string& platform : platforms) setups.push_back({platform, 0, false});
    // Compares addresses, so s must stay a reference into kScales; a copy would never match and
    // the largest installation's extra measurements would be skipped.
    const bool largest = &s == &kScales[std::size(kScales) - 1];
    if (largest) {
      setups.push_back({"offscreen", 2, false});
      if (canDrop) {
        setups.push_back({"offscreen", 0, true});
        setups.push_back({"offscreen", 2, true});
      }
    }
    std::vector<WholeProcessFigures> processes;
    for (const WholeProcessSetup& setup : setups) {
      std::fprintf(stderr, "  %s, %s CPUs, %s cache...\n", setup.platform.c_str(),
                   setup.cpus ? std::to_string(setup.cpus).c_str() : "all", setup.cold ? "cold" : "warm");
      // Cold setups are capped at three runs: --runs 5 gives 3 of them, --runs 2 gives 2.
      processes.push_back(measureWholeProcess(prefix.string(), empty.string(), teams, locations, setup,
                                              setup.cold ? std::min(runs, 3) : runs));
    }
    Figures finding;
    if (largest) {
      std::fprintf(stderr, "measuring finding and whole branches at %zu car files...\n", summary.carFiles);
      finding = runChild({"--child-finding", prefix.string(), std::to_string(runs)});
    }
    // The season commands are measured at the middle scale only. The state folder handed over is
    // the one XDG_STATE_HOME names, so the floor's journal entry is written in the same place as
    // the program's.
    if (std::string_view(s.name) == "10k") {
      std::fprintf(stderr, "measuring the season commands at %zu car files...\n", summary.carFiles);
      seasons = runChild({"--child-seasons", prefix.string(), icon.string(), state.string(), std::to_string(runs)});
    }
    // Moves the figures out of f, processes and finding, which must not be read after this.
    results.push_back(
        {&s, summary.carFiles, summary.locations.size(), std::move(f), std::move(processes), std::move(finding)});
    // The children that used the installation have ended by now. Deleting it here keeps the disk
    // from holding the installations of several scales at once.
    fs::remove_all(prefix);
  }

  std::vector<WindowRow> windows;
  for (const std::string& platform : platforms) {
    std::fprintf(stderr, "measuring the window without an installation (%s)...\n", platform.c_str());
    // Must be set before the children start, as they take their platform from the environment.
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    std::vector<double> quorvane, bare, labelled;
    // The three kinds take turns rather than running in blocks, so a machine that slows down on
    // the way affects them alike. With the default of 5 runs each kind is started 10 times.
    for (int r = 0; r < 2 * runs; ++r) {
      quorvane.push_back(runChild({"--child-window", "quorvane", empty.string()})["seconds"]);
      bare.push_back(runChild({"--child-window", "bare", empty.string()})["seconds"]);
      labelled.push_back(runChild({"--child-window", "label", empty.string()})["seconds"]);
    }
    windows.push_back({platform, median(bare), median(labelled), median(quorvane)});
  }
  // The last platform in the list may have been xcb; without this the selection child would open
  // its window on the X server.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);

  std::fprintf(stderr, "measuring getChecked and the generate command...\n");
  const fs::path many = work / "many-models";
  makeInstallation(many, 1667, 1, 1, 10);  // 5,001 model nodes, one car file each
  settle(many);
  // Reuses the driver's icon and state folder; the figures it returns feed the selection table and
  // the `sed -i` target.
  Figures sel = runChild({"--child-selection", many.string(), icon.string(), std::to_string(runs)});
  fs::remove_all(many);

  std::printf("#### Start-up, whole processes (exec to the first painted window)\n\n");
  std::printf(
      "Ideal: the larger of the parallel scan floor (on as many threads as CPUs) and the start "
      "without an installation. The floor's threads share the process's descriptor table; "
      "\"own tables\" is the same floor with a table for each thread, as the program's readers have.\n\n");
  std::printf(
      "| car files | platform | CPUs | cache | start-up | no installation | scan floor | own tables | start-up / ideal "
      "| / ideal, own tables | peak memory | without installation |\n");
  std::printf("|---:|---|---:|---|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const ScaleResult& r : results)
    for (const WholeProcessFigures& w : r.processes)
      std::printf("| %zu | %s | %s | %s | %.0f ms | %.0f ms | %.0f ms | %.0f ms | %.2f | %.2f | %.1f MB | %.1f MB |\n",
                  r.carFiles, w.setup.platform.c_str(), cpusText(w).c_str(), w.setup.cold ? "cold" : "warm",
                  ms(w.startup), ms(w.empty), ms(w.floor), ms(w.floorOwnTables), w.startup / w.ideal(),
                  w.startup / w.idealOwnTables(), w.peakMb, w.emptyPeakMb);
  if (!canDrop) std::printf("\nCold cache: not measured, this process cannot drop the page cache.\n");

  std::printf("\n#### Start-up in-process (window built, shown and its first events handled)\n\n");
  std::printf(
      "| car files | locations | start-up | scan floor | own tables | start-up / floor | / floor, own tables | per car "
      "file | peak memory |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const ScaleResult& r : results) {
    // Takes off the start without an installation, so that the cost of the window itself is not
    // spread over the files: 400 ms against 100 ms at 10,080 files is 0.3 s / 10,080, about 29.8
    // µs a file.
    const double perCar = (r.f.at("startup") - r.f.at("startup_empty")) / static_cast<double>(r.carFiles);
    std::printf("| %zu | %zu | %.0f ms | %.0f ms | %.0f ms | %.2f | %.2f | %.1f µs | %.0f MB |\n", r.carFiles,
                r.locations, ms(r.f.at("startup")), ms(r.f.at("floor")), ms(r.f.at("floor_own_tables")),
                r.f.at("startup") / r.f.at("floor"), r.f.at("startup") / r.f.at("floor_own_tables"), perCar * 1e6,
                r.f.at("peak_kb") / 1024);
  }
  std::printf("\n#### Start-up phases\n\n");
  std::printf("| car files | controls | car scan | tree fill | track scan | list fill | debug log pane | show |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const ScaleResult& r : results) {
    // The phase names are an agreement with the scale child: a phase renamed on one side alone
    // makes at() throw.
    const auto p = [&](const char* name) { return ms(r.f.at(name)); };
    std::printf("| %zu | %.1f ms | %.1f ms | %.1f ms | %.1f ms | %.1f ms | %.1f ms | %.1f ms |\n", r.carFiles,
                p("phase_controls"), p("phase_car_scan"), p("phase_tree_fill"), p("phase_track_scan"),
                p("phase_list_fill"), p("phase_pane"), p("phase_show"));
  }

  // Only the last result carries finding figures.
  printFinding(results.back().carFiles, results.back().finding);

  std::printf("\n#### Without an installation (from main() to the window shown and closed)\n\n");
  std::printf(
      "| platform | bare Qt window | the same with one label | Quorvane | Quorvane / bare | Quorvane / with label |\n");
  std::printf("|---|---:|---:|---:|---:|---:|\n");
  for (const WindowRow& w : windows)
    std::printf("| %s | %.1f ms | %.1f ms | %.1f ms | %.2f | %.2f |\n", w.platform.c_str(), ms(w.bare), ms(w.label),
                ms(w.quorvane), w.quorvane / w.bare, w.quorvane / w.label);

  // key is the figure's name in the season child's report and, with "_floor" or
  // "_floor_own_tables" added, the name of its floors. goal is the largest time / floor that still
  // counts as met.
  struct SeasonRow {
    const char *label, *key;
    double goal;
  };
  const SeasonRow seasonRows[] = {{"Generate", "generate", 1.3},
                                  {"Preview changes", "preview", 1.3},
                                  {"Open season", "open", 1.3},
                                  {"Remove season", "remove", 1.5},
                                  {"Undo last change", "undo", 1.5}};
  std::printf("\n#### Season commands (%.0f car files, %.0f ticked; the handler's call to its return)\n\n",
              seasons.at("car_files"), seasons.at("ticked"));
  std::printf(
      "| command | time | floor | time / floor | goal | floor, own tables | time / floor, own tables |\n"
      "|---|---:|---:|---:|---:|---:|---:|\n");
  // Works on one command at a time: for "undo" it reads undo and undo_floor, which must both be
  // there, and undo_floor_own_tables if reported.
  for (const SeasonRow& row : seasonRows) {
    const double t = seasons.at(row.key), fl = seasons.at(std::string(row.key) + "_floor");
    std::printf("| %s | %.0f ms | %.0f ms | %.2f | ≤ %.1f |", row.label, ms(t), ms(fl), t / fl, row.goal);
    // Looked up with find because a command may come without this floor; its last two cells then
    // stay blank and the targets leave out its second line.
    if (const auto own = seasons.find(std::string(row.key) + "_floor_own_tables"); own != seasons.end())
      std::printf(" %.0f ms | %.2f |\n", ms(own->second), t / own->second);
    else
      std::printf(" | |\n");
  }
  std::printf(
      "\nFloors: Generate and Remove read every car file (in parallel, as many threads as CPUs), write "
      "the old bytes of the files they change to one journal file synced with its folder, and rewrite "
      "those files batched (temporaries, one sync, renames, one more sync); Preview reads every car file, "
      "Open the season file and every car file; Undo reads the journal file and the files it puts back, "
      "and rewrites them batched. \"Own tables\": the reads' helper threads each with a descriptor table "
      "of their own. Questions answered: %.0f, warnings: %.0f.\n",
      seasons.at("questions"), seasons.at("warnings"));

  std::printf("\n#### Selection and generate (%.0f model nodes, %.0f car nodes)\n\n", sel.at("model_nodes"),
              sel.at("car_nodes"));
  std::printf(
      "| work | time | durable floor, fsync per file | durable floor, batched | `sed -i` | time / per-file floor | "
      "time / `sed -i` |\n");
  std::printf("|---|---:|---:|---:|---:|---:|---:|\n");
  std::printf("| getChecked, 1000 ticked cars | %.2f ms | | | | | |\n", ms(sel.at("getchecked_1000")));
  // Kept as text because the count is both printed and the end of the figure names, as in
  // generate_floor_100.
  for (const char* n : {"3", "100", "1000"}) {
    const auto at = [&](const char* what) { return sel.at(std::string(what) + n); };
    const double g = at("generate_"), fl = at("generate_floor_"), batch = at("generate_batch_floor_"),
                 sed = at("generate_sed_");
    std::printf("| generate, %s ticked cars | %.1f ms | %.1f ms | %.1f ms | %.1f ms | %.2f | %.2f |\n", n, ms(g),
                ms(fl), ms(batch), ms(sed), g / fl, g / sed);
  }

  // The targets, each with what it was measured as.
  std::printf("\n#### Targets\n\n| target | measured | |\n|---|---:|---|\n");
  // Gives a pointer into results, which no longer changes from here on, or nullptr for a setup
  // that was not measured, such as the cold ones where the cache cannot be dropped. Callers test
  // it and print no target line in that case.
  const auto find = [&](const char* scale, const std::string& platform, unsigned cpus,
                        bool cold) -> const WholeProcessFigures* {
    for (const ScaleResult& r : results)
      if (std::string_view(r.scale->name) == scale)
        for (const WholeProcessFigures& w : r.processes)
          if (w.setup.platform == platform && w.setup.cpus == cpus && w.setup.cold == cold) return &w;
    return nullptr;
  };
  // A ratio equal to the goal is met. The comparison uses the unrounded ratio, so 1.204 against a
  // goal of 1.2 prints as 1.20 × and is still missed.
  const auto ratioTarget = [&](const std::string& what, double ratio, double goal) {
    std::printf("| %s ≤ %.1f × | %.2f × | %s |\n", what.c_str(), goal, ratio, met(ratio <= goal));
  };
  // These three rely on the order and number of rows in kScales.
  const ScaleResult& small = results.front();
  const ScaleResult& mid = results[1];
  const ScaleResult& large = results.back();
  const std::string at50 = "start-up at " + std::to_string(large.carFiles) + " car files";
  // Each start-up target twice: against the floor on one descriptor table, and on one a thread.
  const auto startUpTarget = [&](const std::string& what, double startup, const WholeProcessFigures& ideal,
                                 double goal) {
    // The start-up time comes separately from the figures that give the ideal, because the cold
    // run on 2 CPUs is held against the ideal on all of them. A start-up of 240 ms with a floor of
    // 150 ms and an empty start of 200 ms has 200 ms as its ideal and gives 1.20.
    ratioTarget(what, startup / ideal.ideal(), goal);
    ratioTarget(what + ", own tables", startup / ideal.idealOwnTables(), goal);
  };
  if (const auto* w = find("10k", "offscreen", 0, false))
    startUpTarget(
        "start-up at " + std::to_string(mid.carFiles) + " car files, warm, " + cpusText(*w) + " CPUs, / ideal",
        w->startup, *w, 1.2);
  if (const auto* w = find("50k", "offscreen", 0, false))
    startUpTarget(at50 + ", warm, " + cpusText(*w) + " CPUs, / ideal", w->startup, *w, 1.3);
  if (const auto* w = find("50k", "offscreen", 2, false))
    startUpTarget(at50 + ", warm, 2 CPUs, / ideal on 2 CPUs", w->startup, *w, 1.3);
  // Declared outside its own test because the 2-CPU target below divides by this setup's ideal as
  // well.
  const WholeProcessFigures* coldAll = find("50k", "offscreen", 0, true);
  if (coldAll)
    startUpTarget(at50 + ", cold, " + cpusText(*coldAll) + " CPUs, / cold ideal", coldAll->startup, *coldAll, 1.3);
  // Needs both cold setups: w gives the time and coldAll the ideal.
  if (const auto* w = find("50k", "offscreen", 2, true); w && coldAll) {
    startUpTarget(
        at50 + ", cold, 2 CPUs, / cold ideal on " + cpusText(*coldAll) + " CPUs (reads in flight whatever the cores)",
        w->startup, *coldAll, 1.3);
    // For information: it has no goal, so the last cell stays empty.
    std::printf("| (cold start-up on 2 CPUs / on %s CPUs) | %.2f × | |\n", cpusText(*coldAll).c_str(),
                w->startup / coldAll->startup);
  }
  if (const auto* w = find("50k", "offscreen", 0, false)) {
    std::printf("| peak memory at %zu car files ≤ 40 MB | %.1f MB | %s |\n", large.carFiles, w->peakMb,
                met(w->peakMb <= 40));
    // Turns the difference from MB into bytes before dividing: 30 MB against 25 MB at 49,920 files
    // is 5,242,880 / 49,920, about 105 bytes a file, which meets the 120.
    const double perCar = (w->peakMb - w->emptyPeakMb) * 1024 * 1024 / static_cast<double>(large.carFiles);
    std::printf("| memory per car file (over the start without an installation) ≤ 120 bytes | %.0f bytes | %s |\n",
                perCar, met(perCar <= 120));
  }
  // At the smallest scale the goal is set against the start without an installation, not the
  // ideal, with one line for each platform measured.
  for (const WholeProcessFigures& w : small.processes)
    ratioTarget(
        "start-up at " + std::to_string(small.carFiles) + " car files (" + w.setup.platform + ") / no installation",
        w.startup / w.empty, 1.3);
  for (const SeasonRow& row : seasonRows) {
    ratioTarget(std::string(row.label) + " at 1,000 ticked cars / its floor",
                seasons.at(row.key) / seasons.at(std::string(row.key) + "_floor"), row.goal);
    if (const auto own = seasons.find(std::string(row.key) + "_floor_own_tables"); own != seasons.end())
      ratioTarget(std::string(row.label) + " at 1,000 ticked cars / its floor, own tables",
                  seasons.at(row.key) / own->second, row.goal);
  }
  ratioTarget("generate with 1000 cars, durable, / `sed -i`", sel.at("generate_1000") / sel.at("generate_sed_1000"),
              1.0);
  // find_last_ can be left out: in each run the slowest key is at least as slow as the last one,
  // so its median cannot be lower either. Escape is timed apart from the typing and has to be
  // included.
  double slowestKey = 0;
  for (const char* name : {"team", "model", "car", "every_car"})
    for (const char* figure : {"find_worst_", "find_clear_"})
      slowestKey = std::max(slowestKey, large.finding.at(std::string(figure) + name));
  std::printf("| a key in the find box at %zu car files, shown, ≤ 30 ms (the slowest above) | %.1f ms | %s |\n",
              large.carFiles, ms(slowestKey), met(slowestKey <= 0.030));
  // The slower of ticking and unticking has to meet the goal.
  const double tickClass = std::max(large.finding.at("tick_class"), large.finding.at("untick_class"));
  std::printf("| \"Tick all cars below\" on a class at %zu car files ≤ 50 ms | %.1f ms | %s |\n", large.carFiles,
              ms(tickClass), met(tickClass <= 0.050));
  std::printf("| the Windows program under Wine | not measured here | |\n");
  std::printf("\nGenerate runs that ended with a warning box: %.0f (the untagged cars' summary).\n",
              sel.at("warnings"));

  return 0;
}

// Accepts a whole number from 1 up to the largest int and throws for anything else.
int number(const char* text) {
  int value = 0;
  const std::string_view s(text);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars stops at the first character it cannot use, so "5x" would pass as 5 without the
  // test of end. Empty text and an overflowing number are caught by ec, "0" and "-3" by the last
  // test.
  if (ec != std::errc() || end != s.data() + s.size() || value < 1)
    throw std::invalid_argument("not a count: " + std::string(s));
  return value;
}

}  // namespace

// Runs either as one of the measuring children, picked by the first argument and the exact
// argument count, or as the driver. A --child-* call with the wrong count falls through to the
// option loop and ends with the usage line and status 2.
int main(int argc, char** argv) {
  // Taken before anything else, because windowChild counts its start-up time from here.
  const Clock::time_point start = Clock::now();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");  // a child run by hand
  try {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "--child-window" && argc == 4)
      return windowChild(std::string_view(argv[2]) == "bare"    ? WindowKind::bare
                         : std::string_view(argv[2]) == "label" ? WindowKind::label
                                                                : WindowKind::quorvane,
                         argv[3], start, argv[0]);
    if (mode == "--child-finding" && argc == 4) {
      // QApplication keeps a reference to the count and uses the array for as long as it lives, so
      // both are declared before it. It is given the program name alone, which keeps Qt from
      // reading the child's own arguments as options.
      int qtArgc = 1;
      char* qtArgv[] = {argv[0], nullptr};
      QApplication app(qtArgc, qtArgv);
      return findingChild(argv[2], number(argv[3]));
    }
    if ((mode == "--child-scale" || mode == "--child-selection") && argc == 5) {
      int qtArgc = 1;
      char* qtArgv[] = {argv[0], nullptr};
      QApplication app(qtArgc, qtArgv);
      return mode == "--child-scale" ? scaleChild(argv[2], argv[3], number(argv[4]))
                                     : selectionChild(argv[2], argv[3], number(argv[4]));
    }
    if (mode == "--child-seasons" && argc == 6) {
      int qtArgc = 1;
      char* qtArgv[] = {argv[0], nullptr};
      QApplication app(qtArgc, qtArgv);
      return seasonChild(argv[2], argv[3], argv[4], number(argv[5]));
    }

    int runs = 5;
    fs::path work;
    for (int i = 1; i < argc; ++i) {
      const std::string_view arg = argv[i];
      // An option at the end without its value fails this test and lands in the usage branch.
      if (arg == "--runs" && i + 1 < argc) {
        runs = number(argv[++i]);
      } else if (arg == "--work" && i + 1 < argc) {
        work = argv[++i];
      } else {
        std::fprintf(stderr, "usage: quorvane_bench [--runs N] [--work DIR]\n");
        return 2;
      }
    }
    // If --work was not given the path is empty, which makes WorkFolder create a temporary folder
    // of its own.
    return runDriver(runs, work);
  } catch (const std::exception& e) {
    // Catching here makes sure the stack is unwound, so WorkFolder's destructor runs when a
    // measurement fails. In a child the status 1 is what runChild sees as a failed measurement,
    // while the message goes to stderr and stays out of the figures.
    std::fprintf(stderr, "quorvane_bench: %s\n", e.what());
    return 1;
  }
}
