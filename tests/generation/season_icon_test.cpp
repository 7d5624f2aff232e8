/*
 * Checks that installing a season icon copies the picked file to GameData under the season code,
 * and that a refused or failed copy leaves the earlier icon as it was. The fixture builds a small
 * installation in a temporary folder and passes its log and trace to installSeasonIcon through
 * run(). Tests then compare three results: the icon's bytes, the debug log and the console line.
 * The log starts with the source and destination paths, and a failure adds one error text after
 * them.
 */
#include "generation/season_icon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "diagnostics/diagnostics.h"
#include "platform/filesystem.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// The length is given because the text holds a zero byte: without it the string would end after
// "new icon ", 9 bytes instead of 17.
const std::string kIconBytes("new icon \x00\xFF bytes", 17);
const std::string kSuccess = "The second Copy operation succeeded, which was expected.\n";
const std::string kFailure = "Double copy is not allowed, which was not expected.\n";

class SeasonIcon : public ::testing::Test {
 protected:
  SeasonIcon() {
    fs::create_directory(dir.path() / "GameData");
    writeBytes(dir.path() / "pick" / "season.tga", kIconBytes);
  }
  // The hook is global, so it is cleared here even when a failed ASSERT leaves a test early;
  // otherwise it would go on failing steps in later tests.
  ~SeasonIcon() override { platform::setFaultHook(nullptr); }

  Status run(const std::string& iconPath, const std::string& code = "ATR") {
    Status st = installSeasonIcon(iconPath, dir.str(), code, diag);
    trace.flush();
    return st;
  }
  std::string consoleText() const { return out.str(); }
  // The debug texts up to and including the destination.
  std::string opening(const std::string& iconPath) const {
    // The destination is fixed to ATR, so this fits only runs with the default code. No newline
    // follows it, so a successful run's log equals this text exactly.
    return "\n" + iconPath + "\n" + dir.str() + "\\GameData\\ATRIcon.tga";
  }
  // Asserts the one error text after the opening and returns the platform's message.
  void expectOneError(const std::string& iconPath) const {
    const std::string prefix = opening(iconPath) + "\nerrormessage = ";
    // Stops here on a mismatch, as substr below throws when the log is shorter than the prefix.
    // The ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(log.text().substr(0, prefix.size()), prefix);
    const std::string message = log.text().substr(prefix.size());
    EXPECT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), std::string::npos);
    EXPECT_EQ(consoleText(), kFailure);
  }

  // Members are built in this order: source and destination need dir, trace needs out, and diag
  // needs log and trace.
  TempDir dir;
  const std::string source = dir.str() + "\\pick\\season.tga";
  const fs::path destination = dir.path() / "GameData" / "ATRIcon.tga";
  TextDebugLog log;
  std::ostringstream out;
  ConsoleTrace trace{out};
  Diagnostics diag{log, trace};
};

TEST_F(SeasonIcon, DestinationIsGameDataCodeIcon) {
  EXPECT_EQ(iconDestination("C:\\Games\\GTR", "ATR"), "C:\\Games\\GTR\\GameData\\ATRIcon.tga");
  EXPECT_EQ(iconDestination("", "\xC3\x85TR"), "\\GameData\\\xC3\x85TRIcon.tga");
}

TEST_F(SeasonIcon, CopiesByteForByteAndLogsOnlyTheTwoPaths) {
  ASSERT_TRUE(run(source).ok());
  EXPECT_EQ(readBytes(destination), kIconBytes);
  EXPECT_EQ(readBytes(dir.path() / "pick" / "season.tga"), kIconBytes);
  EXPECT_EQ(log.text(), opening(source));
  EXPECT_EQ(consoleText(), kSuccess);
}

TEST_F(SeasonIcon, ReplacesAnEarlierIconWhateverTheSourceIsCalled) {
  // Longer than the new content, so a copy that wrote over it without cutting it off would leave a
  // tail.
  writeBytes(destination, "old icon, longer than the new one................");
  writeBytes(dir.path() / "pick" / "picture.png", "png bytes");
  ASSERT_TRUE(run(dir.str() + "\\pick\\picture.png").ok());
  EXPECT_EQ(readBytes(destination), "png bytes");
}

TEST_F(SeasonIcon, MissingSourceLeavesTheEarlierIcon) {
  writeBytes(destination, "old");
  const std::string missing = dir.str() + "\\pick\\nothing.tga";
  EXPECT_FALSE(run(missing).ok());
  expectOneError(missing);
  EXPECT_EQ(readBytes(destination), "old");
}

TEST_F(SeasonIcon, ReadOnlySourceIsRefusedEvenForRoot) {
  writeBytes(destination, "old");
  // Reading needs no more than 0444, and root passes permission bits anyway, so the refusal has to
  // come from looking at the mode itself.
  fs::permissions(dir.path() / "pick" / "season.tga", fs::perms(0444));
  EXPECT_FALSE(run(source).ok());
  expectOneError(source);
  EXPECT_EQ(readBytes(destination), "old");
}

TEST_F(SeasonIcon, ReadOnlyDestinationIsNotReplaced) {
  writeBytes(destination, "old");
  // On POSIX a rename over this file depends on the folder's permissions, not the file's, so the
  // file's own mode must be checked.
  fs::permissions(destination, fs::perms(0444));
  EXPECT_FALSE(run(source).ok());
  expectOneError(source);
  EXPECT_EQ(readBytes(destination), "old");
}

TEST_F(SeasonIcon, MissingGameDataIsOneError) {
  // Works because fs::remove takes an empty folder and the fixture puts nothing in GameData.
  fs::remove(dir.path() / "GameData");
  EXPECT_FALSE(run(source).ok());
  expectOneError(source);
  EXPECT_FALSE(fs::exists(dir.path() / "GameData"));
}

TEST_F(SeasonIcon, FailedCopyIsReportedWithTheSystemsReasonAndKeepsTheEarlierIcon) {
  writeBytes(destination, "earlier icon");
  platform::setFaultHook([](std::string_view step, std::string_view, std::string* reason) {
    // Returning true makes the step fail with the given reason; other steps run as usual.
    if (step != "write") return false;
    *reason = "No space left on device";
    return true;
  });
  const Status st = run(source);
  ASSERT_FALSE(st.ok());
  EXPECT_EQ(st.failure().reason, "No space left on device");
  expectOneError(source);
  EXPECT_EQ(log.text(), opening(source) + "\nerrormessage = " + st.failure().message());
  EXPECT_EQ(readBytes(destination), "earlier icon");
}

#ifndef _WIN32  // links need a privilege on Windows
// Deleting a link in the destination's place removes the link only: so does installing.
TEST_F(SeasonIcon, ALinkInTheDestinationsPlaceIsReplacedNotWrittenThrough) {
  writeBytes(dir.path() / "notes.txt", "the user's own file");
  // The target is relative to GameData, so it leads to notes.txt in the folder above.
  fs::create_symlink("../notes.txt", destination);
  ASSERT_TRUE(run(source).ok());
  EXPECT_FALSE(fs::is_symlink(destination));
  EXPECT_EQ(readBytes(destination), kIconBytes);
  EXPECT_EQ(readBytes(dir.path() / "notes.txt"), "the user's own file");
}
#endif

// Picking the installed icon itself must not delete the only copy.
TEST_F(SeasonIcon, SourceThatIsTheDestinationStaysAndCounts) {
  writeBytes(destination, "installed");
  // The second path differs only in letter case and must still be recognised as the installed
  // icon.
  std::vector<std::string> paths{dir.str() + "\\GameData\\ATRIcon.tga", dir.str() + "\\gamedata\\atricon.TGA"};
#ifndef _WIN32  // links need a privilege on Windows
  fs::create_symlink(destination, dir.path() / "pick" / "link.tga");
  paths.push_back(dir.str() + "\\pick\\link.tga");
#endif
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // Log and console are emptied for each path, as the comparisons below are exact and would
    // otherwise see the previous round's text.
    log.set("");
    out.str("");
    EXPECT_TRUE(run(path).ok());
    EXPECT_EQ(log.text(), opening(path));
    EXPECT_EQ(consoleText(), kSuccess);
    EXPECT_EQ(readBytes(destination), "installed");
  }
}

}  // namespace
}  // namespace quorvane
