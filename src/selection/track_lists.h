#pragma once
// The two track lists: "Tracks not added", filled once from the track catalogue, and
// "Added tracks", whose order top to bottom is the race order.
#include <QListWidget>
#include <string>
#include <vector>

#include "diagnostics/debug_log.h"

namespace quorvane::selection {

// The row of the selected entry, or -1 when none is selected.
int selectedIndex(const QListWidget& box);
// The entries from top to bottom.
std::vector<std::string> entries(const QListWidget& box);

// Replace the whole content of "Tracks not added" / "Added tracks" with `names`.
void addTracks2(QListWidget& nonaddedTracks, const std::vector<std::string>& names, DebugLog& log);
void addTracks(QListWidget& addedTracks, const std::vector<std::string>& names, DebugLog& log);

// "->": the selected entry of "Tracks not added" goes to the end of "Added tracks", and
// the first entry of the same name leaves "Tracks not added".
void addNonTrack(QListWidget& nonaddedTracks, QListWidget& addedTracks);

// "Up" and "Down": the selected added track changes places with its neighbour. The list
// is rebuilt, so nothing is selected afterwards. Without a neighbour nothing happens.
void moveTrackUp(QListWidget& addedTracks, DebugLog& log);
void moveTrackDown(QListWidget& addedTracks, DebugLog& log);

// "<-": the selected added track leaves the season and goes to the end of
// "Tracks not added". Nothing selected, nothing happens.
void removeAddedTrack(QListWidget& addedTracks, QListWidget& nonaddedTracks);

void writeArrayList(const std::vector<std::string>& names, DebugLog& log);

// The race order; each name is also written to the log between line breaks.
std::vector<std::string> getCheckedTracks2(const QListWidget& addedTracks, DebugLog& log);

}  // namespace quorvane::selection
