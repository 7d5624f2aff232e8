#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/car_catalogue.h"
#include "catalogue/catalogue_support.h"
#include "catalogue/track_catalogue.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::Outputs;
using testing::WinePrefix;
using testing::writeBytes;

// The installation as a Windows path inside a Wine prefix, with the letter case of a
// mod pack that does not match the names the scans ask for.
#ifndef _WIN32  // Windows has its own drive letters
TEST(CataloguesThroughADriveLetter, ScanTheInstallationInsideTheWinePrefix) {
  const std::string install = "C:\\Games\\GTR";
  WinePrefix prefix(install);
  const fs::path gameData = prefix.driveC() / "Games" / "GTR" / "Gamedata";
  writeBytes(gameData / "teams" / "GT" / "M" / "T" / "a.car", "Classes=GT\r\n");
  fs::create_directories(gameData / "locations" / "Loc" / "Layout");

  Outputs o;
  const auto classes = scanCars(install + "\\GameData\\Teams\\", o.d);
  ASSERT_EQ(classes[0].models.size(), 1u);
  EXPECT_EQ(classes[0].models[0].teams[0].cars, std::vector<std::string>{"a.car"});
  EXPECT_EQ(o.log.text(), "key = a.car\nvalue = C:\\Games\\GTR\\GameData\\Teams\\GT\\M\\T\\a.car\n");

  EXPECT_EQ(scanTracks(install, o.d), std::vector<std::string>{"Layout"});
  const std::string walk = "streng = M\nstreng = T\ns = C:\\Games\\GTR\\GameData\\Teams\\GT\\M\\T\\\n";
  EXPECT_EQ(o.console(), walk + walk + "streng = Loc\n");
}
#endif

}  // namespace
}  // namespace quorvane
