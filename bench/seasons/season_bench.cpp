// The season commands on a generated installation: what the journal adds to a Generate,
// and what the preview, the search for cars that carry a code, Undo and Remove season
// cost. Prints figures; asserts nothing.
//
//   season_bench [--runs N]    (3 by default; medians)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/car_catalogue.h"
#include "catalogue/track_catalogue.h"
#include "installgen/installgen.h"
#include "season/season_code_in_cars.h"
#include "season/season_commands.h"

namespace {

namespace fs = std::filesystem;
using namespace quorvane;
using Clock = std::chrono::steady_clock;

// Only work() is inside the timed span; before() resets the state and costs nothing in the figure.
// The middle element is taken after sorting, so an even count gives the upper of the two middle
// values: with 4 runs, times[2], the third smallest. runs must be at least 1, or there is no
// element to return.
double medianMs(int runs, const std::function<void()>& before, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    before();
    const auto start = Clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  // Stops one short of the end so that argv[i + 1] exists; a trailing --runs without a number is
  // ignored. Text that is not a number reads as 0 and becomes 1 run.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));

  const fs::path work = fs::temp_directory_path() / ("quorvane-season-bench-" + std::to_string(std::random_device{}()));
  installgen::Options options;
  options.models = 20, options.teams = 10, options.cars = 16;
  const installgen::Summary summary = installgen::generate(work / "prefix", options);
  // Set before the scans and the journal below, so that what they look up in the environment lies
  // inside the work folder; the 1 replaces values inherited from the caller.
  setenv("WINEPREFIX", summary.prefix.c_str(), 1);
  setenv("XDG_STATE_HOME", (work / "state").c_str(), 1);
  std::FILE* icon = std::fopen((work / "icon.tga").c_str(), "wb");
  std::fputs("TGA", icon);
  std::fclose(icon);

  // The trace collects in memory, which keeps it out of the table on stdout.
  std::ostringstream sink;
  ConsoleTrace trace(sink);
  TextDebugLog log;
  Diagnostics d{log, trace};
  const std::string teams = summary.installDir + "\\GameData\\Teams\\";
  const std::vector<std::string> all = carFilePaths(teams, scanCars(teams, d));
  const std::vector<std::string> tracks = scanTracks(summary.installDir, d).value();
  UndoJournal journal = UndoJournal::inStateFolder().value();

  std::printf("%zu car files; medians of %d runs\n\n", all.size(), runs);
  std::printf("| ticked cars | preview | carriers scan | Generate | Generate, journaled | Undo | Remove season |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|\n");
  for (std::size_t ticked : {10u, 100u, 1000u}) {
    GenerateInput in;
    in.installDir = summary.installDir;
    in.seasonCode = "ATR";
    in.seasonName = "Bench";
    in.tracks = {tracks.at(0), tracks.at(1)};
    in.iconPath = (work / "icon.tga").string();
    // Spreads the ticks evenly over the scan order: with 9600 files and 10 ticked, the indexes are
    // 0, 960, 1920 and so on to 8640.
    for (std::size_t i = 0; i < ticked; ++i) in.carFiles.push_back(all[i * all.size() / ticked]);
    // Plans over all the files, not just the ticked ones, so it does not depend on which were
    // ticked before.
    const auto untag = [&] {  // every run starts from files that do not carry the code
      (void)removeSeason(planSeasonRemoval(in.installDir, "ATR", all), journal, d);
    };
    const auto nothing = [] {};
    const double preview = medianMs(runs, nothing, [&] { (void)previewGenerate(in, all); });
    const double carriers = medianMs(runs, nothing, [&] { (void)carriersNotTicked(all, in.carFiles, "ATR"); });
    const double plain = medianMs(runs, untag, [&] { (void)generateSeason(in, d); });
    // Same input and same reset as the plain run, so the difference between the two is the
    // journal's share.
    const double journaled = medianMs(runs, untag, [&] { (void)generateJournaled(in, journal, d); });
    const double undo = medianMs(
        runs,
        [&] {
          // The removal is given the journal too, so it must come first: the Generate has to be
          // the last thing journaled when undoLast runs.
          untag();
          (void)generateJournaled(in, journal, d);
        },
        [&] { (void)journal.undoLast(in.installDir + "\\GameData", d); });
    // The timed part includes planning the removal, which goes through all the car files, as well
    // as removing.
    const double remove = medianMs(
        runs, [&] { (void)generateSeason(in, d); },
        [&] { (void)removeSeason(planSeasonRemoval(in.installDir, "ATR", all), journal, d); });
    std::printf("| %zu | %.0f ms | %.0f ms | %.0f ms | %.0f ms | %.0f ms | %.0f ms |\n", ticked, preview, carriers,
                plain, journaled, undo, remove);
  }
  // With an error code, a failed clean-up does not throw and the printed figures still stand.
  std::error_code ec;
  fs::remove_all(work, ec);
}
