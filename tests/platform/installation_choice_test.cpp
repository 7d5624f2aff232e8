// The chosen installation: one small file in the configuration folder, followed by the
// lookup from the moment it is chosen until it is forgotten.
#include "platform/installation_choice.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/chosen_installation.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using platform::InstallationChoice;
using Kind = platform::InstallationChoice::Kind;
using testing::ScopedEnv;
using testing::TempDir;

#ifdef _WIN32
// The tests point this variable at a temporary folder and expect the choice below it, in
// kConfigName/installation.
constexpr const char* kConfigVariable = "APPDATA";
constexpr const char* kFolder = "Z:\\home\\deck\\Games\\GTR";
// The space in it means that reading a remembered choice has to take the rest of the line, not one
// word.
constexpr const char* kOtherFolder = "D:\\GTR mods";
constexpr const char* kConfigName = "Quorvane";
#else
constexpr const char* kConfigVariable = "XDG_CONFIG_HOME";
// An absolute path: off Windows a relative folder is read as no choice.
constexpr const char* kFolder = "/home/deck/Games/GTR";
constexpr const char* kOtherFolder = "/mnt/games/GTR mods";
constexpr const char* kConfigName = "quorvane";
#endif

// A choice is two lines, the kind and then the place. The last line end may be missing and \r\n is
// taken as well, but the kind has to match exactly, so "Folder" is none, as is a second line that
// is empty or absent.
TEST(InstallationChoice, TheRememberedTextAndWhatIsNone) {
  EXPECT_EQ(platform::choiceText({Kind::folder, kFolder}), std::string("folder\n") + kFolder + "\n");
  const struct {
    std::string text;
    std::optional<InstallationChoice> read;
  } cases[] = {
      {std::string("folder\n") + kFolder + "\n", InstallationChoice{Kind::folder, kFolder}},
      {std::string("folder\r\n") + kFolder + "\r\n", InstallationChoice{Kind::folder, kFolder}},  // edited by hand
      {std::string("folder\n") + kFolder, InstallationChoice{Kind::folder, kFolder}},
#ifdef _WIN32
      {"registry view\n64-bit\n", InstallationChoice{Kind::registryView, "64-bit"}},
      {"registry view\n16-bit\n", std::nullopt},
      {"prefix\n/home/u/.wine\n", std::nullopt},  // no Wine prefix on Windows
#else
      {"prefix\n/home/u/.wine\n", InstallationChoice{Kind::prefix, "/home/u/.wine"}},
      {"registry view\n64-bit\n", std::nullopt},  // no registry off Windows
      {"folder\nGames/GTR\n", std::nullopt},      // relative to wherever Quorvane starts
#endif
      {"folder\n\n", std::nullopt},
      {"folder", std::nullopt},
      {"", std::nullopt},
      {std::string("Folder\n") + kFolder + "\n", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::parseChoice(c.text), c.read) << c.text;
}

TEST(InstallationChoice, ChosenIsInUseAndRememberedUntilForgotten) {
  TempDir config;
  ScopedEnv configHome(kConfigVariable, config.str());
#ifndef _WIN32
  // A choice that is merely remembered gives way to $WINEPREFIX, so a value inherited from the
  // shell could change what the file written below leads to.
  ScopedEnv noPrefix("WINEPREFIX", std::nullopt);
#endif
  // Declared after the variable is set, so it is destroyed first, while the variable still names
  // the temporary folder.
  testing::ForgetsChoice reset;
  const fs::path file = config.path() / kConfigName / "installation";

  EXPECT_FALSE(platform::choiceMade());
  EXPECT_EQ(platform::choiceInUse(), std::nullopt);
  EXPECT_FALSE(fs::exists(file.parent_path())) << "looking for a choice makes no folder";
  ASSERT_TRUE(platform::choiceFile());
  EXPECT_EQ(fs::path(testing::utf8Path(platform::choiceFile().value())), file);

  ASSERT_TRUE(platform::chooseInstallation({Kind::folder, kFolder}));
  EXPECT_EQ(platform::choiceInUse(), (InstallationChoice{Kind::folder, kFolder}));
  EXPECT_TRUE(platform::choiceMade());
  EXPECT_EQ(testing::readBytes(file), std::string("folder\n") + kFolder + "\n");
#ifndef _WIN32
  // Choosing makes the folder, open to its owner alone (mode 0700).
  EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms::owner_all);
#endif

  ASSERT_TRUE(platform::forgetInstallationChoice());
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(platform::choiceInUse(), std::nullopt);
  EXPECT_FALSE(platform::choiceMade());
  EXPECT_TRUE(platform::forgetInstallationChoice()) << "forgetting what is not remembered";

  // What another Quorvane remembered (or the last run) is followed, read anew each time.
  testing::writeBytes(file, std::string("folder\n") + kOtherFolder + "\n");
  EXPECT_EQ(platform::choiceInUse(), (InstallationChoice{Kind::folder, kOtherFolder}));
  EXPECT_TRUE(platform::choiceMade());
  // One line that is no known kind reads as none; the valid choice read from the same file just
  // before must not linger.
  testing::writeBytes(file, "damaged");
  EXPECT_EQ(platform::choiceInUse(), std::nullopt);
}

TEST(InstallationChoice, AChoiceThatCannotBeRememberedIsInUseAllTheSame) {
  TempDir config;
  testing::writeBytes(config.path() / "file", "");  // no folder can be made below a file
  ScopedEnv configHome(kConfigVariable, (config.path() / "file").string());
  testing::ForgetsChoice reset;
  // The status tells of the remembering alone: it is false because the file cannot be written, yet
  // the choice holds for this run.
  const Status chosen = platform::chooseInstallation({Kind::folder, kFolder});
  EXPECT_FALSE(chosen);
  EXPECT_EQ(platform::choiceInUse(), (InstallationChoice{Kind::folder, kFolder}));
  EXPECT_TRUE(platform::choiceMade());
}

}  // namespace
}  // namespace quorvane
