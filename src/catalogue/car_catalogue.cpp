#include "catalogue/car_catalogue.h"

#include <array>

#include "catalogue/car_file_reading.h"
#include "catalogue/installation_layout.h"
#include "diagnostics/fixed_texts.h"
#include "platform/directory.h"
#include "platform/filesystem.h"
#include "platform/parallel_for.h"
#include "platform/replace_in_place.h"

namespace quorvane {

namespace {

// The subdirectory names listCarFolders gives, and what its trace needs: the names, the
// failure that stopped the listing, or neither when there is no directory.
struct Listing {
  std::optional<std::vector<std::string>> names;
  std::optional<std::string> failure;
};

Listing listCarDirs(const std::string& dir) {
  if (!platform::isDirectory(dir)) return {};
  auto listed = platform::listDirectories(dir);
  if (!listed) return {std::nullopt, listed.failure().fullDescription()};
  return {std::move(listed.value()), std::nullopt};
}

void traceListing(const Listing& listing, ConsoleTrace& trace) {
  if (listing.failure) trace.error(fixed::kListingFailed, *listing.failure);
  if (listing.names)
    for (const std::string& name : *listing.names) trace.line(std::string(fixed::kListedName) + name);
}

// scanTeamFolder on one team directory, with what its trace needs. Scans of different
// teams touch nothing in common, so they may run side by side.
struct TeamScan {
  std::string dir;
  std::optional<std::vector<std::string>> cars;  // qualifying; absent when the listing failed
  std::string failure;                           // the listing's, when it failed
  std::vector<std::string> unreadable;           // messages of car files that could not be read
  std::vector<std::string> unreadablePaths;      // and their paths
  std::vector<std::string> interrupted;          // car files a killed rewrite's backup belongs to
};

// The file each backup belongs to, by the name it was made from; a backup of no car file
// stands for itself.
std::vector<std::string> ownersOf(const std::string& dir, const std::vector<std::string>& backups,
                                  const std::vector<std::string>& names) {
  std::vector<std::string> owners;
  for (const std::string& backup : backups) {
    std::string owner = backup;
    for (const std::string& name : names)
      if (platform::backupNameFor(name) == backup) owner = name;
    owners.push_back(dir + owner);
  }
  return owners;
}

void scanTeam(TeamScan& scan) {
  std::vector<std::string> backups;
  auto listed = platform::listFilesWithExtension(scan.dir, ".car", backups);
  if (!listed) {
    scan.failure = listed.failure().fullDescription();
    return;
  }
  std::vector<std::string>& names = listed.value();
  scan.interrupted = backups.empty() ? std::vector<std::string>{} : ownersOf(scan.dir, backups, names);
  if (names.empty()) {
    scan.cars = std::move(names);
    return;
  }
  auto dir = platform::Directory::open(scan.dir);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A directory that went between listing and opening fails each file as its path would.
    auto result = hasClassLine(dir ? dir.value().openFile(names[i]) : platform::InputFile::open(scan.dir + names[i]));
    if (!result) {
      scan.unreadable.push_back(result.failure().message());
      scan.unreadablePaths.push_back(scan.dir + names[i]);
    } else if (result.value()) {
      if (kept != i) names[kept] = std::move(names[i]);
      ++kept;
    }
  }
  names.resize(kept);
  scan.cars = std::move(names);
}

void traceTeam(const TeamScan& scan, ConsoleTrace& trace) {
  trace.line(std::string(fixed::kTeamFolder) + scan.dir);
  if (!scan.cars) {
    trace.line(std::string(fixed::kTeamFolderFailed) + scan.failure);
    return;
  }
  for (const std::string& message : scan.unreadable) {
    trace.line(fixed::kFileUnreadable);
    trace.line(message);
  }
}

// One walk of a class directory, planned first and traced afterwards: its listings in
// the order the walk makes them, with its teams' scans in a list shared by all walks, so
// the scans of many walks can run together and the trace still comes in walking order.
struct ModelWalk {
  std::string name;
  Listing teams;
  std::size_t firstTeam = 0;  // its teams' scans, in listing order, start here
};
struct ClassWalk {
  Listing models;
  std::vector<ModelWalk> modelWalks;
};

// An absent listing counts as an empty one: the record above it stays, with nothing below.
const std::vector<std::string>& namesOf(const Listing& listing) {
  static const std::vector<std::string> none;
  return listing.names ? *listing.names : none;
}

ClassWalk planWalk(const std::string& classDir, std::vector<TeamScan>& scans) {
  ClassWalk walk;
  walk.models = listCarDirs(pathtext::asFolder(classDir));
  for (const std::string& modelName : namesOf(walk.models)) {
    ModelWalk& m = walk.modelWalks.emplace_back();
    m.name = modelName;
    const std::string modelDir = pathtext::asFolder(pathtext::joined(classDir, modelName));
    m.teams = listCarDirs(modelDir);
    m.firstTeam = scans.size();
    for (const std::string& teamName : namesOf(m.teams))
      scans.push_back({pathtext::asFolder(modelDir + teamName), {}, {}, {}, {}, {}});
  }
  return walk;
}

void scanAll(std::vector<TeamScan>& scans) {
  platform::forEachIndex(
      scans.size(), [&](std::size_t i) { scanTeam(scans[i]); }, platform::Descriptors::ownOnly);
}

void traceWalk(const ClassWalk& walk, const std::vector<TeamScan>& scans, ConsoleTrace& trace) {
  traceListing(walk.models, trace);
  for (const ModelWalk& m : walk.modelWalks) {
    traceListing(m.teams, trace);
    for (std::size_t t = 0; t < namesOf(m.teams).size(); ++t) traceTeam(scans[m.firstTeam + t], trace);
  }
}

// The first walk's records; the car lists are moved out of the scans.
std::vector<CarModel> modelsOf(const ClassWalk& walk, std::vector<TeamScan>& scans) {
  std::vector<CarModel> models;
  models.reserve(walk.modelWalks.size());
  for (const ModelWalk& m : walk.modelWalks) {
    CarModel& record = models.emplace_back(m.name);
    const std::vector<std::string>& teamNames = namesOf(m.teams);
    record.teams.reserve(teamNames.size());
    for (std::size_t t = 0; t < teamNames.size(); ++t) {
      Team& teamRecord = record.teams.emplace_back(teamNames[t]);
      if (auto& cars = scans[m.firstTeam + t].cars) teamRecord.cars = std::move(*cars);
    }
  }
  return models;
}

// The second walk's mapping: each car file with its full path.
CarPathMapping mappingOf(const ClassWalk& walk, const std::vector<TeamScan>& scans) {
  CarPathMapping mapping;
  for (const ModelWalk& m : walk.modelWalks)
    for (std::size_t t = 0; t < namesOf(m.teams).size(); ++t) {
      const TeamScan& scan = scans[m.firstTeam + t];
      if (!scan.cars) continue;
      for (const std::string& car : *scan.cars) mapping.push_back({car, scan.dir + car});
    }
  return mapping;
}

// Rare: only a run killed while it rewrote a car file leaves a backup. The folders are
// read again whatever came of it: a few folders, and some may have been put right.
void recoverInterrupted(std::vector<TeamScan>& scans, const RewriteRecovery& recover) {
  InterruptedRewrites found;
  std::vector<std::size_t> affected;
  for (std::size_t i = 0; i < scans.size(); ++i) {
    if (scans[i].interrupted.empty()) continue;
    affected.push_back(i);
    found.folders.push_back(scans[i].dir);
    found.files.insert(found.files.end(), scans[i].interrupted.begin(), scans[i].interrupted.end());
  }
  if (affected.empty()) return;
  recover(found);
  for (std::size_t i : affected) {
    scans[i] = TeamScan{scans[i].dir, {}, {}, {}, {}, {}};
    scanTeam(scans[i]);
  }
}

}  // namespace

std::optional<std::vector<std::string>> listCarFolders(const std::string& dir, Diagnostics& d) {
  Listing listing = listCarDirs(dir);
  traceListing(listing, d.trace);
  return std::move(listing.names);
}

std::optional<std::vector<std::string>> scanTeamFolder(const std::string& teamDir, Diagnostics& d) {
  TeamScan scan{teamDir, {}, {}, {}, {}, {}};
  scanTeam(scan);
  traceTeam(scan, d.trace);
  return std::move(scan.cars);
}

// The walks of all three classes are planned first and their car files read together;
// the trace, the records and the GT listing then come out in the order of walking. Each
// class is walked once: its second walk is told from what the first found, so both
// report the same folders and files (and read each file once, not twice).
std::vector<CarClass> scanCars(const std::string& root, Diagnostics& d, const RewriteRecovery& recover,
                               std::vector<std::string>* unreadable) {
  std::vector<CarClass> classes;
  for (std::string_view name : kCarClassNames) classes.emplace_back(std::string(name));
  std::vector<TeamScan> scans;
  std::array<ClassWalk, 3> walks;
  for (std::size_t c = 0; c < classes.size(); ++c) walks[c] = planWalk(root + classes[c].name, scans);
  scanAll(scans);
  if (recover) recoverInterrupted(scans, recover);
  if (unreadable)
    for (const TeamScan& scan : scans)
      unreadable->insert(unreadable->end(), scan.unreadablePaths.begin(), scan.unreadablePaths.end());
  for (std::size_t c = 0; c < classes.size(); ++c) {
    traceWalk(walks[c], scans, d.trace);
    traceWalk(walks[c], scans, d.trace);
    if (c == 0) logCarPaths(mappingOf(walks[c], scans), d);  // GT's only: nothing lists the others
    classes[c].models = modelsOf(walks[c], scans);
  }
  return classes;
}

// One append for the whole listing: the same text as two appends per entry, and a
// window's log pane pays per append.
void logCarPaths(const CarPathMapping& mapping, Diagnostics& d) {
  std::string text;
  for (const CarPathEntry& entry : mapping) {
    text.append(fixed::kCarFileKey).append(entry.carFile).append("\n");
    text.append(fixed::kCarFileValue).append(entry.path).append("\n");
  }
  if (!text.empty()) d.log.append(text);
}

}  // namespace quorvane
