#include "season/undo_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_removal.h"
#include "platform/filesystem.h"
#include "support/outputs.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::Outputs;
using testing::readBytes;
using testing::ScopedEnv;
using testing::TempDir;
using testing::writeBytes;

#ifdef _WIN32
constexpr const char* kStateVariable = "LOCALAPPDATA";
#else
constexpr const char* kStateVariable = "XDG_STATE_HOME";
#endif

class Journal : public ::testing::Test {
 protected:
  std::string file(const std::string& name) const { return games_.str() + platform::separator + name; }
  std::string read(const std::string& name) const { return readBytes(testing::utf8Path(file(name))); }
  bool exists(const std::string& name) const { return fs::exists(testing::utf8Path(file(name))); }
  std::size_t entryFiles() const {
    return platform::listFilesWithExtension(journal_.folder(), ".qvj").value().size();
  }
  UndoJournal openJournal(JournalLimits limits = {}) { return UndoJournal::inStateFolder(limits).value(); }

  // A run over three files: one changed, one created, one deleted.
  std::vector<FileChange> run() {
    writeBytes(testing::utf8Path(file("a.car")), "classes=\"GT\"\n");
    writeBytes(testing::utf8Path(file("old.tga")), "old icon");
    return {{file("a.car"), "classes=\"GT\"\n", "classes=\"ATR, GT\"\r\n"},
            {file("new.GDB"), std::nullopt, "season\r\n"},
            {file("old.tga"), "old icon", std::nullopt},
            {file("same.car"), "x", "x"}};
  }
  void apply(const FileChange& f) {
    ASSERT_TRUE(f.after ? platform::replaceFile(f.path, *f.after).ok() : platform::removeFile(f.path).ok());
  }

  TempDir state_, games_;
  ScopedEnv env_{kStateVariable, state_.str()};
  UndoJournal journal_ = openJournal();
  Outputs o_;
};

TEST_F(Journal, UndoPutsBackARunThatWasKilledHalfWay) {
  const std::vector<FileChange> changes = run();
  ASSERT_TRUE(journal_.record("Generate", "ATR", games_.str(), changes).ok());
  apply(changes[0]);  // killed after the first file

  Result<UndoReport> undone = journal_.undoLast(o_.d);
  ASSERT_TRUE(undone.ok());
  EXPECT_EQ(read("a.car"), "classes=\"GT\"\n");
  EXPECT_FALSE(exists("new.GDB"));
  EXPECT_EQ(read("old.tga"), "old icon");
  EXPECT_EQ(undone.value().restored, std::vector<std::string>{file("a.car")});
  EXPECT_EQ(entryFiles(), 0u);
}

TEST_F(Journal, UndoPutsBackEveryFileAndSaysSo) {
  const std::vector<FileChange> changes = run();
  ASSERT_TRUE(journal_.record("Generate", "ATR", games_.str(), changes).ok());
  for (const FileChange& f : changes) apply(f);
  ASSERT_EQ(journal_.last()->files, 3u) << "a file that does not change needs no entry";

  Outputs o;
  ASSERT_TRUE(journal_.undoLast(o.d).ok());
  EXPECT_EQ(read("a.car"), "classes=\"GT\"\n");
  EXPECT_FALSE(exists("new.GDB"));
  EXPECT_EQ(read("old.tga"), "old icon");
  EXPECT_EQ(o.log.text(), "\nundo = Generate ATR\nrestored = " + file("old.tga") + "\ndeleted = " + file("new.GDB") +
                              "\nrestored = " + file("a.car"));
  EXPECT_EQ(o.console(), "undo = Generate ATR\nrestored = " + file("old.tga") + "\ndeleted = " + file("new.GDB") +
                             "\nrestored = " + file("a.car") + "\n");
}

TEST_F(Journal, AFileChangedSinceIsLeftAloneAndNamed) {
  const std::vector<FileChange> changes = run();
  ASSERT_TRUE(journal_.record("Generate", "ATR", games_.str(), changes).ok());
  for (const FileChange& f : changes) apply(f);
  writeBytes(testing::utf8Path(file("new.GDB")), "edited by hand\r\n");
  writeBytes(testing::utf8Path(file("old.tga")), "another icon");

  Result<UndoReport> undone = journal_.undoLast(o_.d);
  ASSERT_TRUE(undone.ok());
  EXPECT_EQ(undone.value().changedSince, (std::vector<std::string>{file("old.tga"), file("new.GDB")}));
  EXPECT_EQ(read("new.GDB"), "edited by hand\r\n");
  EXPECT_EQ(read("old.tga"), "another icon");
  EXPECT_EQ(read("a.car"), "classes=\"GT\"\n");
}

TEST_F(Journal, KeepsTheNewestRunsWithinItsBounds) {
  for (const auto& [limits, kept] : {std::pair{JournalLimits{2, 1ull << 20}, 2u}, std::pair{JournalLimits{20, 1}, 1u}}) {
    TempDir state;
    ScopedEnv env(kStateVariable, state.str());
    UndoJournal j = openJournal(limits);
    journal_ = j;
    for (const char* label : {"ONE", "TWO", "THREE"}) ASSERT_TRUE(j.record("Generate", label, games_.str(), run()).ok());
    EXPECT_EQ(entryFiles(), kept);
    EXPECT_EQ(j.last()->label, "THREE");
  }
}

TEST_F(Journal, ADamagedEntryUndoesNothing) {
  const std::vector<FileChange> changes = run();
  ASSERT_TRUE(journal_.record("Generate", "ATR", games_.str(), changes).ok());
  for (const FileChange& f : changes) apply(f);
  const std::string entry = journal_.folder() + platform::separator +
                            platform::listFilesWithExtension(journal_.folder(), ".qvj").value().at(0);
  std::string bytes = readBytes(testing::utf8Path(entry));
  bytes.resize(bytes.size() - 10);
  writeBytes(testing::utf8Path(entry), bytes);

  Result<UndoReport> undone = journal_.undoLast(o_.d);
  ASSERT_FALSE(undone.ok());
  EXPECT_EQ(undone.failure().reason, "the journal entry is damaged");
  EXPECT_EQ(read("a.car"), "classes=\"ATR, GT\"\r\n");
  EXPECT_FALSE(journal_.last().has_value());
  EXPECT_EQ(entryFiles(), 1u) << "the entry stays, for the user to look at";
}

TEST_F(Journal, UndoWaitsForNoOtherCommand) {
  const std::vector<FileChange> changes = run();
  ASSERT_TRUE(journal_.record("Generate", "ATR", games_.str(), changes).ok());
  for (const FileChange& f : changes) apply(f);
  {
    Result<platform::InstallationLock> held = platform::InstallationLock::acquire(games_.str());
    ASSERT_TRUE(held.ok());
    Result<UndoReport> refused = journal_.undoLast(o_.d);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure().kind, "Busy");
    EXPECT_EQ(read("a.car"), "classes=\"ATR, GT\"\r\n");
  }
  EXPECT_TRUE(journal_.undoLast(o_.d).ok());
  EXPECT_EQ(read("a.car"), "classes=\"GT\"\n");
}

TEST_F(Journal, NothingToUndo) {
  Outputs o;
  EXPECT_FALSE(journal_.undoLast(o.d).ok());
  EXPECT_EQ(o.log.text(), "\nundo = nothing to undo");
}

#ifndef _WIN32
TEST(StateFolder, IsPrivateAndFollowsXdgStateHome) {
  TempDir home;
  {
    ScopedEnv env("XDG_STATE_HOME", home.str() + "/xdg");
    ASSERT_EQ(platform::stateFolder().value(), home.str() + "/xdg/quorvane");
    struct stat st;
    ASSERT_EQ(::stat((home.str() + "/xdg/quorvane").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  ScopedEnv relative("XDG_STATE_HOME", "relative/state");  // not absolute: ignored, as the convention says
  ScopedEnv homeEnv("HOME", home.str());
  ::mkdir((home.str() + "/.local").c_str(), 0755);
  ::mkdir((home.str() + "/.local/state").c_str(), 0755);
  ::mkdir((home.str() + "/.local/state/quorvane").c_str(), 0755);
  ASSERT_EQ(platform::stateFolder().value(), home.str() + "/.local/state/quorvane");
  struct stat st;
  ASSERT_EQ(::stat((home.str() + "/.local/state/quorvane").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u) << "a folder others could read is closed";
}
#endif

}  // namespace
}  // namespace quorvane
