/*
 * Times whole processes from outside: the first paint program with and without an installation,
 * and the scan floor with shared and with own descriptor tables. Each round runs all four in turn,
 * so a change in the machine's load touches them alike, and the medians over the rounds form the
 * result. Cold runs drop the page cache before each process; warm ones make one uncounted start
 * first.
 */
#include "whole_process.h"

#include <memory>
#include <stdexcept>
#include <vector>

#include "bench_support.h"
#include "processes.h"
#include "scan_floor.h"

namespace quorvane::bench {

WholeProcessFigures measureWholeProcess(const std::string& prefix, const std::string& emptyPrefix,
                                        const std::string& teamsDir, const std::string& locationsDir,
                                        const WholeProcessSetup& setup, int runs) {
  const std::string firstPaint = programDirectory() + "/quorvane_first_paint";
  const std::string scanFloor = programDirectory() + "/quorvane_scan_floor";
  // Lives until the function returns, so usableCpus() in the result is read while the limit holds;
  // null when cpus is 0.
  const std::unique_ptr<CpuLimit> limit = setup.cpus ? std::make_unique<CpuLimit>(setup.cpus) : nullptr;
  if (setup.cold && !dropCaches()) throw std::runtime_error("cannot drop the page cache");
  const auto start = [&](const std::string& on) {
    if (setup.cold) dropCaches();
    return runProcess(firstPaint, {}, {{"WINEPREFIX", on}, {"QT_QPA_PLATFORM", setup.platform}});
  };
  const auto floor = [&](bool ownTables) {
    if (setup.cold) dropCaches();
    std::vector<std::string> args{teamsDir, locationsDir};
    if (ownTables) args.insert(args.begin(), "--own-tables");
    return runProcess(scanFloor, args, {}).seconds;
  };
  if (!setup.cold) start(prefix);  // warms the caches: the libraries and the installation
  std::vector<double> startup, empty, floors, floorsOwnTables, peak, emptyPeak;
  for (int r = 0; r < runs; ++r) {
    const ProcessRun run = start(prefix);
    startup.push_back(run.seconds);
    // Kilobytes to megabytes: 204800 becomes 200.
    peak.push_back(run.figures.at("peak_kb") / 1024);
    const ProcessRun none = start(emptyPrefix);
    empty.push_back(none.seconds);
    emptyPeak.push_back(none.figures.at("peak_kb") / 1024);
    floors.push_back(floor(false));
    floorsOwnTables.push_back(floor(true));
  }
  return {setup,        usableCpus(),     median(startup), median(empty), median(floors), median(floorsOwnTables),
          median(peak), median(emptyPeak)};
}

}  // namespace quorvane::bench
