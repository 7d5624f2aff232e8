// Replacements that must keep the file what it was: every hard-linked name sees the new
// bytes, a failure or a killed run leaves it old or new, and what a killed run left is put
// right by the next. And the icon's case, where the name gets a new file instead.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/filesystem.h"
#include "platform/replace_in_place.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;
using quorvane::testing::readBytes;
using quorvane::testing::TempDir;
using quorvane::testing::writeBytes;

std::vector<std::string> names(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir)) found.push_back(e.path().filename().string());
  std::sort(found.begin(), found.end());
  return found;
}

// Fails the first time `g_failStep` is reached, as a passing fault (a full disk) would.
std::string g_failStep;
bool failStepOnce(std::string_view step, std::string_view, std::string* reason) {
  if (step != g_failStep) return false;
  g_failStep.clear();
  *reason = "injected fault";
  return true;
}

// Mod managers deploy car files as hard links: a second name in another team's folder.
class HardLinked : public ::testing::Test {
 protected:
  HardLinked() {
    writeBytes(first, "old bytes, longer than the new\r\n");
    fs::create_directories(second.parent_path());
    fs::create_hard_link(first, second);
  }
  ~HardLinked() override { setFaultHook(nullptr); }
  std::string text(const fs::path& p) const { return tmp.str() + "\\" + fs::relative(p, tmp.path()).string(); }

  TempDir tmp;
  fs::path first = tmp.path() / "A" / "a.car";
  fs::path second = tmp.path() / "B" / "b.car";
};

TEST_F(HardLinked, EveryNameSeesTheNewBytes) {
  for (const std::string& bytes : {std::string("new\r\n"), std::string(100, 'x') + "\r\n", std::string()}) {
    ASSERT_TRUE(replaceFile(text(first), bytes).ok());
    EXPECT_EQ(readBytes(first), bytes);
    EXPECT_EQ(readBytes(second), bytes);
#ifndef _WIN32  // the C runtime there counts every file's links as one
    EXPECT_EQ(fs::hard_link_count(first), 2u);
#endif
    EXPECT_EQ(names(first.parent_path()), std::vector<std::string>{"a.car"});  // no backup, no temporary
  }
}

TEST_F(HardLinked, AFailureAtAnyStepLeavesTheOldBytesUnderEveryName) {
  for (const char* step : {"create", "write", "fsync", "rename", "rewrite", "truncate"}) {
    g_failStep = step;
    setFaultHook(failStepOnce);
    auto r = replaceFile(text(first), "new\r\n");
    setFaultHook(nullptr);
    ASSERT_FALSE(r.ok()) << step;
    EXPECT_EQ(r.failure().path, text(first)) << step;
    EXPECT_EQ(r.failure().reason, "injected fault") << step;
    EXPECT_EQ(readBytes(first), "old bytes, longer than the new\r\n") << step;
    EXPECT_EQ(readBytes(second), "old bytes, longer than the new\r\n") << step;
    EXPECT_EQ(names(first.parent_path()), std::vector<std::string>{"a.car"}) << step;
  }
}

// A run killed while it rewrote a file in place left the file half rewritten and its
// backup; another one left temporaries. The next run puts the file back, removes the
// rest and touches nothing that is not its own.
TEST_F(HardLinked, TheNextRunPutsBackWhatAKilledRunLeft) {
  const fs::path dir = first.parent_path();
  writeBytes(dir / backupNameFor("a.car"), "old bytes, longer than the new\r\n");
  writeBytes(first, "new\r\nes, longer than the new\r\n");  // new bytes over old, not yet cut
  writeBytes(dir / temporaryNameFor("gone.car"), "half");
  writeBytes(dir / backupNameFor("gone.car"), "whole, but its file has gone");
  for (const char* keep : {".qv-mine.tmp", "x.tmp", ".qv-0123456789abcdef.txt", ".qv-0123456789abcdeX.tmp", "c.car"})
    writeBytes(dir / keep, "k");

  ASSERT_TRUE(recoverInterruptedReplacements(text(dir)).ok());
  EXPECT_EQ(readBytes(first), "old bytes, longer than the new\r\n");
  EXPECT_EQ(readBytes(second), "old bytes, longer than the new\r\n");
  EXPECT_EQ(names(dir), (std::vector<std::string>{".qv-0123456789abcdeX.tmp", ".qv-0123456789abcdef.txt",
                                                  ".qv-mine.tmp", "a.car", "c.car", "x.tmp"}));
  ASSERT_TRUE(recoverInterruptedReplacements(text(dir)).ok());  // nothing left to do
  EXPECT_EQ(readBytes(first), "old bytes, longer than the new\r\n");
}

#ifndef _WIN32  // symbolic links need a privilege on Windows
// A car file that is a symbolic link to a hard-linked file: written through the link, and
// the backup kept beside the link, in the folder the next run clears.
TEST_F(HardLinked, ThroughASymbolicLinkTheBackupStaysBesideTheLink) {
  const fs::path link = tmp.path() / "C" / "c.car";
  fs::create_directories(link.parent_path());
  fs::create_symlink(first, link);
  ASSERT_TRUE(replaceFile(text(link), "new\r\n").ok());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(readBytes(second), "new\r\n");

  writeBytes(link.parent_path() / backupNameFor("c.car"), "restored\r\n");
  ASSERT_TRUE(recoverInterruptedReplacements(text(link.parent_path())).ok());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(readBytes(second), "restored\r\n");
  EXPECT_EQ(names(link.parent_path()), std::vector<std::string>{"c.car"});
  EXPECT_EQ(names(first.parent_path()), std::vector<std::string>{"a.car"});
}
#endif

TEST(InstallationLock, OneHolderAtATime) {
  TempDir tmp;
  fs::create_directory(tmp.path() / "GameData");
  const std::string gameData = tmp.str() + "\\GameData";
  {
    auto first = InstallationLock::acquire(gameData);
    ASSERT_TRUE(first.ok()) << first.failure().message();
    auto second = InstallationLock::acquire(tmp.str() + "\\gamedata\\");
    ASSERT_FALSE(second.ok());
    EXPECT_EQ(second.failure().kind, FailureKind::busy);
    EXPECT_EQ(second.failure().message(), "Could not lock '" + tmp.str() +
                                              "\\gamedata\\.quorvane.lock': another generate is running for "
                                              "this installation");
  }
  EXPECT_TRUE(InstallationLock::acquire(gameData).ok());  // released with its holder
  EXPECT_FALSE(InstallationLock::acquire(tmp.str() + "\\Missing").ok());
}

#ifndef _WIN32  // symbolic links need a privilege on Windows
TEST(IconReplacement, ALinkInItsPlaceIsReplacedNeverItsTarget) {
  TempDir tmp;
  writeBytes(tmp.path() / "user" / "notes.txt", "the user's own file");
  writeBytes(tmp.path() / "GameData" / "NGTIcon.tga", "another season's icon");
  fs::create_symlink("../user/notes.txt", tmp.path() / "GameData" / "ATRIcon.tga");
  fs::create_symlink("NGTIcon.tga", tmp.path() / "GameData" / "BTRIcon.tga");
  fs::create_symlink("nowhere.tga", tmp.path() / "GameData" / "CTRIcon.tga");
  for (const char* icon : {"ATRIcon.tga", "BTRIcon.tga", "CTRIcon.tga"}) {
    ASSERT_TRUE(replaceFile(tmp.str() + "\\GameData\\" + icon, "TGA", Replacement::NewFile).ok()) << icon;
    EXPECT_FALSE(fs::is_symlink(tmp.path() / "GameData" / icon)) << icon;
    EXPECT_EQ(readBytes(tmp.path() / "GameData" / icon), "TGA") << icon;
  }
  EXPECT_EQ(readBytes(tmp.path() / "user" / "notes.txt"), "the user's own file");
  EXPECT_EQ(readBytes(tmp.path() / "GameData" / "NGTIcon.tga"), "another season's icon");
}
#endif

// The icon's other names keep the old icon, as deleting and copying would leave them.
TEST(IconReplacement, AHardLinkedIconGetsANewFile) {
  TempDir tmp;
  writeBytes(tmp.path() / "GameData" / "NGTIcon.tga", "another season's icon");
  fs::create_hard_link(tmp.path() / "GameData" / "NGTIcon.tga", tmp.path() / "GameData" / "ATRIcon.tga");
  ASSERT_TRUE(replaceFile(tmp.str() + "\\GameData\\ATRIcon.tga", "TGA", Replacement::NewFile).ok());
  EXPECT_EQ(readBytes(tmp.path() / "GameData" / "ATRIcon.tga"), "TGA");
  EXPECT_EQ(readBytes(tmp.path() / "GameData" / "NGTIcon.tga"), "another season's icon");
}

}  // namespace
}  // namespace quorvane::platform
