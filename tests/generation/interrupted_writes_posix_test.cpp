// Car files and the season file under real failures: a process killed mid-run, a file size
// limit, a full file system and a read-only GameData. Afterwards every file holds either
// its old or its new content, and the next successful run leaves no temporary behind.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "generation/car_class_rewrite.h"
#include "generation/generate_command.h"
#include "generation/season_file.h"
#include "platform/filesystem.h"
#include "support/kill_at_step.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

constexpr std::string_view kOld = "// car\r\nClasses=\"GT, Alpha\"\r\nMass=1200\r\n";
constexpr std::string_view kNew = "// car\r\nclasses=\"ATR, GT, Alpha\"\r\nMass=1200\r\n";

struct Child {
  bool signalled;
  int code;  // exit status, or the signal
};

// Runs `body` in a forked child; its return value is the exit status.
Child runInChild(const std::function<int()>& body) {
  std::cout.flush();
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) ? Child{true, WTERMSIG(status)} : Child{false, WEXITSTATUS(status)};
}

int tag(const fs::path& file) {
  TextDebugLog log;
  std::ostringstream out;
  ConsoleTrace trace(out);
  Diagnostics d{log, trace};
  auto r = tagCarFile(file.string(), "ATR", d);
  return r.ok() && r.value() == CarFileUpdate::Tagged ? 0 : 1;
}

std::vector<fs::path> temporaries(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.path().filename().string().starts_with(".qv-")) found.push_back(e.path());
  return found;
}

TEST(InterruptedWrites, KilledMidRunLeavesEveryCarFileOldOrNew) {
  for (const char* step : {"write", "fsync", "rename"}) {
    TempDir tmp;
    std::vector<fs::path> cars;
    for (int i = 0; i < 40; ++i) {
      cars.push_back(tmp.path() / ("car" + std::to_string(i) + ".car"));
      writeBytes(cars.back(), kOld);
    }
    const Child child = runInChild([&] {
      testing::killAtStep(step, 17);
      for (const auto& car : cars) tag(car);
      return 0;
    });
    ASSERT_TRUE(child.signalled) << step;
    EXPECT_EQ(child.code, SIGKILL);
    int tagged = 0;
    for (const auto& car : cars) {
      const std::string bytes = readBytes(car);
      ASSERT_TRUE(bytes == kOld || bytes == kNew) << step << ": " << car;
      tagged += bytes == kNew;
    }
    EXPECT_EQ(tagged, 16) << step;  // killed while writing the 17th

    for (const auto& car : cars) ASSERT_EQ(tag(car), 0);
    for (const auto& car : cars) EXPECT_EQ(readBytes(car), kNew);
    EXPECT_TRUE(temporaries(tmp.path()).empty()) << step;
  }
}

// Car files with a second name (a hard link in another team's folder) are rewritten in
// place behind a backup. Killed at any step, then the next run's recovery: every file is
// old or new under both names. The old bytes start with byte-order marks that the rewrite
// drops, so the new bytes are shorter and a kill before the cut leaves a mixed file.
TEST(InterruptedWrites, KilledMidRunLeavesEveryHardLinkedCarFileOldOrNew) {
  const std::string old = "\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF" + std::string(kOld);
  for (const char* step : {"write", "fsync", "rename", "rewrite", "truncate"}) {
    TempDir tmp;
    std::vector<std::pair<fs::path, fs::path>> cars;
    for (int i = 0; i < 20; ++i) {
      const std::string name = "car" + std::to_string(i) + ".car";
      cars.emplace_back(tmp.path() / "A" / name, tmp.path() / "B" / name);
      writeBytes(cars.back().first, old);
      fs::create_directories(cars.back().second.parent_path());
      fs::create_hard_link(cars.back().first, cars.back().second);
    }
    const Child child = runInChild([&] {
      testing::killAtStep(step, 9);
      for (const auto& car : cars) tag(car.first);
      return 0;
    });
    ASSERT_TRUE(child.signalled) << step;
    if (std::string_view(step) == "truncate") {  // the fault the backup is there for
      EXPECT_EQ(readBytes(cars[8].first), std::string(kNew) + old.substr(kNew.size()));
    }

    for (const char* dir : {"A", "B"})  // what the next run does first
      ASSERT_TRUE(platform::recoverInterruptedReplacements((tmp.path() / dir).string()).ok());
    int tagged = 0;
    for (const auto& [first, second] : cars) {
      const std::string bytes = readBytes(first);
      ASSERT_TRUE(bytes == old || bytes == kNew) << step << ": " << first;
      EXPECT_EQ(readBytes(second), bytes) << step << ": " << second;
      tagged += bytes == kNew;
    }
    EXPECT_EQ(tagged, 8) << step;  // killed while writing the 9th
    EXPECT_TRUE(temporaries(tmp.path()).empty()) << step;

    for (const auto& car : cars) ASSERT_EQ(tag(car.first), 0);
    for (const auto& car : cars) EXPECT_EQ(readBytes(car.second), kNew);
    EXPECT_TRUE(temporaries(tmp.path()).empty()) << step;
  }
}

TEST(InterruptedWrites, KilledWhileReplacingTheSeasonFile) {
  TempDir tmp;
  fs::create_directories(tmp.path() / "GameData");
  const fs::path season = tmp.path() / "GameData" / "ATR.GDB";
  writeBytes(season, "the earlier season\r\n");
  const Child child = runInChild([&] {
    testing::killAtStep("rename", 1);
    (void)writeSeasonFile(tmp.str(), {"A", "B"}, "ATR", "Autumn Trophy", SeasonSettings{});
    return 0;
  });
  ASSERT_TRUE(child.signalled);
  EXPECT_EQ(readBytes(season), "the earlier season\r\n");
  ASSERT_TRUE(writeSeasonFile(tmp.str(), {"A", "B"}, "ATR", "Autumn Trophy", SeasonSettings{}).ok());
  EXPECT_EQ(readBytes(season).substr(0, 27), "// GDB Generated by Quorvan");
  EXPECT_TRUE(temporaries(tmp.path()).empty());
}

TEST(InterruptedWrites, FileSizeLimitFailsTheWriteAndKeepsTheOriginal) {
  TempDir tmp;
  const fs::path car = tmp.path() / "big.car";
  const std::string old = std::string(kOld) + std::string(4000, 'x') + "\r\n";
  writeBytes(car, old);
  const Child child = runInChild([&] {
    signal(SIGXFSZ, SIG_IGN);  // so the write returns EFBIG instead of ending the process
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    TextDebugLog log;
    std::ostringstream out;
    ConsoleTrace trace(out);
    Diagnostics d{log, trace};
    auto r = tagCarFile(car.string(), "ATR", d);
    return r.ok() ? 1 : r.failure().path == car.string() ? 0 : 2;
  });
  ASSERT_FALSE(child.signalled);
  EXPECT_EQ(child.code, 0);
  EXPECT_EQ(readBytes(car), old);
  EXPECT_TRUE(temporaries(tmp.path()).empty());
}

// Runs `body` in a child with a mount namespace of its own, where `dir` can be remounted.
// Returns nullopt where the system does not allow that (then the test says so and skips).
std::optional<Child> runInMountNamespace(const std::function<int()>& body) {
  const Child probe = runInChild([] { return unshare(CLONE_NEWNS) == 0 ? 0 : 1; });
  if (probe.signalled || probe.code != 0) return std::nullopt;
  return runInChild([&] {
    if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 90;
    return body();
  });
}

TEST(InterruptedWrites, FullFileSystemFailsTheWriteAndKeepsTheOriginal) {
  TempDir tmp;
  const fs::path disk = tmp.path() / "disk";
  fs::create_directory(disk);
  const std::string old = std::string(kOld) + std::string(20000, 'x') + "\r\n";
  auto child = runInMountNamespace([&] {
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0) return 91;
    const fs::path car = disk / "a.car";
    writeBytes(car, old);
    // Fill what is left so that the rewritten copy cannot fit.
    const std::string filler(4096, 'f');
    for (int i = 0; i < 64; ++i) {
      std::FILE* f = std::fopen((disk / ("fill" + std::to_string(i))).c_str(), "wb");
      if (!f) break;
      const bool full = std::fwrite(filler.data(), 1, filler.size(), f) < filler.size();
      std::fclose(f);
      if (full) break;
    }
    if (tag(car) == 0) return 1;          // the write must fail
    if (readBytes(car) != old) return 2;  // and the original stay whole
    if (!temporaries(disk).empty()) return 3;
    for (int i = 0; i < 64; ++i) fs::remove(disk / ("fill" + std::to_string(i)));
    if (tag(car) != 0) return 4;  // with room again it succeeds
    return temporaries(disk).empty() ? 0 : 5;
  });
  if (!child) GTEST_SKIP() << "this system allows no private mount namespace";
  ASSERT_FALSE(child->signalled);
  EXPECT_EQ(child->code, 0);
}

TEST(InterruptedWrites, ReadOnlyGameDataRefusesEveryWrite) {
  TempDir tmp;
  const fs::path gameData = tmp.path() / "GameData";
  const fs::path car = gameData / "Teams" / "GT" / "M" / "T" / "a.car";
  writeBytes(car, kOld);
  writeBytes(gameData / "ATR.GDB", "old season\r\n");
  auto child = runInMountNamespace([&] {
    if (mount(gameData.c_str(), gameData.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, gameData.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      return 91;
    if (tag(car) == 0) return 1;
    auto season = writeSeasonFile(tmp.str(), {"A", "B"}, "ATR", "Autumn Trophy", SeasonSettings{});
    if (season.ok() || season.failure().path.find("ATR.GDB") == std::string::npos) return 2;
    return 0;
  });
  if (!child) GTEST_SKIP() << "this system allows no private mount namespace";
  ASSERT_FALSE(child->signalled);
  EXPECT_EQ(child->code, 0);
  EXPECT_EQ(readBytes(car), kOld);
  EXPECT_EQ(readBytes(gameData / "ATR.GDB"), "old season\r\n");
  EXPECT_TRUE(temporaries(tmp.path()).empty());
}

// The lock comes first, and a folder this user may not create it in is what the box tells
// of, in the user's terms, before anything is written.
TEST(InterruptedWrites, AnInstallationThisUserMayNotChangeIsToldBeforeAnyWrite) {
  TempDir tmp;
  const fs::path gameData = tmp.path() / "GameData";
  const fs::path car = gameData / "Teams" / "GT" / "M" / "T" / "a.car";
  writeBytes(car, kOld);
  writeBytes(tmp.path() / "icon.tga", "TGA");
  const bool root = geteuid() == 0;
  // Root passes any permission: the run is made as nobody, in an installation that is root's.
  if (root)
    fs::permissions(tmp.path(), fs::perms(0755));
  else
    fs::permissions(gameData, fs::perms(0555));
  const Child child = runInChild([&] {
    if (root && (setgid(65534) != 0 || setuid(65534) != 0)) return 90;
    TextDebugLog log;
    std::ostringstream out;
    ConsoleTrace trace(out);
    Diagnostics d{log, trace};
    const GenerateInput in{
        tmp.str(), {car.string()}, "ATR", {"A", "B"}, "Cup", SeasonSettings{}, (tmp.path() / "icon.tga").string()};
    const Result<GenerateReport> run = generateSeason(in, d);
    if (run.ok()) return 1;
    if (run.failure().kind != FailureKind::protectedFolder || run.failure().path != tmp.str() + "\\GameData") return 2;
    const Message box = writeFailureMessage(run.failure());
    return box.text == "Quorvane may not change the game's files in " + tmp.str() +
                           "\\GameData, as this user may not create files in it (see its permissions).\n\n"
                           "Nothing was written."
               ? 0
               : 3;
  });
  fs::permissions(gameData, fs::perms(0755));
  ASSERT_FALSE(child.signalled);
  EXPECT_EQ(child.code, 0);
  EXPECT_EQ(readBytes(car), kOld);
  EXPECT_FALSE(fs::exists(gameData / platform::kLockFileName));
  EXPECT_FALSE(fs::exists(gameData / "ATR.GDB"));
  EXPECT_TRUE(temporaries(tmp.path()).empty());
}

// Windows refuses to write another user's file; renaming over it must not get round that.
TEST(InterruptedWrites, AnotherUsersFileIsNotReplaced) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file owned by another user";
  TempDir tmp;
  fs::permissions(tmp.path(), fs::perms::all);
  const fs::path car = tmp.path() / "a.car";
  writeBytes(car, kOld);
  fs::permissions(car, fs::perms(0644));  // root's, writable by root only
  const Child child = runInChild([&] {
    if (setgid(65534) != 0 || setuid(65534) != 0) return 90;
    return tag(car) == 0 ? 1 : 0;
  });
  ASSERT_FALSE(child.signalled);
  EXPECT_EQ(child.code, 0);
  EXPECT_EQ(readBytes(car), kOld);
  EXPECT_TRUE(temporaries(tmp.path()).empty());
}

}  // namespace
}  // namespace quorvane
