#pragma once
// The measuring halves of the benchmark. Each runs in a child process of its own, so its
// peak memory and its caches belong to it alone, and prints its figures with report().
#include <string>

#include "bench_support.h"

namespace quorvane::bench {

// Start-up on one installation: the whole of it, its phases, the same with no
// installation, the floor, and the peak memory of one start-up.
int scaleChild(const std::string& prefix, const std::string& emptyPrefix, int runs);

// getChecked and the generate command on an installation of many models.
int selectionChild(const std::string& prefix, const std::string& iconPath, int runs);

// Finding and "Tick all cars below" on a class, typed and pressed in the window.
int findingChild(const std::string& prefix, int runs);

// Generate and the season menu's commands at 1,000 ticked cars, against their floors;
// `stateDir` is where the floors keep their journal entry.
int seasonChild(const std::string& prefix, const std::string& iconPath, const std::string& stateDir, int runs);

// One process start-up as far as a shown window, counted from `start` (main's entry):
// Quorvane without an installation, a bare Qt window of the same size, or that window
// with one label (what any window that shows text pays for its fonts).
enum class WindowKind { quorvane, bare, label };
int windowChild(WindowKind kind, const std::string& emptyPrefix, Clock::time_point start, char* argv0);

}  // namespace quorvane::bench
