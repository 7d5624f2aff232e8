// Replacements inside a batch are the same replacements; only their directory syncs wait.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/filesystem.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;
using quorvane::testing::readBytes;
using quorvane::testing::TempDir;
using quorvane::testing::writeBytes;

std::size_t entries(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(ReplaceBatch, NestedBatchesAndFailuresInsideThemReplaceAsWithout) {
  TempDir dir;
  const fs::path a = dir.path() / "a.car", b = dir.path() / "team" / "b.car";
  writeBytes(a, "old a");
  writeBytes(b, "old b");
  {
    const ReplaceBatch outer;
    ASSERT_TRUE(replaceFile(a.string(), "new a").ok());
    {
      const ReplaceBatch inner;  // leaves its syncs to the outer batch
      ASSERT_TRUE(replaceFile(b.string(), "new b").ok());
    }
    EXPECT_EQ(readBytes(b), "new b");
    EXPECT_FALSE(replaceFile((dir.path() / "missing" / "c.car").string(), "c").ok());
    ASSERT_TRUE(replaceFile(b.string(), "newer b").ok());
  }
  EXPECT_EQ(readBytes(a), "new a");
  EXPECT_EQ(readBytes(b), "newer b");
  EXPECT_EQ(entries(dir.path()), 2u);  // a.car and team: no temporary left
  EXPECT_EQ(entries(dir.path() / "team"), 1u);

  // After the batch, each replacement syncs by itself again.
  ASSERT_TRUE(replaceFile(a.string(), "again").ok());
  EXPECT_EQ(readBytes(a), "again");
}

}  // namespace
}  // namespace quorvane::platform
