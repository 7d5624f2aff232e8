#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue/car_catalogue.h"
#include "catalogue/catalogue_support.h"
#include "catalogue/track_catalogue.h"
#include "installgen/installgen.h"
#include "platform/filesystem.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

namespace ig = installgen;
using testing::describe;
using testing::Outputs;
using testing::ScopedEnv;
using testing::ScopedFault;
using testing::TempDir;

// scanTeamFolder one step at a time, from the plain listing and the path-based test.
std::optional<std::vector<std::string>> teamFilesStepwise(const std::string& teamDir, Diagnostics& d) {
  d.trace.line("s = " + teamDir);
  auto listed = platform::listFilesWithExtension(teamDir, ".car");
  if (!listed) {
    d.trace.line("The prosess failed : " + listed.failure().fullDescription());
    return std::nullopt;
  }
  std::vector<std::string> cars;
  for (const std::string& name : listed.value())
    if (hasClassesLine(teamDir + name, d)) cars.push_back(name);
  return cars;
}

std::vector<std::string> orEmpty(std::optional<std::vector<std::string>> names) {
  return names ? std::move(*names) : std::vector<std::string>{};
}

// The scan as the catalogue's steps describe it, each file read in its turn: both walks
// of each class, the second one's mapping listed for GT only.
std::vector<CarClass> scanStepwise(const std::string& root, Diagnostics& d) {
  std::vector<CarClass> classes{CarClass("GT"), CarClass("NGT"), CarClass("24H")};
  for (CarClass& k : classes) {
    const std::string classDir = root + k.name;
    CarPathMapping mapping;
    for (int walk = 0; walk < 2; ++walk) {
      for (const std::string& modelName : orEmpty(listCarFolders(classDir + "\\", d))) {
        if (walk == 0) k.models.emplace_back(modelName);
        const std::string modelDir = classDir + "\\" + modelName + "\\";
        for (const std::string& teamName : orEmpty(listCarFolders(modelDir, d))) {
          const std::string teamDir = modelDir + teamName + "\\";
          std::vector<std::string> cars = orEmpty(teamFilesStepwise(teamDir, d));
          if (walk == 0) {
            k.models.back().teams.emplace_back(teamName).cars = std::move(cars);
          } else {
            for (const std::string& car : cars) mapping.push_back({car, teamDir + car});
          }
        }
      }
    }
    if (k.name == "GT") logCarPaths(mapping, d);
  }
  return classes;
}

// The first line where two long texts part, so a failure does not print megabytes.
std::string firstDifference(const std::string& a, const std::string& b) {
  std::size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  if (at == a.size() && at == b.size()) return "";
  const std::size_t line = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
  return "at byte " + std::to_string(at) + ": \"" + a.substr(line, 120) + "\" against \"" + b.substr(line, 120) + "\"";
}

// A large installation, with every tenth car file unreadable all over the tree: the scan
// that reads car files side by side gives the records, the console trace and the debug
// log that the walk one file at a time gives, byte for byte. The tracks, listed side by
// side as well, come in listing order, with a failed listing's line before its own.
TEST(ScanOfALargeInstallation, WritesWhatTheWalkOneFileAtATimeWrites) {
  TempDir tmp;
  ig::Options options;
  options.models = 52;
  options.teams = 20;
  options.cars = 16;
  options.locations = 1000;
  const ig::Summary summary = ig::generate(tmp.path() / "prefix", options);
  ASSERT_EQ(summary.carFiles, 49922u);
  ScopedEnv env("WINEPREFIX", summary.prefix.string());
  const std::string teams = summary.installDir + "\\GameData\\Teams\\";
  Outputs together, stepwise;
  std::string tree, expectedTree;
  {
    ScopedFault unreadable("open", "7.car");
    tree = describe(scanCars(teams, together.d));
    expectedTree = describe(scanStepwise(teams, stepwise.d));
  }
  const std::string console = together.console(), expectedConsole = stepwise.console();

  EXPECT_EQ(firstDifference(tree, expectedTree), "");
  EXPECT_EQ(firstDifference(console, expectedConsole), "");
  EXPECT_EQ(firstDifference(together.log.text(), stepwise.log.text()), "");
  // The fault reached both walks of every class, and the GT listing is there.
  EXPECT_NE(expectedConsole.find("Could not open 'C:\\Games\\GTR\\GameData\\Teams\\24H\\"), std::string::npos);
  EXPECT_GT(stepwise.log.text().size(), summary.qualifying[0] * 40);

  Outputs tracks;
  std::vector<std::string> expectedTracks;
  std::string expectedTrace;
  const std::string failed = "Location 0777";
  for (const ig::LocationEntry& location : summary.locations) {
    if (location.name == failed) {
      expectedTrace += "The process failed: IOError: Could not opendir '" + summary.installDir +
                       "\\GameData\\Locations\\\\" + failed + "': injected (in listDirectories)\n";
      expectedTracks.push_back(failed);
    } else if (location.name != "shared") {
      for (const std::string& layout : location.subdirs)
        if (layout != "Comments") expectedTracks.push_back(layout);
      if (location.subdirs.empty() || location.subdirs == std::vector<std::string>{"Comments"})
        expectedTracks.push_back(location.name);
    }
    expectedTrace += "streng = " + location.name + "\n";
  }
  ScopedFault unlistable("opendir", "/" + failed);
  EXPECT_EQ(scanTracks(summary.installDir, tracks.d), expectedTracks);
  EXPECT_EQ(firstDifference(tracks.console(), expectedTrace), "");
}

}  // namespace
}  // namespace quorvane
