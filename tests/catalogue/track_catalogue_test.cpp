#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "catalogue/catalogue_support.h"
#include "catalogue/track_catalogue.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::Outputs;
using testing::ScopedFault;
using testing::TempDir;
using testing::writeBytes;
using Names = std::vector<std::string>;

class TrackCatalogueTest : public ::testing::Test {
 protected:
  fs::path locations() const { return tmp_.path() / "GameData" / "Locations"; }
  void dir(const std::string& relative) { fs::create_directories(locations() / relative); }

  TempDir tmp_;
  const std::string install_ = tmp_.str();
  const std::string locationsText_ = install_ + "\\GameData\\Locations\\";
  Outputs o_;
};

// Names that differ only in letter case cannot stand side by side on Windows, and it lists
// in its own order.
#ifndef _WIN32
TEST_F(TrackCatalogueTest, LayoutsStandInsteadOfTheirLocation) {
  dir("Alpha/B");
  dir("Alpha/A/Sub");                      // below a layout: not looked at
  writeBytes(locations() / "Alpha" / "track.gdb", "");
  dir("Solo/Comments");                    // only comments: the location itself
  dir("Mixed/Comments");
  dir("Mixed/comments");                   // another letter case is a layout
  dir("shared/X");                         // never a track
  dir("Shared");                           // another letter case is a location
  dir("Twin/A");                           // a layout name a second time
  dir("Broken/Z");
  writeBytes(locations() / "loose.txt", "");
  ScopedFault fault("opendir", "/Locations//Broken");

  EXPECT_EQ(scanTracks(install_, o_.d), (Names{"A", "B", "Broken", "comments", "Shared", "Solo", "A"}));
  EXPECT_EQ(o_.console(),
            "streng = Alpha\n"
            "The process failed: IOError: Could not opendir '" + locationsText_ +
            "\\Broken': injected (in listDirectories)\n"
            "streng = Broken\n"
            "streng = Mixed\n"
            "streng = Shared\n"
            "streng = shared\n"
            "streng = Solo\n"
            "streng = Twin\n");
}
#endif

TEST_F(TrackCatalogueTest, EmptyMissingAndUnlistableLocations) {
  EXPECT_EQ(scanTracks(install_, o_.d), std::nullopt);
  EXPECT_EQ(o_.console(), "");

  dir("");
  EXPECT_EQ(scanTracks(install_, o_.d), Names{});
  EXPECT_EQ(o_.console(), "");

  dir("Loc");
  ScopedFault fault("opendir", "/Locations/");
  EXPECT_EQ(scanTracks(install_, o_.d), std::nullopt);
  EXPECT_EQ(o_.console(),
            "The process failed: IOError: Could not opendir '" + locationsText_ +
            "': injected (in listDirectories)\n");
}

}  // namespace
}  // namespace quorvane
