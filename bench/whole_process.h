#pragma once
// Start-up as a user meets it: the program started as a process and timed from outside
// until its window is painted, in the same rounds as the same program without an
// installation and the parallel scan floor (on one descriptor table and on one a thread),
// each started the same way.
#include <string>

namespace quorvane::bench {

// How a row is measured: on which of Qt's platforms, on how many CPUs (0: all this
// process may use), and whether the page cache is dropped before each run.
struct WholeProcessSetup {
  std::string platform = "offscreen";
  unsigned cpus = 0;
  bool cold = false;
};

struct WholeProcessFigures {
  WholeProcessSetup setup;
  unsigned cpus = 0;          // as many as the row ran on
  double startup = 0;         // seconds, exec to the first painted window, with the installation
  double empty = 0;           // the same without an installation
  double floor = 0;           // the parallel scan floor's process, start to exit
  double floorOwnTables = 0;  // the same, its helpers each with a descriptor table of its own
  double peakMb = 0;          // the program's largest resident set at its first paint
  double emptyPeakMb = 0;     // the same without an installation
  // The least a start-up could take: the scan, or a start with nothing to scan.
  double ideal() const { return floor > empty ? floor : empty; }
  double idealOwnTables() const { return floorOwnTables > empty ? floorOwnTables : empty; }
};

// Medians of `runs` interleaved rounds, each running the four once.
WholeProcessFigures measureWholeProcess(const std::string& prefix, const std::string& emptyPrefix,
                                        const std::string& teamsDir, const std::string& locationsDir,
                                        const WholeProcessSetup& setup, int runs);

}  // namespace quorvane::bench
