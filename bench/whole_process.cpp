#include "whole_process.h"

#include "bench_support.h"
#include "processes.h"

namespace quorvane::bench {

namespace {

struct Programs {
  std::string firstPaint = programDirectory() + "/quorvane_first_paint";
  std::string walkFloor = programDirectory() + "/quorvane_walk_floor";
};

ProcessRun startProgram(const Programs& p, const std::string& prefix, const std::string& platform) {
  return runProcess(p.firstPaint, {}, {{"WINEPREFIX", prefix}, {"QT_QPA_PLATFORM", platform}});
}

}  // namespace

std::vector<WholeProcessFigures> measureWholeProcesses(const std::string& prefix, const std::string& emptyPrefix,
                                                       const std::string& teamsDir, const std::string& locationsDir,
                                                       const std::vector<std::string>& platforms, int runs) {
  const Programs p;
  std::vector<WholeProcessFigures> out;
  for (const std::string& platform : platforms) {
    startProgram(p, prefix, platform);  // warms the caches: the libraries and the installation
    std::vector<double> startup, empty, floor, peak;
    for (int r = 0; r < runs; ++r) {
      const ProcessRun run = startProgram(p, prefix, platform);
      startup.push_back(run.seconds);
      peak.push_back(run.figures.at("peak_kb") / 1024);
      empty.push_back(startProgram(p, emptyPrefix, platform).seconds);
      floor.push_back(runProcess(p.walkFloor, {teamsDir, locationsDir}, {}).seconds);
    }
    out.push_back({platform, median(startup), median(empty), median(floor), median(peak)});
  }
  return out;
}

ColdFigures measureCold(const std::string& prefix, const std::string& teamsDir, const std::string& locationsDir,
                        int runs) {
  const Programs p;
  ColdFigures cold;
  if (!dropCaches()) return cold;
  std::vector<double> startup, floor;
  for (int r = 0; r < runs; ++r) {
    dropCaches();
    startup.push_back(startProgram(p, prefix, "offscreen").seconds);
    dropCaches();
    floor.push_back(runProcess(p.walkFloor, {teamsDir, locationsDir}, {}).seconds);
  }
  cold = {true, median(startup), median(floor)};
  return cold;
}

}  // namespace quorvane::bench
