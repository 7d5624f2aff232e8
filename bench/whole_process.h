#pragma once
// Start-up as a user meets it: the program started as a process and timed from outside
// until its window is painted, side by side with the bare walk started the same way.
#include <string>
#include <vector>

namespace quorvane::bench {

struct WholeProcessFigures {
  std::string platform;  // Qt's platform: "offscreen" or "xcb"
  double startup = 0;    // seconds, exec to the first painted window, with the installation
  double empty = 0;      // the same without an installation
  double floor = 0;      // the walk floor's process, start to exit
  double peakMb = 0;     // the program's largest resident set at its first paint
};

struct ColdFigures {
  bool measured = false;  // false when the page cache cannot be dropped here
  double startup = 0, floor = 0;
};

// Medians of `runs` runs of each, interleaved, on each platform given.
std::vector<WholeProcessFigures> measureWholeProcesses(const std::string& prefix, const std::string& emptyPrefix,
                                                       const std::string& teamsDir, const std::string& locationsDir,
                                                       const std::vector<std::string>& platforms, int runs);

// The same start-up (offscreen) and walk with the page cache dropped before each run.
ColdFigures measureCold(const std::string& prefix, const std::string& teamsDir, const std::string& locationsDir,
                        int runs);

}  // namespace quorvane::bench
