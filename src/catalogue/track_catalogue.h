#pragma once
// The simulator's tracks: layouts under GameData\Locations\<location>, or the location
// itself when it has none.
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/diagnostics.h"

namespace quorvane {

// Track names in listing order, repeats kept; absent when the Locations directory is
// missing or cannot be listed.
std::optional<std::vector<std::string>> scanTracks(const std::string& installDir, Diagnostics& d);

}  // namespace quorvane
