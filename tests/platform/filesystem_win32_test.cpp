// What the file layer does on Windows where Windows differs from POSIX: path texts as they are,
// the system's listing order and pattern matching, attributes and sharing.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>

#include "platform/file_removal.h"
#include "platform/filesystem.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;
using quorvane::testing::readBytes;
using quorvane::testing::ScopedEnv;
using quorvane::testing::TempDir;
using quorvane::testing::utf8Path;
using quorvane::testing::writeBytes;

std::vector<std::string> sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

std::size_t entries(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// A handle another program would hold on a file, with the sharing it allows.
class HeldOpen {
 public:
  HeldOpen(const fs::path& file, DWORD share)
      : h_(CreateFileW(file.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~HeldOpen() {
    if (ok()) CloseHandle(h_);
  }
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE h_;
};

TEST(Win32Paths, TextsAreTakenAsTheyAre) {
  ScopedEnv env("WINEPREFIX", "C:\\wine");
  EXPECT_FALSE(winePrefix().has_value());
  for (const char* text : {"C:\\Games\\GTR\\\\GameData\\", "\\GameData\\Teams\\", "z:/x", ""}) {
    EXPECT_EQ(translatePath(text), text);
    EXPECT_EQ(resolvePath(text), text);
  }
}

TEST(Win32Files, ListsAsFindFirstFileMatchesShortNamesIncluded) {
  TempDir tmp;
  const fs::path team = tmp.path() / "T";
  for (const char* name : {"b.car", "A.CAR", "c.Car", "d.carx", "e.txt", "\xC3\xA5.car"})
    writeBytes(team / utf8Path(name), "classes=GT");
  for (const char* name : {"beta", "Alpha", "dir.car", "\xC3\x85land"}) fs::create_directory(team / utf8Path(name));

  // "*.car" also matches a longer extension when the file's short name ends in ".CAR",
  // which is how Windows (with 8.3 names on) and Wine list it.
  wchar_t shortName[MAX_PATH] = {};
  ASSERT_NE(GetShortPathNameW((team / "d.carx").c_str(), shortName, MAX_PATH), 0u);
  const std::wstring_view shortView = shortName;
  const bool carxMatches = shortView.size() >= 4 && _wcsicmp(shortName + shortView.size() - 4, L".CAR") == 0;
  std::vector<std::string> wanted{"A.CAR", "b.car", "c.Car", "\xC3\xA5.car"};
  if (carxMatches) wanted.push_back("d.carx");

  const std::string text = tmp.str() + "\\T\\";
  auto files = listFilesWithExtension(text, ".car");
  ASSERT_TRUE(files.ok()) << files.failure().message();
  EXPECT_EQ(sorted(files.value()), sorted(wanted));  // the system's order, whatever it is
  auto dirs = listDirectories(tmp.str() + "\\T");
  ASSERT_TRUE(dirs.ok());
  EXPECT_EQ(sorted(dirs.value()), sorted({"Alpha", "beta", "dir.car", "\xC3\x85land"}));

  // An existing folder without a match is an empty listing; a missing one fails.
  fs::create_directory(tmp.path() / "empty");
  auto none = listFilesWithExtension(tmp.str() + "\\empty\\", ".car");
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none.value().empty());
  auto missing = listFilesWithExtension(tmp.str() + "\\nothing\\", ".car");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.failure().kind, FailureKind::fileNotFound);
  EXPECT_FALSE(missing.failure().reason.empty());
  EXPECT_EQ(missing.failure().reason.find_first_of("\r\n"), std::string::npos);
}

TEST(Win32Files, NamesRoundTripAsUtf8) {
  TempDir tmp;
  const std::string name = "\xC3\x85TR\xF0\x9F\x98\x80.GDB";  // ÅTR and an emoji, outside the BMP
  ASSERT_TRUE(replaceFile(tmp.str() + "\\" + name, "season").ok());
  EXPECT_EQ(readBytes(tmp.path() / utf8Path(name)), "season");
  auto text = readFile(tmp.str() + "\\" + name);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(text.value(), "season");
  fs::create_directory(tmp.path() / utf8Path("\xC3\x85land"));
  auto dirs = listDirectories(tmp.str());
  ASSERT_TRUE(dirs.ok());
  EXPECT_EQ(dirs.value(), std::vector<std::string>{"\xC3\x85land"});
}

TEST(Win32Files, ANulInsideAPathNamesNoOtherFile) {
  TempDir tmp;
  const std::string cut = tmp.str() + "\\a.car" + std::string(1, '\0') + "x";
  EXPECT_FALSE(replaceFile(cut, "y").ok());
  EXPECT_FALSE(readFile(cut).ok());
  EXPECT_EQ(entries(tmp.path()), 0u);
}

TEST(Win32Files, TheReadOnlyAttributeIsRefusedEverywhere) {
  TempDir tmp;
  const fs::path file = tmp.path() / "x.car";
  writeBytes(file, "original");
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
  const std::string text = tmp.str() + "\\x.car";

  auto probe = probeExclusive(text);
  ASSERT_FALSE(probe.ok());
  EXPECT_EQ(probe.failure().kind, FailureKind::unauthorizedAccess);
  auto replaced = replaceFile(text, "new");
  ASSERT_FALSE(replaced.ok());
  EXPECT_EQ(replaced.failure().kind, FailureKind::unauthorizedAccess);
  EXPECT_EQ(readBytes(file), "original");
  EXPECT_EQ(entries(tmp.path()), 1u);  // no temporary left

  EXPECT_TRUE(readFile(text).ok());  // reading is allowed
}

TEST(Win32Files, ReplacingKeepsTheTargetsAttributes) {
  TempDir tmp;
  const fs::path file = tmp.path() / "ATR.GDB";
  writeBytes(file, "old");
  ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(replaceFile(tmp.str() + "\\ATR.GDB", "new").ok());
  EXPECT_EQ(readBytes(file), "new");
  EXPECT_TRUE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_EQ(entries(tmp.path()), 1u);
}

TEST(Win32Files, AFileOpenInAnotherProgramIsNotTakenFromIt) {
  TempDir tmp;
  const fs::path file = tmp.path() / "icon.tga";
  writeBytes(file, "TGA");
  const std::string text = tmp.str() + "\\icon.tga";
  {
    HeldOpen reader(file, FILE_SHARE_READ);
    ASSERT_TRUE(reader.ok());
    auto probe = probeExclusive(text);
    ASSERT_FALSE(probe.ok());
    EXPECT_EQ(probe.failure().kind, FailureKind::ioError);
    EXPECT_FALSE(replaceFile(text, "new").ok());
    EXPECT_TRUE(readFile(text).ok());  // reading beside another reader is fine
    EXPECT_EQ(readBytes(file), "TGA");
    EXPECT_EQ(entries(tmp.path()), 1u);
  }
  {
    // No sharing at all: even a holder that shares everything keeps the probe out.
    HeldOpen generous(file, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    ASSERT_TRUE(generous.ok());
    EXPECT_FALSE(probeExclusive(text).ok());
  }
  {
    auto ours = InputFile::open(text);  // our own reader shares reading only
    ASSERT_TRUE(ours.ok());
    EXPECT_FALSE(probeExclusive(text).ok());
    EXPECT_TRUE(HeldOpen(file, FILE_SHARE_READ).ok());
  }
  EXPECT_TRUE(probeExclusive(text).ok());
  EXPECT_TRUE(replaceFile(text, "new").ok());
  EXPECT_EQ(readBytes(file), "new");
}

// The system says "Access denied." for both; the user needs to know which it is and what to do.
TEST(Win32Files, AReadOnlyOrHeldFileSaysWhatToDoAboutIt) {
  TempDir tmp;
  writeBytes(tmp.path() / "ro.car", "classes=GT");
  ASSERT_TRUE(SetFileAttributesW((tmp.path() / "ro.car").c_str(), FILE_ATTRIBUTE_READONLY));
  writeBytes(tmp.path() / "held.car", "classes=GT");
  HeldOpen holder(tmp.path() / "held.car", 0);
  ASSERT_TRUE(holder.ok());
  const std::string readOnly = tmp.str() + "\\ro.car";
  const std::string held = tmp.str() + "\\held.car";
  const std::string clearIt = "the file is read-only: clear the read-only attribute in its Properties and try again";
  const std::string closeIt =
      "another program has the file open (the game, an editor or a file manager): close it and try again";

  struct Case {
    const char* what;
    Status status;
    FailureKind kind;
    const std::string& reason;
  };
  const Case cases[] = {
      {"probe read-only", probeExclusive(readOnly), FailureKind::unauthorizedAccess, clearIt},
      {"replace read-only", replaceFile(readOnly, "new"), FailureKind::unauthorizedAccess, clearIt},
      {"delete read-only", removeFile(readOnly), FailureKind::unauthorizedAccess, clearIt},
      {"probe held", probeExclusive(held), FailureKind::ioError, closeIt},
      {"read held", readFile(held) ? Status(Done{}) : Status(readFile(held).failure()), FailureKind::ioError, closeIt},
      {"replace held", replaceFile(held, "new"), FailureKind::unauthorizedAccess, closeIt},  // the rename's kind
      {"delete held", removeFile(held), FailureKind::ioError, closeIt},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.status.ok()) << c.what;
    EXPECT_EQ(c.status.failure().kind, c.kind) << c.what;
    EXPECT_EQ(c.status.failure().reason, c.reason) << c.what;
  }

  // Other errors keep the system's words; a read-only folder is no read-only file.
  auto missing = readFile(tmp.str() + "\\absent.car");
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.failure().reason.find("read-only"), std::string::npos);
  EXPECT_EQ(missing.failure().reason.find("another program"), std::string::npos);
  fs::create_directory(tmp.path() / "folder");
  ASSERT_TRUE(SetFileAttributesW((tmp.path() / "folder").c_str(), FILE_ATTRIBUTE_READONLY));
  auto folder = replaceFile(tmp.str() + "\\folder", "new");
  ASSERT_FALSE(folder.ok());
  EXPECT_NE(folder.failure().reason, clearIt);
  SetFileAttributesW((tmp.path() / "folder").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(Win32Files, SameFileThroughShortNamesSlashesAndCase) {
  TempDir tmp;
  writeBytes(tmp.path() / "LongIconName.tga", "TGA");
  writeBytes(tmp.path() / "other.tga", "TGA");
  const std::string text = tmp.str() + "\\LongIconName.tga";
  wchar_t shortName[MAX_PATH] = {};
  ASSERT_NE(GetShortPathNameW(utf8Path(text).c_str(), shortName, MAX_PATH), 0u);
  const std::string shortText = fs::path(shortName).string();
  EXPECT_TRUE(sameFile(text, shortText)) << shortText;
  EXPECT_TRUE(sameFile(text, tmp.str() + "/longiconname.TGA"));
  EXPECT_FALSE(sameFile(text, tmp.str() + "\\other.tga"));
  EXPECT_FALSE(sameFile(text, tmp.str() + "\\absent.tga"));
}

}  // namespace
}  // namespace quorvane::platform
