#include "catalogue/track_catalogue.h"

#include "catalogue/installation_layout.h"
#include "diagnostics/fixed_texts.h"
#include "platform/filesystem.h"
#include "platform/parallel_for.h"

namespace quorvane {

namespace {

// One location's layouts (none when it is no directory), or why they could not be listed;
// listed on any thread, used in listing order afterwards.
struct LocationScan {
  std::vector<std::string> layouts;
  std::optional<std::string> failure;
};

LocationScan scanLocation(const std::string& locationPath) {
  LocationScan scan;
  if (!platform::isDirectory(locationPath)) return scan;
  auto layouts = platform::listDirectories(locationPath);
  if (!layouts) {
    scan.failure = layouts.failure().fullDescription();
  } else {
    scan.layouts = std::move(layouts.value());
  }
  return scan;
}

}  // namespace

std::optional<std::vector<std::string>> scanTracks(const std::string& installDir, Diagnostics& d) {
  const std::string locationsDir = locationsFolder(installDir);
  if (!platform::isDirectory(locationsDir)) return std::nullopt;
  auto locations = platform::listDirectories(locationsDir);
  if (!locations) {
    d.trace.error(fixed::kListingFailed, locations.failure().fullDescription());
    return std::nullopt;
  }
  const std::vector<std::string>& names = locations.value();
  std::vector<LocationScan> scans(names.size());
  platform::forEachIndex(
      names.size(),
      [&](std::size_t i) {
        // The Locations directory already ends in a separator; the path keeps both.
        if (names[i] != "shared") scans[i] = scanLocation(pathtext::joined(locationsDir, names[i]));
      },
      platform::Descriptors::ownOnly);

  std::vector<std::string> tracks;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] != "shared") {
      bool found = false;
      if (scans[i].failure) d.trace.error(fixed::kListingFailed, *scans[i].failure);
      for (std::string& layout : scans[i].layouts) {
        if (layout == "Comments") continue;
        tracks.push_back(std::move(layout));
        found = true;
      }
      if (!found) tracks.push_back(names[i]);
    }
    d.trace.line(std::string(fixed::kListedName) + names[i]);
  }
  return tracks;
}

}  // namespace quorvane
