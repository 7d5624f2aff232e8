#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/car_catalogue.h"
#include "catalogue/catalogue_support.h"
#include "catalogue/track_catalogue.h"
#include "installgen/installgen.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

namespace ig = installgen;
using testing::describe;
using testing::Outputs;
using testing::ScopedEnv;
using testing::TempDir;

// A generated installation, with every awkward extra and a GameData in another letter
// case, scanned through its drive letter: the tree, the GT listing and the tracks are
// what the generator's own summary says a correct reader finds.
#ifndef _WIN32  // the generator writes a Wine prefix, with names only a POSIX file system keeps apart
TEST(CataloguesOfAGeneratedInstallation, MatchTheGeneratorsSummary) {
  TempDir tmp;
  ig::Options options;
  options.seed = 7;
  options.models = 2;
  options.teams = 2;
  options.cars = 8;
  options.gameDataName = "Gamedata";
  const ig::Summary summary = ig::generate(tmp.path() / "prefix", options);
  ScopedEnv env("WINEPREFIX", summary.prefix.string());
  const std::string teams = summary.installDir + "\\GameData\\Teams\\";

  std::string expectedTree;
  std::string expectedLog;
  for (const ig::ClassEntry& k : summary.classes) {
    expectedTree += k.name + "\n";
    for (const ig::ModelEntry& m : k.models) {
      expectedTree += "  " + m.name + "\n";
      for (const ig::TeamEntry& t : m.teams) {
        expectedTree += "    " + t.name + ":";
        for (const ig::CarEntry& car : t.cars) {
          if (!car.qualifies) continue;
          expectedTree += " " + car.name;
          if (k.name == "GT")
            expectedLog +=
                "key = " + car.name + "\nvalue = " + teams + "GT\\" + m.name + "\\" + t.name + "\\" + car.name + "\n";
        }
        expectedTree += "\n";
      }
    }
  }

  ASSERT_GT(summary.qualifying[0], 0u);
  ASSERT_FALSE(summary.trackNames.empty());
  Outputs o;
  EXPECT_EQ(describe(scanCars(teams, o.d)), expectedTree);
  EXPECT_EQ(o.log.text(), expectedLog);
  EXPECT_EQ(scanTracks(summary.installDir, o.d), summary.trackNames);
  EXPECT_EQ(o.console().find("could not be read"), std::string::npos);
}
#endif

}  // namespace
}  // namespace quorvane
