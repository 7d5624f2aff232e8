// A run makes its car files and season file durable together; when one of them cannot be
// made, what came before it is made and nothing after it, as file by file.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "generation/generate_command.h"
#include "platform/filesystem.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

constexpr std::string_view kOld = "Classes=\"GT\"\r\n";
// A tagged file has the season code first in its list and the key in lower case.
constexpr std::string_view kNew = "classes=\"ATR, GT\"\r\n";

// `step` fails for the temporary of the file named `name`, wherever it is.
std::string g_failStep, g_failTemporary;
bool failFor(std::string_view step, std::string_view native, std::string* reason) {
  // The native path is compared by its ending, so the folder does not matter. An empty
  // g_failTemporary would match any path.
  if (step != g_failStep || !native.ends_with(g_failTemporary)) return false;
  *reason = "injected";
  return true;
}

class StagedGenerate : public ::testing::Test {
 protected:
  StagedGenerate() {
    for (const char* car : {"a.car", "b.car", "c.car"}) {
      writeBytes(team() / car, kOld);
      // The order here is the order of the run: carFiles[1] is b.car. These are Windows-style
      // texts for the files that team() reaches natively.
      input.carFiles.push_back(dir.str() + "\\GameData\\Teams\\GT\\M\\T\\" + car);
    }
    writeBytes(dir.path() / "icon.tga", "icon");
    input.installDir = dir.str();
    input.seasonCode = "ATR";
    input.tracks = {"Harbourline", "Northfield"};
    input.seasonName = "Autumn Trophy";
    input.iconPath = dir.str() + "\\icon.tga";
  }
  ~StagedGenerate() override { platform::setFaultHook(nullptr); }

  // Sets the step and the temporary's name before installing the hook that reads them. The hook
  // stays in place after the return, so a later run that should succeed must clear it first.
  Result<GenerateReport> runFailing(const char* step, const char* file) {
    g_failStep = step;
    g_failTemporary = platform::temporaryNameFor(file);
    platform::setFaultHook(&failFor);
    return generateSeason(input, diag);
  }
  fs::path team() const { return dir.path() / "GameData" / "Teams" / "GT" / "M" / "T"; }
  fs::path season() const { return dir.path() / "GameData" / "ATR.GDB"; }
  std::size_t temporaries() const {
    std::size_t n = 0;
    // Searches the whole installation, so a temporary left beside the car files or in GameData is
    // counted.
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
      n += e.path().filename().string().starts_with(".qv-");
    return n;
  }

  TempDir dir;
  GenerateInput input;
  TextDebugLog log;
  std::ostringstream out;
  ConsoleTrace trace{out};
  Diagnostics diag{log, trace};
};

TEST_F(StagedGenerate, ARenameThatFailsKeepsTheFilesBeforeItAndNothingAfter) {
  auto r = runFailing("rename", "b.car");
  ASSERT_FALSE(r.ok());
  // The failure names the car file as the caller gave it, not the temporary whose rename failed.
  EXPECT_EQ(r.failure().path, input.carFiles[1]);
  EXPECT_EQ(r.failure().reason, "injected");
  EXPECT_EQ(readBytes(team() / "a.car"), kNew);
  EXPECT_EQ(readBytes(team() / "b.car"), kOld);
  EXPECT_EQ(readBytes(team() / "c.car"), kOld);
  EXPECT_FALSE(fs::exists(season()));
  // The icon is not installed either once a car file has failed.
  EXPECT_FALSE(fs::exists(dir.path() / "GameData" / "ATRIcon.tga"));
  EXPECT_EQ(temporaries(), 0u);
}

TEST_F(StagedGenerate, ASeasonFileThatCannotBeWrittenStillLeavesTheCarFilesTagged) {
  // The season file comes after the car files, so a failed write of its temporary must not take
  // back their tags.
  auto r = runFailing("write", "ATR.GDB");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.failure().path, dir.str() + "\\GameData\\ATR.GDB");
  for (const char* car : {"a.car", "b.car", "c.car"}) EXPECT_EQ(readBytes(team() / car), kNew) << car;
  EXPECT_FALSE(fs::exists(season()));
  EXPECT_EQ(temporaries(), 0u);

  // The next run writes everything and leaves nothing behind.
  platform::setFaultHook(nullptr);
  ASSERT_TRUE(generateSeason(input, diag).ok());
  // The file was already tagged by the failed run, so this also shows that the code is not added
  // twice: the list stays "ATR, GT" and does not become "ATR, ATR, GT".
  EXPECT_EQ(readBytes(team() / "a.car"), kNew);
  EXPECT_TRUE(fs::exists(season()));
  EXPECT_EQ(temporaries(), 0u);
}

}  // namespace
}  // namespace quorvane
