// A replaced file keeps its owner and group: generating as root, or as another member of
// the group that shares the installation, must not take the files over.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/filesystem.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;
using quorvane::testing::readBytes;
using quorvane::testing::TempDir;
using quorvane::testing::writeBytes;

constexpr uid_t kOwner = 65534;
constexpr gid_t kSharedGroup = 4242;
constexpr uid_t kOtherMember = 12345;

struct stat statOf(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st;
}

class Owners : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make files owned by others";
    fs::permissions(tmp.path(), fs::perms::all);
    for (const char* name : {"a.car", "ATR.GDB", "ATRIcon.tga"}) {
      writeBytes(tmp.path() / name, "old");
      ASSERT_EQ(::chown((tmp.path() / name).c_str(), kOwner, kSharedGroup), 0);
      fs::permissions(tmp.path() / name, fs::perms(0664));
    }
  }
  void replaceAll() {
    ASSERT_TRUE(replaceFile(tmp.str() + "\\a.car", "new car").ok());
    ASSERT_TRUE(replaceFile(tmp.str() + "\\ATR.GDB", "new season").ok());
    ASSERT_TRUE(replaceFile(tmp.str() + "\\ATRIcon.tga", "new icon", Replacement::NewFile).ok());
  }
  void expectOwnersKept() {
    for (const auto& [name, bytes] : {std::pair{"a.car", "new car"}, std::pair{"ATR.GDB", "new season"},
                                      std::pair{"ATRIcon.tga", "new icon"}}) {
      EXPECT_EQ(readBytes(tmp.path() / name), bytes);
      const struct stat st = statOf(tmp.path() / name);
      EXPECT_EQ(st.st_uid, kOwner) << name;
      EXPECT_EQ(st.st_gid, kSharedGroup) << name;
      EXPECT_EQ(st.st_mode & 07777, 0664u) << name;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.path()), fs::directory_iterator()), 3);
  }
  TempDir tmp;
};

TEST_F(Owners, RootGivesTheNewFileTheOldOwner) {
  replaceAll();
  expectOwnersKept();
}

// Another member may write the files but cannot give a new file their owner: they are
// rewritten in place, and the owner's next generate is not refused.
TEST_F(Owners, AnotherGroupMemberRewritesInPlace) {
  const pid_t pid = fork();
  if (pid == 0) {
    const gid_t groups[] = {kSharedGroup};
    if (setgroups(1, groups) != 0 || setgid(kOtherMember) != 0 || setuid(kOtherMember) != 0) _exit(90);
    const bool ok = replaceFile(tmp.str() + "\\a.car", "new car").ok() &&
                    replaceFile(tmp.str() + "\\ATR.GDB", "new season").ok() &&
                    replaceFile(tmp.str() + "\\ATRIcon.tga", "new icon", Replacement::NewFile).ok();
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  expectOwnersKept();
}

}  // namespace
}  // namespace quorvane::platform
