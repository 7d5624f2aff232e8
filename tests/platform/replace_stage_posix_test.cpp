// Replacements held for one commit: the files read as they were until it, a failed sync
// makes none of them, and a process killed at any step leaves each file old or new.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "platform/filesystem.h"
#include "platform/replace_stage.h"
#include "support/kill_at_step.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;
using quorvane::testing::readBytes;
using quorvane::testing::TempDir;
using quorvane::testing::writeBytes;

std::size_t temporaries(const fs::path& dir) {
  std::size_t n = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir)) n += e.path().filename().string().starts_with(".qv-");
  return n;
}

std::vector<fs::path> files(const fs::path& dir, int count) {
  std::vector<fs::path> out;
  for (int i = 0; i < count; ++i) {
    out.push_back(dir / ("team" + std::to_string(i % 3)) / ("car" + std::to_string(i) + ".car"));
    writeBytes(out.back(), "old");
  }
  return out;
}

TEST(ReplaceStage, FilesReadAsTheyWereUntilTheCommitAndALaterWriteWins) {
  TempDir tmp;
  const auto cars = files(tmp.path(), 3);
  ReplaceStage stage;
  ASSERT_TRUE(replaceFile(cars[0].string(), "first").ok());
  ASSERT_TRUE(replaceFile(cars[1].string(), "new").ok());
  ASSERT_TRUE(replaceFile(cars[0].string(), "second").ok());
  EXPECT_FALSE(replaceFile((tmp.path() / "missing" / "x.car").string(), "x").ok());  // said at once
  EXPECT_EQ(readBytes(cars[0]), "old");
  {
    ReplaceStage inner;  // leaves everything to the outer stage
    ASSERT_TRUE(replaceFile(cars[2].string(), "new").ok());
    ASSERT_TRUE(inner.commit().ok());
  }
  EXPECT_EQ(readBytes(cars[2]), "old");
  ASSERT_TRUE(stage.commit().ok());
  EXPECT_EQ(readBytes(cars[0]), "second");
  EXPECT_EQ(readBytes(cars[1]), "new");
  EXPECT_EQ(readBytes(cars[2]), "new");
  EXPECT_EQ(temporaries(tmp.path()), 0u);
  ASSERT_TRUE(stage.commit().ok());  // nothing is left to make
}

// One file written twice in a stage, once through a linked folder: the later write is the
// one made, and the commit does not trip over the temporary the two names share.
TEST(ReplaceStage, AFileWrittenThroughALinkedFolderToo) {
  TempDir tmp;
  const auto cars = files(tmp.path(), 1);
  fs::create_directory_symlink(cars[0].parent_path(), tmp.path() / "linked");
  const fs::path throughLink = tmp.path() / "linked" / cars[0].filename();
  ReplaceStage stage;
  ASSERT_TRUE(replaceFile(throughLink.string(), "first").ok());
  ASSERT_TRUE(replaceFile(cars[0].string(), "second").ok());
  ASSERT_TRUE(stage.commit().ok());
  EXPECT_EQ(readBytes(cars[0]), "second");
  EXPECT_TRUE(fs::is_symlink(tmp.path() / "linked"));
  EXPECT_EQ(temporaries(cars[0].parent_path()), 0u);
}

// More files than the commit holds open at once: every one is replaced, and a reader that
// had an old file open still reads the old bytes through it.
TEST(ReplaceStage, ManyReplacementsAllLand) {
  TempDir tmp;
  const auto cars = files(tmp.path(), 600);
  std::FILE* reader = std::fopen(cars[300].c_str(), "rb");
  ASSERT_NE(reader, nullptr);
  {
    ReplaceStage stage;
    for (const fs::path& car : cars) ASSERT_TRUE(replaceFile(car.string(), "new " + car.filename().string()).ok());
    ASSERT_TRUE(stage.commit().ok());
  }
  for (const fs::path& car : cars) EXPECT_EQ(readBytes(car), "new " + car.filename().string());
  char old[4] = {};
  EXPECT_EQ(std::fread(old, 1, 3, reader), 3u);
  EXPECT_EQ(std::string(old), "old");
  std::fclose(reader);
  EXPECT_EQ(temporaries(tmp.path()), 0u);
}

bool failSync(std::string_view step, std::string_view, std::string* reason) {
  if (step != "syncfs") return false;
  *reason = "injected";
  return true;
}

TEST(ReplaceStage, ASyncThatFailsMakesNoneOfTheReplacements) {
  TempDir tmp;
  const auto cars = files(tmp.path(), 3);
  Status committed = Done{};
  {
    ReplaceStage stage;
    for (const auto& car : cars) ASSERT_TRUE(replaceFile(car.string(), "new").ok());
    setFaultHook(&failSync);
    committed = stage.commit();
    setFaultHook(nullptr);
  }
  ASSERT_FALSE(committed.ok());
  EXPECT_EQ(committed.failure().path, cars[0].string());
  for (const auto& car : cars) EXPECT_EQ(readBytes(car), "old");
  EXPECT_EQ(temporaries(tmp.path()), 0u);
}

TEST(ReplaceStage, KilledAtAnyStepLeavesEveryFileOldOrNew) {
  struct Case {
    const char* step;
    int countdown;
    int replaced;  // files new afterwards
  };
  for (const Case c : {Case{"write", 17, 0}, Case{"syncfs", 1, 0}, Case{"rename", 17, 16}, Case{"syncfs", 2, 40}}) {
    TempDir tmp;
    const auto cars = files(tmp.path(), 40);
    std::cout.flush();
    const pid_t pid = fork();
    if (pid == 0) {
      testing::killAtStep(c.step, c.countdown);
      ReplaceStage stage;
      for (const auto& car : cars) (void)replaceFile(car.string(), "new");
      (void)stage.commit();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << c.step << " " << c.countdown;
    int replaced = 0;
    for (const auto& car : cars) {
      const std::string bytes = readBytes(car);
      ASSERT_TRUE(bytes == "old" || bytes == "new") << c.step << ": " << car;
      replaced += bytes == "new";
    }
    EXPECT_EQ(replaced, c.replaced) << c.step << " " << c.countdown;

    {
      ReplaceStage stage;  // the next run replaces every file and leaves no temporary
      for (const auto& car : cars) ASSERT_TRUE(replaceFile(car.string(), "newer").ok());
      ASSERT_TRUE(stage.commit().ok());
    }
    for (const auto& car : cars) EXPECT_EQ(readBytes(car), "newer");
    EXPECT_EQ(temporaries(tmp.path()), 0u) << c.step << " " << c.countdown;
  }
}

}  // namespace
}  // namespace quorvane::platform
