/*
 * Tests the undo journal against real files in temporary folders: a run's changes are recorded
 * first, then applied in full or in part, and then undone. Undo is driven either in one step by
 * undoLast, or by planUndo followed by undo, which lets a test alter files between the two. The
 * checks cover the bytes on disk, the report or failure kind, the log and console texts, and the
 * entry files left in the journal's folder. The fixture points the state folder's environment
 * variable at a temporary folder, so the tests share no journal. The tests that need fork, stat or
 * POSIX modes are built only off Windows.
 */
#include "season/undo_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_removal.h"
#include "platform/filesystem.h"
#include "support/outputs.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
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
  // Reports and logs are compared with this exact string, so it must be joined with the same
  // separator that went into the recorded path.
  std::string file(const std::string& name) const { return games_.str() + platform::separator + name; }
  std::string read(const std::string& name) const { return readBytes(testing::utf8Path(file(name))); }
  bool exists(const std::string& name) const { return fs::exists(testing::utf8Path(file(name))); }
  // Counts by extension alone, without reading the entries, so a damaged entry counts like a good
  // one.
  std::size_t entryFiles() const { return platform::listFilesWithExtension(journal_.folder(), ".qvj").value().size(); }
  UndoJournal openJournal(JournalLimits limits = {}) { return UndoJournal::inStateFolder(limits).value(); }

  // A run over three files: one changed, one created, one deleted.
  std::vector<FileChange> run() {
    // Puts only the two files with earlier contents on disk. In each change the first optional
    // holds the bytes before and the second the bytes after: nullopt before means the run creates
    // the file, nullopt after means it deletes it. same.car has "x" on both sides, to show that it
    // gets no entry.
    writeBytes(testing::utf8Path(file("a.car")), "classes=\"GT\"\n");
    writeBytes(testing::utf8Path(file("old.tga")), "old icon");
    return {{file("a.car"), "classes=\"GT\"\n", "classes=\"ATR, GT\"\r\n"},
            {file("new.GDB"), std::nullopt, "season\r\n"},
            {file("old.tga"), "old icon", std::nullopt},
            {file("same.car"), "x", "x"}};
  }
  // A failed ASSERT here leaves only this helper, not the calling test, so later checks in the
  // test still run.
  void apply(const FileChange& f) {
    ASSERT_TRUE(f.after ? platform::replaceFile(f.path, *f.after).ok() : platform::removeFile(f.path).ok());
  }

  // Declaration order matters, because members are built from top to bottom: state_ must exist
  // before env_ can name it, and env_ must be set before openJournal() looks the state folder up.
  TempDir state_, games_;
  ScopedEnv env_{kStateVariable, state_.str()};
  UndoJournal journal_ = openJournal();
  Outputs o_;
};

TEST_F(Journal, UndoPutsBackARunThatWasKilledHalfWay) {
  const std::vector<FileChange> changes = run();
  ASSERT_TRUE(journal_.record("Generate", "ATR", games_.str(), changes).ok());
  // Only a.car has its new bytes now. new.GDB was never made and old.tga still holds "old icon",
  // so both already match their state before the run, and the report lists a.car alone.
  apply(changes[0]);  // killed after the first file

  Result<UndoReport> undone = journal_.undoLast(games_.str(), o_.d);
  ASSERT_TRUE(undone.ok());
  EXPECT_EQ(read("a.car"), "classes=\"GT\"\n");
  EXPECT_FALSE(exists("new.GDB"));
  EXPECT_EQ(read("old.tga"), "old icon");
  EXPECT_EQ(undone.value().restored, std::vector<std::string>{file("a.car")});
  // A completed undo uses its entry up.
  EXPECT_EQ(entryFiles(), 0u);
}

TEST_F(Journal, UndoPutsBackEveryFileAndSaysSo) {
  const std::vector<FileChange> changes = run();
  ASSERT_TRUE(journal_.record("Generate", "ATR", games_.str(), changes).ok());
  for (const FileChange& f : changes) apply(f);
  // run() hands over four changes, but same.car has equal bytes before and after, which leaves
  // three.
  ASSERT_EQ(journal_.last(games_.str())->files, 3u) << "a file that does not change needs no entry";

  Outputs o;
  ASSERT_TRUE(journal_.undoLast(games_.str(), o.d).ok());
  EXPECT_EQ(read("a.car"), "classes=\"GT\"\n");
  EXPECT_FALSE(exists("new.GDB"));
  EXPECT_EQ(read("old.tga"), "old icon");
  // Files are undone in the reverse of the recorded order: old.tga, new.GDB, a.car. The log puts a
  // line break before each line and the console puts one after, so the two expected texts differ
  // only at their ends.
  EXPECT_EQ(o.log.text(), "\nundo = Generate ATR\nrestored = " + file("old.tga") + "\ndeleted = " + file("new.GDB") +
                              "\nrestored = " + file("a.car"));
  EXPECT_EQ(o.console(), "undo = Generate ATR\nrestored = " + file("old.tga") + "\ndeleted = " + file("new.GDB") +
                             "\nrestored = " + file("a.car") + "\n");
}

TEST_F(Journal, AFileChangedSinceIsLeftAloneAndNamed) {
  const std::vector<FileChange> changes = run();
  ASSERT_TRUE(journal_.record("Generate", "ATR", games_.str(), changes).ok());
  for (const FileChange& f : changes) apply(f);
  // Neither file now matches what the run left: new.GDB should hold "season" and old.tga should be
  // absent. Undo decides file by file, so a.car is still put back and the call as a whole
  // succeeds.
  writeBytes(testing::utf8Path(file("new.GDB")), "edited by hand\r\n");
  writeBytes(testing::utf8Path(file("old.tga")), "another icon");

  Result<UndoReport> undone = journal_.undoLast(games_.str(), o_.d);
  ASSERT_TRUE(undone.ok());
  EXPECT_EQ(undone.value().changedSince, (std::vector<std::string>{file("old.tga"), file("new.GDB")}));
  EXPECT_EQ(read("new.GDB"), "edited by hand\r\n");
  EXPECT_EQ(read("old.tga"), "another icon");
  EXPECT_EQ(read("a.car"), "classes=\"GT\"\n");
}

// Three runs are recorded under each pair of limits. A count of 2 leaves two entries. A count of
// 20 with a second bound of 1 leaves one, which shows that the newest run is kept however tight
// that bound is.
TEST_F(Journal, KeepsTheNewestRunsWithinItsBounds) {
  for (const auto& [limits, kept] :
       {std::pair{JournalLimits{2, 1ull << 20}, 2u}, std::pair{JournalLimits{20, 1}, 1u}}) {
    TempDir state;
    // Set before openJournal(limits), which would otherwise open the fixture's folder and find the
    // entries of the previous round.
    ScopedEnv env(kStateVariable, state.str());
    UndoJournal j = openJournal(limits);
    // entryFiles() looks in journal_'s folder, so the fixture's journal has to follow the one
    // opened for this round.
    journal_ = j;
    for (const char* label : {"ONE", "TWO", "THREE"})
      ASSERT_TRUE(j.record("Generate", label, games_.str(), run()).ok());
    EXPECT_EQ(entryFiles(), kept);
    EXPECT_EQ(j.last(games_.str())->label, "THREE");
  }
}

// The entry files, oldest first.
std::vector<std::string> entryPaths(const UndoJournal& j) {
  std::vector<std::string> names = platform::listFilesWithExtension(j.folder(), ".qvj").value();
  // Relies on entry names that sort as text in the order they were recorded; the order of the
  // folder listing is not counted on.
  std::sort(names.begin(), names.end());
  for (std::string& n : names) n = j.folder() + platform::separator + n;
  return names;
}

TEST_F(Journal, ADamagedEntryIsRefusedWholeAndKept) {
  const std::vector<FileChange> changes = run();
  ASSERT_TRUE(journal_.record("Generate", "ATR", games_.str(), changes).ok());
  for (const FileChange& f : changes) apply(f);
  const std::string entry = entryPaths(journal_).at(0);
  const std::string good = readBytes(testing::utf8Path(entry));
  // One byte of the old bytes of a.car, and the entry cut short: neither may be written back.
  std::string flipped = good;
  // The G stands at offset 9 of classes="GT", after seven letters, the equals sign and the quote,
  // so the stored text becomes classes="OT" at the same length. The search cannot stop at the new
  // bytes, since those read classes="ATR, GT".
  flipped[flipped.find("classes=\"GT\"") + 9] = 'O';
  // Each round overwrites the entry with a damaged copy made from the good bytes, so the damage
  // does not add up. The two copies differ in length by 10, which is enough for the trace to tell
  // them apart.
  for (const std::string& damaged : {flipped, good.substr(0, good.size() - 10)}) {
    SCOPED_TRACE(damaged.size());
    writeBytes(testing::utf8Path(entry), damaged);
    Result<UndoReport> undone = journal_.undoLast(games_.str(), o_.d);
    ASSERT_FALSE(undone.ok());
    EXPECT_EQ(undone.failure().kind, FailureKind::damaged);
    EXPECT_NE(undone.failure().reason.find(entry), std::string::npos) << "the entry is named";
    // a.car still has the run's bytes, so the refusal came before any file was written. That also
    // gives the second round the same starting point.
    EXPECT_EQ(read("a.car"), "classes=\"ATR, GT\"\r\n");
    // last() passes over an entry it cannot verify, although the file still lies in the folder.
    EXPECT_FALSE(journal_.last(games_.str()).has_value());
    EXPECT_EQ(entryFiles(), 1u) << "the entry stays, for the user to look at";
  }
}

TEST_F(Journal, ADamagedNewestEntryLeavesTheOlderOnesReachable) {
  const std::vector<FileChange> first = run();
  ASSERT_TRUE(journal_.record("Generate", "ONE", games_.str(), first).ok());
  for (const FileChange& f : first) apply(f);
  ASSERT_TRUE(journal_.record("Generate", "TWO", games_.str(), {{file("two.GDB"), std::nullopt, "2"}}).ok());
  writeBytes(testing::utf8Path(file("two.GDB")), "2");
  const std::string newest = entryPaths(journal_).back();
  std::string bytes = readBytes(testing::utf8Path(newest));
  // Flipping the lowest bit always changes the byte and keeps the length, so the damage has to be
  // noticed from the content.
  bytes[bytes.size() / 2] ^= 1;
  writeBytes(testing::utf8Path(newest), bytes);

  // Planning skips the damaged newest entry, falls back to ONE, and names the skipped file in the
  // plan so that the caller can report it.
  Result<UndoPlan> plan = journal_.planUndo(games_.str(), o_.d);
  ASSERT_TRUE(plan.ok()) << plan.failure().message();
  EXPECT_EQ(plan.value().label, "ONE");
  EXPECT_EQ(plan.value().damaged, std::vector<std::string>{newest});
  ASSERT_TRUE(journal_.undo(plan.value(), o_.d).ok());
  EXPECT_EQ(read("a.car"), "classes=\"GT\"\n");
  // Undoing ONE removes only ONE's entry.
  EXPECT_EQ(entryPaths(journal_), std::vector<std::string>{newest}) << "the damaged entry is kept";
}

TEST_F(Journal, UndoActsOnlyOnTheInstallationItIsAskedAbout) {
  TempDir other;
  const std::string otherCar = other.str() + platform::separator + "b.car";
  writeBytes(testing::utf8Path(otherCar), "classes=\"GT\"\n");
  const std::vector<FileChange> mine = run();
  ASSERT_TRUE(journal_.record("Generate", "MINE", games_.str(), mine).ok());
  for (const FileChange& f : mine) apply(f);
  // The other installation's change is the newest in the journal.
  ASSERT_TRUE(journal_.record("Generate", "OTHER", other.str(), {{otherCar, "classes=\"GT\"\n", "tagged"}}).ok());
  writeBytes(testing::utf8Path(otherCar), "tagged");

  // The entry is chosen by the installation folder given to record(), not by age alone, so MINE is
  // found behind the newer OTHER.
  Result<UndoPlan> plan = journal_.planUndo(games_.str(), o_.d);
  ASSERT_TRUE(plan.ok());
  EXPECT_EQ(plan.value().label, "MINE");
  // The plan sorts files by what undo will do: changedBack for a file the run rewrote, putBack for
  // one it deleted, deleted for one it created.
  EXPECT_EQ(plan.value().changedBack, std::vector<std::string>{file("a.car")});
  EXPECT_EQ(plan.value().putBack, std::vector<std::string>{file("old.tga")});
  EXPECT_EQ(plan.value().deleted, std::vector<std::string>{file("new.GDB")});
  ASSERT_TRUE(journal_.undo(plan.value(), o_.d).ok());
  EXPECT_EQ(readBytes(testing::utf8Path(otherCar)), "tagged") << "another installation's file is never touched";
  // OTHER is still in the journal here, yet for this installation there is nothing left.
  EXPECT_EQ(journal_.planUndo(games_.str(), o_.d).failure().kind, FailureKind::nothingToUndo)
      << "nor its earlier change";
  EXPECT_EQ(journal_.last(other.str())->label, "OTHER");
}

TEST_F(Journal, UndoWritesNothingWhenTheFilesChangedAfterTheQuestion) {
  const std::vector<FileChange> changes = run();
  ASSERT_TRUE(journal_.record("Generate", "ATR", games_.str(), changes).ok());
  for (const FileChange& f : changes) apply(f);
  Result<UndoPlan> plan = journal_.planUndo(games_.str(), o_.d);
  ASSERT_TRUE(plan.ok());
  // The plan was made while new.GDB still matched the run. undo() compares the files with the plan
  // again and refuses as a whole. An edit made before planning is handled differently: that file
  // is skipped and the rest are undone.
  writeBytes(testing::utf8Path(file("new.GDB")), "edited while the question was open");

  Result<UndoReport> undone = journal_.undo(plan.value(), o_.d);
  ASSERT_FALSE(undone.ok());
  EXPECT_EQ(undone.failure().kind, FailureKind::changed);
  EXPECT_EQ(read("a.car"), "classes=\"ATR, GT\"\r\n");
  // The entry survives the refusal, so the user can plan again.
  EXPECT_EQ(entryFiles(), 1u);
}

TEST_F(Journal, AChangeLargerThanAnyCarFileCanStillBeUndone) {
  // One byte over the limit for ordinary reads. The entry stores the old bytes and so is over that
  // limit too, which means reading it back cannot be bound by the same limit.
  const std::string big(platform::kLargestReadableFile + 1, 'x');
  writeBytes(testing::utf8Path(file("big.tga")), big);
  ASSERT_TRUE(journal_.record("Remove", "BIG", games_.str(), {{file("big.tga"), big, std::nullopt}}).ok());
  ASSERT_TRUE(platform::removeFile(file("big.tga")).ok());
  Result<UndoReport> undone = journal_.undoLast(games_.str(), o_.d);
  ASSERT_TRUE(undone.ok()) << undone.failure().message();
  // Compares the length only, asking the file system instead of reading the file.
  EXPECT_EQ(std::filesystem::file_size(testing::utf8Path(file("big.tga"))), big.size());
}

TEST_F(Journal, UndoWaitsForNoOtherCommand) {
  const std::vector<FileChange> changes = run();
  ASSERT_TRUE(journal_.record("Generate", "ATR", games_.str(), changes).ok());
  for (const FileChange& f : changes) apply(f);
  {
    // The lock lives until the end of this block. While it is held, undo fails at once with busy
    // instead of waiting; after the block the same call succeeds.
    Result<platform::InstallationLock> held = platform::InstallationLock::acquire(games_.str());
    ASSERT_TRUE(held.ok());
    Result<UndoReport> refused = journal_.undoLast(games_.str(), o_.d);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.failure().kind, FailureKind::busy);
    EXPECT_EQ(read("a.car"), "classes=\"ATR, GT\"\r\n");
  }
  EXPECT_TRUE(journal_.undoLast(games_.str(), o_.d).ok());
  EXPECT_EQ(read("a.car"), "classes=\"GT\"\n");
}

TEST_F(Journal, NothingToUndo) {
  Outputs o;
  // An empty journal is a failure to the caller, and the log still gets a line that says why.
  EXPECT_FALSE(journal_.undoLast(games_.str(), o.d).ok());
  EXPECT_EQ(o.log.text(), "\nundo = nothing to undo");
}

#ifndef _WIN32
TEST_F(Journal, ManyProcessesAtOnceLoseNoEntry) {
  // Installations whose names, and so entries, are of one length: the sizes in the entry
  // names are equal, as with two Proton prefixes whose ids have as many digits.
  constexpr int kProcesses = 24;
  const auto installation = [&](int i) {
    char name[16];
    // Two padded digits, inst00 to inst23, keep every name the same length.
    std::snprintf(name, sizeof name, "inst%02d", i);
    return games_.str() + "/" + name;
  };
  // Room for 100 runs against 24 recorded, so trimming cannot account for a missing entry.
  const JournalLimits roomy{100, 1ull << 30};
  std::vector<pid_t> children;
  for (int i = 0; i < kProcesses; ++i) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child opens the shared folder with a journal of its own and leaves through _exit, which
    // runs no destructors. A normal exit from the test would have the child remove the temporary
    // folders its parent still uses.
    if (pid == 0) {
      UndoJournal j(journal_.folder(), roomy);
      const std::string car = installation(i) + "/a.car";
      // The label is a single digit, S3 for 3, 13 and 23 alike, so it does not change the entry's
      // size either. The car file need not exist, because record() is given both contents.
      const bool ok = j.record("Generate", "S" + std::to_string(i % 10), installation(i), {{car, "old", "new"}}).ok();
      ::_exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a run failed to keep its entry";
  }
  UndoJournal j(journal_.folder(), roomy);
  // Two children that settled on the same entry name would leave fewer than 24 files.
  EXPECT_EQ(entryFiles(), static_cast<std::size_t>(kProcesses));
  for (int i = 0; i < kProcesses; ++i) {
    const std::optional<UndoJournal::Entry> last = j.last(installation(i));
    ASSERT_TRUE(last.has_value()) << installation(i);
    EXPECT_EQ(last->label, "S" + std::to_string(i % 10));
  }
}

TEST(StateFolder, ANewFolderIsMadeDurableInItsParent) {
  TempDir home;
  // The hook is a lambda without captures, so it reaches this test's vector through a static
  // pointer.
  static std::vector<std::string>* synced = nullptr;
  std::vector<std::string> seen;
  synced = &seen;
  platform::setFaultHook([](std::string_view step, std::string_view native, std::string*) {
    if (step == "fsync") synced->emplace_back(native);
    return false;
  });
  {
    ScopedEnv env("XDG_STATE_HOME", home.str() + "/xdg");
    const bool made = platform::stateFolder().ok();
    // Taken out before the ASSERT, which may leave the test: a hook left in place would write
    // through a pointer to a vector that is gone.
    platform::setFaultHook(nullptr);
    ASSERT_TRUE(made);
  }
  // The journal's folder lives in its parent's listing: without that sync a power cut
  // can take it, and every entry, away while the car files it protects stay tagged.
  EXPECT_NE(std::find(seen.begin(), seen.end(), home.str() + "/xdg"), seen.end());
  // Two folders are new here: quorvane is listed in xdg, and xdg is listed in home, so both
  // parents must be synced.
  EXPECT_NE(std::find(seen.begin(), seen.end(), home.str()), seen.end());
}

TEST(StateFolder, IsPrivateAndFollowsXdgStateHome) {
  TempDir home;
  {
    ScopedEnv env("XDG_STATE_HOME", home.str() + "/xdg");
    ASSERT_EQ(platform::stateFolder().value(), home.str() + "/xdg/quorvane");
    struct stat st;
    ASSERT_EQ(::stat((home.str() + "/xdg/quorvane").c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions, here access for the owner
    // only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  ScopedEnv relative("XDG_STATE_HOME", "relative/state");  // not absolute: ignored, as the convention says
  // With the relative value passed over, the lookup falls back to .local/state below HOME. The
  // folders are made beforehand with mode 0755, so the last check covers tightening an existing
  // folder, not creating one.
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
