/*
 * Checks the generator of damaged installations: a seed fixes the tree, a folder in use is
 * refused, and the hazards turn up over a range of seeds. Trees are compared as maps from relative
 * path to a description, which entries() builds without opening anything that could block or never
 * end. The tests need POSIX calls for modes and links.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "installgen/hostile.h"
#include "support/temp_dir.h"

namespace ig = quorvane::installgen;
namespace fs = std::filesystem;
using quorvane::testing::readBytes;
using quorvane::testing::TempDir;
using quorvane::testing::writeBytes;

namespace {

// Every entry below `root` without following links: kind, mode, link target, and the
// bytes of small files (huge ones by their size).
std::map<std::string, std::string> entries(const fs::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    struct stat st;
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    // Just regular files are opened: reading a FIFO would wait for a writer. Above 1 MiB the size
    // stands for the bytes, and a file its owner cannot read is described by its mode alone.
    std::string what = std::to_string(st.st_mode) + " ";
    if (S_ISLNK(st.st_mode)) what += fs::read_symlink(it->path()).string();
    else if (S_ISREG(st.st_mode) && st.st_size > (1 << 20)) what += std::to_string(st.st_size);
    else if (S_ISREG(st.st_mode) && (st.st_mode & S_IRUSR)) what += readBytes(it->path());
    // Relative keys let trees in different temporary folders compare equal.
    out[it->path().lexically_relative(root).string()] = what;
  }
  return out;
}

}  // namespace

TEST(HostileInstallation, SameSeedSameTreeOtherSeedOtherTree) {
  TempDir a, b, c;
  const ig::HostileSummary first = ig::generateHostile(a.path() / "p", 7);
  const ig::HostileSummary again = ig::generateHostile(b.path() / "p", 7);
  ig::generateHostile(c.path() / "p", 8);
  const auto tree = entries(first.prefix);
  // Keeps the comparisons below from passing on two nearly empty trees.
  EXPECT_GT(tree.size(), 20u);
  EXPECT_EQ(tree, entries(again.prefix));
  EXPECT_NE(tree, entries(c.path() / "p"));
  EXPECT_EQ(first.planted, again.planted);
  EXPECT_EQ(first.seasonCode, again.seasonCode);
}

TEST(HostileInstallation, RefusesAFolderThatIsNotEmpty) {
  TempDir dir;
  writeBytes(dir.path() / "p" / "mine.txt", "keep");
  EXPECT_THROW(ig::generateHostile(dir.path() / "p", 1), std::invalid_argument);
  EXPECT_EQ(readBytes(dir.path() / "p" / "mine.txt"), "keep");
  // One entry left means the refusal came before anything was added.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "p"), fs::directory_iterator()), 1);
}

// Over a few dozen seeds every kind of thing a broken machine holds turns up.
TEST(HostileInstallation, PlantsEveryKindOfHazard) {
  std::vector<std::string> missing = {
      "a link to a car file", "a link to a folder", "a link to nothing", "a link to /dev/zero",
      "two links pointing at each other", "a FIFO", "a socket", "a hard link to a car file",
      "a car file without permissions", "not writable", "not readable (cannot be listed)",
      "a car file name of 255 bytes", "a car file name that is not UTF-8", "differ only in letter case",
      "an empty car file", "binary bytes", "hole of 6 GiB", "a file in a folder's place", "missing", "truncated",
      "another member of its group"};
  // Each planted line strikes out the hazards whose words it contains, and the loop ends once none
  // are left, so 300 is the limit and not the usual count.
  for (std::uint64_t seed = 1; seed <= 300 && !missing.empty(); ++seed) {
    TempDir dir;
    for (const std::string& line : ig::generateHostile(dir.path() / "p", seed).planted)
      std::erase_if(missing, [&](const std::string& what) { return line.find(what) != std::string::npos; });
  }
  // Comparing with an empty list makes a failure print the hazards that never came up.
  EXPECT_EQ(missing, std::vector<std::string>{});
}
