// What the file layer does on Windows where Windows differs from POSIX: path texts as they are,
// the system's listing order and pattern matching, attributes and sharing.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/failure_reason_win32.h"
#include "platform/file_lock.h"
#include "platform/file_removal.h"
#include "platform/filesystem.h"
#include "platform/paths.h"
#include "platform/utf16_win32.h"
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
      : h_(CreateFileW(win32::filePath(file.wstring()).c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0,
                       nullptr)) {}
  ~HeldOpen() { release(); }
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  void release() {
    if (ok()) CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE h_;
};

// A hold that never clears is not waited for in tests that are about something else.
class SharingPatience {
 public:
  explicit SharingPatience(std::chrono::milliseconds patience) { setSharingPatience(patience); }
  ~SharingPatience() { setSharingPatience(kSharingPatience); }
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
  const SharingPatience none(std::chrono::milliseconds(0));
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
  const SharingPatience none(std::chrono::milliseconds(0));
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

// Long paths are given the long-path form, made as the system normalises a short one.
TEST(Win32Paths, LongPathsTakeTheLongPathForm) {
  const std::wstring deep = L"C:\\Games\\" + std::wstring(300, L'x') + L"\\a.car";
  const std::wstring unc = L"\\\\server\\share\\" + std::wstring(300, L'y');
  struct Case {
    std::wstring path, expected;
  };
  const Case cases[] = {
      {L"C:\\Games\\GTR\\\\GameData\\a.car", L"C:\\Games\\GTR\\\\GameData\\a.car"},  // short: as it is
      {deep, L"\\\\?\\" + deep},
      {L"C:/Games//" + std::wstring(300, L'x') + L"/./b/../a.car", L"\\\\?\\" + deep},
      {unc, L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'y')},
      {L"\\\\?\\" + deep, L"\\\\?\\" + deep},
  };
  for (const Case& c : cases) EXPECT_EQ(win32::filePath(c.path), c.expected) << win32::narrow(c.path);
}

TEST(Win32Files, PathsPastThreeHundredCharactersWork) {
  const SharingPatience none(std::chrono::milliseconds(0));
  TempDir tmp;
  const std::string deep =
      tmp.str() + "\\" + std::string(120, 'a') + "\\" + std::string(120, 'b') + "\\" + std::string(120, 'c');
  ASSERT_TRUE(CreateDirectoryW(win32::filePath(tmp.str() + "\\" + std::string(120, 'a')).c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(
      win32::filePath(tmp.str() + "\\" + std::string(120, 'a') + "\\" + std::string(120, 'b')).c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(win32::filePath(deep).c_str(), nullptr));
  const std::string car = deep + "\\a.car";
  ASSERT_GT(car.size(), 370u);

  ASSERT_TRUE(replaceFile(car, "new").ok());
  ASSERT_TRUE(replaceFile(car, "newer").ok());
  EXPECT_EQ(readFile(car).value(), "newer");
  EXPECT_TRUE(isDirectory(deep));
  EXPECT_EQ(listFilesWithExtension(deep, ".car").value(), std::vector<std::string>{"a.car"});
  EXPECT_EQ(listDirectories(tmp.str() + "\\" + std::string(120, 'a')).value(),
            std::vector<std::string>{std::string(120, 'b')});
  EXPECT_TRUE(checkReplaceable({{car}, {deep + "\\ATR.GDB"}}).ok());
  {
    HeldOpen game(utf8Path(car), FILE_SHARE_READ);
    ASSERT_TRUE(game.ok());
    EXPECT_EQ(checkReplaceable({{car}}).failure().kind, FailureKind::notReplaceable);
  }
  {
    Result<InstallationLock> lock = InstallationLock::acquire(deep);
    ASSERT_TRUE(lock.ok()) << lock.failure().message();
  }
  EXPECT_TRUE(recoverInterruptedReplacements(deep).ok());
  ASSERT_TRUE(removeFile(car).ok());
  EXPECT_FALSE(readFile(car).ok());
}

// The game holds a car file open: the reason names it where the Restart Manager can tell.
TEST(Win32Files, AFileHeldOpenNamesTheProgramThatHoldsIt) {
  const SharingPatience none(std::chrono::milliseconds(0));
  TempDir tmp;
  writeBytes(tmp.path() / "a.car", "classes=GT");
  const std::string car = tmp.str() + "\\a.car";
  HeldOpen game(tmp.path() / "a.car", FILE_SHARE_READ);
  ASSERT_TRUE(game.ok());

  win32::setHolderLookup([](std::string_view) { return std::vector<std::string>{"GTR", "Notepad"}; });
  const Status named = checkReplaceable({{car}});
  win32::setHolderLookup(nullptr);
  ASSERT_FALSE(named.ok());
  EXPECT_EQ(named.failure().message(),
            "Could not replace '" + car + "': the file is open in GTR and Notepad: close it there and try again");

  // The Restart Manager itself: Wine's knows no holder, Windows names this program.
  const Status asked = checkReplaceable({{car}});
  ASSERT_FALSE(asked.ok());
  const std::string& reason = asked.failure().reason;
  EXPECT_TRUE(reason.starts_with("the file is open in ") || reason.starts_with("another program has the file open"))
      << reason;
}

// A virus scanner opens a new file for a moment: a hold that clears is waited out, one that
// does not is told once the patience is over.
TEST(Win32Files, AHoldThatClearsSoonIsWaitedOut) {
  TempDir tmp;
  writeBytes(tmp.path() / "a.car", "old");
  const std::string car = tmp.str() + "\\a.car";
  {
    const SharingPatience patience(std::chrono::milliseconds(5000));
    HeldOpen scanner(tmp.path() / "a.car", FILE_SHARE_READ);
    ASSERT_TRUE(scanner.ok());
    std::thread clears([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      scanner.release();
    });
    const Status checked = checkReplaceable({{car}});
    const Status replaced = replaceFile(car, "new");
    clears.join();
    EXPECT_TRUE(checked.ok()) << checked.failure().message();
    EXPECT_TRUE(replaced.ok()) << replaced.failure().message();
    EXPECT_EQ(readBytes(tmp.path() / "a.car"), "new");
  }
  const SharingPatience patience(std::chrono::milliseconds(100));
  HeldOpen game(tmp.path() / "a.car", FILE_SHARE_READ);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(replaceFile(car, "newer").ok());
  EXPECT_FALSE(removeFile(car).ok());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(readBytes(tmp.path() / "a.car"), "new");
}

// Program Files, which a standard user cannot change, is named as such.
TEST(Win32Files, AProtectedFolderIsToldInTheUsersTerms) {
  TempDir tmp;
  fs::create_directories(tmp.path() / "Program Files (x86)" / "GTR" / "GameData");
  ScopedEnv programFiles("ProgramFiles(x86)", tmp.str() + "\\Program Files (x86)");
  setFaultHook([](std::string_view step, std::string_view, std::string* reason) {
    *reason = "refused";
    return step == "probe";
  });
  const Status inProgramFiles = checkFolderWritable(tmp.str() + "\\Program Files (x86)\\GTR\\GameData");
  const Status elsewhere = checkFolderWritable(tmp.str());
  setFaultHook(nullptr);
  ASSERT_FALSE(inProgramFiles.ok());
  EXPECT_EQ(inProgramFiles.failure().kind, FailureKind::protectedFolder);
  EXPECT_EQ(inProgramFiles.failure().reason, "Windows lets only an administrator change files in Program Files");
  ASSERT_FALSE(elsewhere.ok());
  EXPECT_EQ(elsewhere.failure().reason, "Windows does not let this user create files in it");
  // Without the fault, the folder takes new files, and the test leaves none behind.
  EXPECT_TRUE(checkFolderWritable(tmp.str()).ok());
  EXPECT_EQ(entries(tmp.path()), 1u);
}

// The lock file is nothing a player needs to see. Wine hides names that start with a dot
// anyway, so a lock of another name shows that the attribute is given.
TEST(Win32Files, TheLockFileIsHidden) {
  TempDir tmp;
  fs::create_directory(tmp.path() / "GameData");
  {
    Result<FileLock> lock = FileLock::acquire(tmp.str() + "\\counter.lock");
    ASSERT_TRUE(lock.ok());
    Result<InstallationLock> installation = InstallationLock::acquire(tmp.str() + "\\GameData");
    ASSERT_TRUE(installation.ok());
  }
  for (const fs::path& file : {tmp.path() / "counter.lock", tmp.path() / "GameData" / ".quorvane.lock"}) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << file;
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN) << file;
  }
}

}  // namespace
}  // namespace quorvane::platform
