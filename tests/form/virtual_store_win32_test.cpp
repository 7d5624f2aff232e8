// Copies Windows keeps of the game's files for an older program (its VirtualStore): the ones
// of files Quorvane reads or writes are named to the user, each with the file it stands for.
#include <gtest/gtest.h>

#include <filesystem>

#include "form/virtual_store_warning.h"
#include "platform/virtual_store.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;

TEST(VirtualStore, CopiesOfTheFilesQuorvaneChangesAreNamed) {
  TempDir local, games;
  ScopedEnv localAppData("LOCALAPPDATA", local.str());
  const std::string install = games.str() + "\\GTR";
  writeBytes(games.path() / "GTR" / "GameData" / "Teams" / "GT" / "M" / "T" / "a.car", "classes=GT");
  EXPECT_EQ(form::virtualStoreWarning(install), std::nullopt);

  // The store mirrors the path without its drive.
  const std::string store = local.str() + "\\VirtualStore" + install.substr(2) + "\\GameData";
  const fs::path mirror = local.path() / "VirtualStore" / fs::path(install).relative_path() / "GameData";
  writeBytes(mirror / "Teams" / "GT" / "M" / "T" / "a.car", "classes=ATR, GT");
  writeBytes(mirror / "ATR.GDB", "an older season");
  writeBytes(mirror / "Options.ini", "the game's own");
  writeBytes(mirror / "Locations" / "Spa" / "Spa.trk", "the game's own");
  EXPECT_EQ(platform::virtualStoreCopies(install + "\\GameData").size(), 4u);

  const std::optional<Message> warning = form::virtualStoreWarning(install);
  ASSERT_TRUE(warning);
  EXPECT_EQ(warning->caption, "Copies Of Game Files");
  // In the system's listing order, which the test does not fix.
  const std::string car =
      "\n" + install + "\\GameData\\Teams\\GT\\M\\T\\a.car\n    copy: " + store + "\\Teams\\GT\\M\\T\\a.car";
  const std::string season = "\n" + install + "\\GameData\\ATR.GDB\n    copy: " + store + "\\ATR.GDB";
  const std::string head =
      "Windows keeps copies of these game files for this user, made when an older program wrote to the game's "
      "protected folder:";
  const std::string tail =
      "\n\nAn older game reads such copies in place of the files themselves, so it may not see what Quorvane "
      "changes: Quorvane reads and changes the files in the game's folder. Move the copies out of the "
      "VirtualStore folder to let the game see the files themselves.";
  EXPECT_TRUE(warning->text == head + car + season + tail || warning->text == head + season + car + tail)
      << warning->text;

  // Only the system drive's protected folders are copied: the same folder on another drive
  // has none, though its path below the drive leads to the copies above.
  EXPECT_TRUE(platform::virtualStoreCopies("D:" + install.substr(2) + "\\GameData").empty());
}

}  // namespace
}  // namespace quorvane::testing
