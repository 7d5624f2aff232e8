#include "form/start_up_scans.h"

#include <sstream>

#include "catalogue/installation_layout.h"
#include "catalogue/track_catalogue.h"
#include "diagnostics/console_trace.h"
#include "diagnostics/debug_log.h"
#include "platform/registry.h"

namespace quorvane::form {

namespace {

// The scans as startUp makes them, each into a log and a trace of its own. They touch
// nothing in common, so they run side by side.
void scanCarsInto(StartUpScans::Results& r, const std::string& installDir) {
  TextDebugLog log;
  std::ostringstream out;
  ConsoleTrace trace(out);
  Diagnostics d{log, trace};
  r.cars = scanCars(teamsFolder(installDir), d, recoveryAtStartUp(installDir, r.halfWritten), &r.unreadableCars);
  trace.flush();
  r.carLog = log.release();
  r.carTrace = std::move(out).str();
}

void scanTracksInto(StartUpScans::Results& r) {
  TextDebugLog log;
  std::ostringstream out;
  ConsoleTrace trace(out);
  Diagnostics d{log, trace};
  r.tracks = scanTracks(platform::readInstallDir().value_or(""), d);
  trace.flush();
  r.trackLog = log.release();
  r.trackTrace = std::move(out).str();
}

StartUpScans::Results scan(const std::string& installDir) {
  StartUpScans::Results r;
  std::future<void> tracks = std::async(std::launch::async, [&r] { scanTracksInto(r); });
  scanCarsInto(r, installDir);
  tracks.get();  // an exception of the track scan is thrown here, after the car scan's
  return r;
}

}  // namespace

StartUpScans::StartUpScans(std::string installDir, std::future<Results> running)
    : installDir_(std::move(installDir)), running_(std::move(running)) {}

// A program that ends before it took the results still waits for the thread here.
StartUpScans::~StartUpScans() = default;

std::unique_ptr<StartUpScans> StartUpScans::begin() {
  const std::optional<std::string> dir = platform::readInstallDir();
  if (!dir) return nullptr;
  return std::unique_ptr<StartUpScans>(new StartUpScans(*dir, std::async(std::launch::async, scan, *dir)));
}

std::optional<StartUpScans::Results> StartUpScans::take(const std::string& installDir) {
  if (!running_.valid()) return std::nullopt;
  Results results = running_.get();  // an exception of the scans is thrown here, as startUp's own would be
  if (installDir != installDir_) return std::nullopt;
  return results;
}

}  // namespace quorvane::form
