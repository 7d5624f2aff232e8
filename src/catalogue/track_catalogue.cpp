#include "catalogue/track_catalogue.h"

#include "platform/filesystem.h"

namespace quorvane {

std::optional<std::vector<std::string>> getTracks(const std::string& installDir, Diagnostics& d) {
  const std::string locationsDir = installDir + "\\GameData\\Locations\\";
  if (!platform::isDirectory(locationsDir)) return std::nullopt;
  auto locations = platform::listDirectories(locationsDir);
  if (!locations) {
    d.trace.error("The process failed: {0}", locations.failure().fullDescription());
    return std::nullopt;
  }
  std::vector<std::string> tracks;
  for (const std::string& location : locations.value()) {
    if (location != "shared") {
      bool found = false;
      // The Locations directory already ends in a separator; the path keeps both.
      const std::string locationPath = locationsDir + "\\" + location;
      if (platform::isDirectory(locationPath)) {
        auto layouts = platform::listDirectories(locationPath);
        if (!layouts) {
          d.trace.error("The process failed: {0}", layouts.failure().fullDescription());
        } else {
          for (std::string& layout : layouts.value()) {
            if (layout == "Comments") continue;
            tracks.push_back(std::move(layout));
            found = true;
          }
        }
      }
      if (!found) tracks.push_back(location);
    }
    d.trace.line("streng = " + location);
  }
  return tracks;
}

}  // namespace quorvane
