// Off Windows, a chosen installation is a Wine prefix or a game folder; a folder inside a
// prefix is named as the prefix's Windows programs name it, a plain folder by its own path.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/installation_choice.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "support/chosen_installation.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using platform::InstallationChoice;
using platform::PathInPrefix;
using Kind = platform::InstallationChoice::Kind;
using testing::ScopedEnv;
using testing::TempDir;
using testing::writeBytes;

// A prefix as Wine lays it out, drive z: being the whole file system.
void makePrefix(const fs::path& prefix, std::optional<std::string> value) {
  writeBytes(prefix / "system.reg", testing::systemRegText(value, testing::WinePrefix::Arch::win64));
  fs::create_directories(prefix / "drive_c");
  fs::create_directories(prefix / "dosdevices");
  fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  fs::create_directory_symlink("/", prefix / "dosdevices" / "z:");
}

TEST(PathInPrefix, AFolderIsNamedThroughTheDeepestDriveOfThePrefixAroundIt) {
  TempDir tmp;
  const fs::path p = tmp.path() / "pfx";
  makePrefix(p, std::nullopt);
  fs::create_directories(p / "drive_c/Games/GTR");
  fs::create_directories(p / "drive_c/Other");
  fs::create_directories(p / "not a drive");
  fs::create_directories(tmp.path() / "plain/GTR");
  fs::create_directory_symlink("../drive_c/Games", p / "dosdevices" / "e:");
  fs::create_directory_symlink(tmp.path() / "plain", p / "dosdevices" / "d:");
  fs::create_directory_symlink(p / "drive_c/Other", tmp.path() / "link");
  const std::string prefix = p.string();
  const struct {
    fs::path folder;
    std::optional<PathInPrefix> named;
  } cases[] = {
      {p / "drive_c/Other", PathInPrefix{prefix, "C:\\Other"}},
      {p / "drive_c", PathInPrefix{prefix, "C:"}},
      {p / "drive_c/Games/GTR", PathInPrefix{prefix, "E:\\GTR"}},  // e: is deeper than c:
      {tmp.path() / "link", PathInPrefix{prefix, "C:\\Other"}},    // where the link leads
      {p / "not a drive", std::nullopt},                           // only z: reaches it
      {tmp.path() / "plain/GTR", std::nullopt},                    // a drive leads there, but it is in no prefix
      {tmp.path() / "missing", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::pathInPrefix(c.folder.string()), c.named) << c.folder;
}

// A home with two prefixes that record the game, and a plain game folder.
class ChosenInstallation : public ::testing::Test {
 protected:
  TempDir home;
  ScopedEnv homeEnv{"HOME", home.str()};
  ScopedEnv noPrefix{"WINEPREFIX", std::nullopt};
  testing::ForgetsChoice reset;
  const fs::path wine = home.path() / ".wine";
  const fs::path proton = home.path() / ".local/share/Steam/steamapps/compatdata/4242/pfx";
  const fs::path plain = home.path() / "mods/GTR";

  void SetUp() override {
    makePrefix(wine, "C:\\Games\\GTR");
    makePrefix(proton, "C:\\GTR2");
    writeBytes(proton / "drive_c/Steam/GTR/GameData/Teams/x", "");
    writeBytes(plain / "GameData/Teams/x", "");
  }
  static std::string choiceFile() { return platform::choiceFile().value(); }
};

TEST_F(ChosenInstallation, EveryPrefixThatRecordsOneIsListedInTheLookupsOrder) {
  const std::vector<platform::FoundInstallation> found = platform::listInstallations();
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].choice, (InstallationChoice{Kind::prefix, wine.string()}));
  EXPECT_EQ(found[0].installDir, "C:\\Games\\GTR");
  EXPECT_EQ(found[0].foundIn, (wine / "system.reg").string());
  EXPECT_EQ(found[1].choice, (InstallationChoice{Kind::prefix, proton.string()}));
  EXPECT_EQ(found[1].installDir, "C:\\GTR2");

  // $WINEPREFIX's prefix comes first, and once.
  const fs::path named = home.path() / "named";
  makePrefix(named, "D:\\GTR");
  {
    ScopedEnv prefix("WINEPREFIX", named.string());
    const auto listed = platform::listInstallations();
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].choice.where, named.string());
  }
  ScopedEnv prefix("WINEPREFIX", wine.string());
  EXPECT_EQ(platform::listInstallations().size(), 2u);
}

TEST_F(ChosenInstallation, TheLookupFollowsTheChoiceAndTheFolderItIs) {
  EXPECT_EQ(platform::searchInstallation().foundIn, (wine / "system.reg").string()) << "nothing chosen";

  ASSERT_TRUE(platform::chooseInstallation({Kind::prefix, proton.string()}));
  platform::InstallationSearch search = platform::searchInstallation();
  EXPECT_EQ(search.installDir, "C:\\GTR2");
  EXPECT_EQ(search.foundIn, (proton / "system.reg").string());
  EXPECT_EQ(search.searched, (std::vector<std::string>{choiceFile(), (proton / "system.reg").string()}));
  EXPECT_EQ(platform::winePrefix(), proton.string());

  // A folder inside a prefix: its Windows path, its drives through that prefix.
  ASSERT_TRUE(platform::chooseInstallation({Kind::folder, (proton / "drive_c/Steam/GTR").string()}));
  search = platform::searchInstallation();
  EXPECT_EQ(search.installDir, "C:\\Steam\\GTR");
  EXPECT_EQ(search.foundIn, choiceFile());
  EXPECT_EQ(platform::winePrefix(), proton.string());
  EXPECT_EQ(platform::resolvePath("C:\\Steam\\GTR\\gamedata\\teams\\x"),
            (proton / "dosdevices/c:/Steam/GTR/GameData/Teams/x").string());

  // A plain folder: its own path, which the core's texts extend with backslashes.
  ASSERT_TRUE(platform::chooseInstallation({Kind::folder, plain.string()}));
  search = platform::searchInstallation();
  EXPECT_EQ(search.installDir, plain.string());
  EXPECT_EQ(search.foundIn, choiceFile());
  EXPECT_EQ(platform::resolvePath(plain.string() + "\\GameData\\Teams\\x"), (plain / "GameData/Teams/x").string());

  // Chosen in this run, it stands over $WINEPREFIX; remembered from an earlier one, it does not.
  ScopedEnv prefix("WINEPREFIX", wine.string());
  EXPECT_EQ(platform::searchInstallation().installDir, plain.string());
  ASSERT_TRUE(platform::forgetInstallationChoice());
  writeBytes(testing::utf8Path(choiceFile()), "folder\n" + plain.string() + "\n");
  EXPECT_EQ(platform::searchInstallation().installDir, "C:\\Games\\GTR");
  ScopedEnv noPrefixAgain("WINEPREFIX", std::nullopt);
  EXPECT_EQ(platform::searchInstallation().installDir, plain.string());
}

TEST_F(ChosenInstallation, AChoiceMadeWithinAnActionIsWhatTheRestOfItFinds) {
  platform::LookupScope scope;
  EXPECT_EQ(platform::readInstallDir(), "C:\\Games\\GTR");
  ASSERT_TRUE(platform::chooseInstallation({Kind::prefix, proton.string()}));
  EXPECT_EQ(platform::readInstallDir(), "C:\\GTR2");
  ASSERT_TRUE(platform::forgetInstallationChoice());
  EXPECT_EQ(platform::readInstallDir(), "C:\\Games\\GTR");
}

TEST_F(ChosenInstallation, AChosenPrefixThatNoLongerRecordsOneFindsNone) {
  ASSERT_TRUE(platform::chooseInstallation({Kind::prefix, proton.string()}));
  fs::remove(proton / "system.reg");
  const platform::InstallationSearch search = platform::searchInstallation();
  EXPECT_EQ(search.installDir, std::nullopt) << "no other prefix is taken in its place";
  EXPECT_EQ(search.searched, (std::vector<std::string>{choiceFile(), (proton / "system.reg").string()}));
}

}  // namespace
}  // namespace quorvane
