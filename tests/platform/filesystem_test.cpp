#include "platform/filesystem.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/paths.h"
#include "platform/replace_in_place.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

namespace fs = std::filesystem;
using quorvane::testing::readBytes;
using quorvane::testing::ScopedEnv;
using quorvane::testing::TempDir;
using quorvane::testing::writeBytes;

// A prefix whose C: drive is <tmp>/drive_c, as Wine lays it out. On Windows the folder
// drive_c stands in for the drive: c() gives its path text.
class PrefixTest : public ::testing::Test {
 protected:
  PrefixTest() : env_("WINEPREFIX", tmp_.str()) {
    fs::create_directories(tmp_.path() / "drive_c");
#ifndef _WIN32
    fs::create_directories(tmp_.path() / "dosdevices");
    fs::create_directory_symlink("../drive_c", tmp_.path() / "dosdevices" / "c:");
#endif
  }
  fs::path driveC() const { return tmp_.path() / "drive_c"; }
  // The path text of `rest` on drive C:, e.g. c("\\x.car").
  std::string c(std::string_view rest) const {
#ifdef _WIN32
    return tmp_.str() + "\\drive_c" + std::string(rest);
#else
    return "C:" + std::string(rest);
#endif
  }
  TempDir tmp_;
  ScopedEnv env_;
};

// Windows takes path texts as they are (filesystem_win32_test.cpp); only POSIX translates them.
#ifndef _WIN32
TEST_F(PrefixTest, TranslatesDriveLettersAndSeparatorsWithoutNormalising) {
  const std::string p = tmp_.str();
  EXPECT_EQ(translatePath("C:\\Games\\GTR\\GameData\\Teams\\"), p + "/dosdevices/c:/Games/GTR/GameData/Teams/");
  EXPECT_EQ(translatePath("z:\\home"), p + "/dosdevices/z:/home");
  EXPECT_EQ(translatePath("C:\\GTR\\\\GameData"), p + "/dosdevices/c:/GTR//GameData");
  EXPECT_EQ(translatePath("\\GameData\\Teams\\"), "/GameData/Teams/");  // the empty install dir
  EXPECT_EQ(translatePath(""), "");
  EXPECT_EQ(translatePath("/already/native"), "/already/native");
}
#endif

TEST_F(PrefixTest, FindsNamesInAnotherLetterCase) {
  writeBytes(driveC() / "Games" / "GTR" / "GameData" / "Teams" / "GT" / "a.car", "x");
  EXPECT_TRUE(isDirectory(c("\\games\\gtr\\gamedata\\teams\\gt")));
  EXPECT_TRUE(isDirectory(c("\\Games\\GTR\\\\GameData\\Teams\\GT\\")));  // doubled, trailing
  EXPECT_FALSE(isDirectory(c("\\Games\\GTR\\GameData\\Teams\\GT\\a.car")));
  EXPECT_FALSE(isDirectory(c("\\Games\\Missing\\GameData")));
  auto content = readFile(c("\\GAMES\\gtr\\GAMEDATA\\teams\\gt\\A.CAR"));
  ASSERT_TRUE(content.ok()) << content.failure().message();
  EXPECT_EQ(content.value(), "x");
#ifndef _WIN32
  EXPECT_EQ(resolvePath("C:\\games\\GTR\\gamedata\\nothere\\x"),
            tmp_.str() + "/dosdevices/c:/Games/GTR/GameData/nothere/x");
#endif
}

// Windows lists in its own order and matches "*.car" through short names too
// (filesystem_win32_test.cpp); POSIX gives NTFS order and exact extensions.
#ifndef _WIN32
TEST_F(PrefixTest, ListsInNtfsOrderAndMatchesCarFilesInAnyCase) {
  const fs::path team = driveC() / "T";
  for (const char* name : {"b.car", "A.CAR", "c.Car", "d.carx", "e.txt", "_x.car", "\xC3\xA5.car"})
    writeBytes(team / name, "classes=GT");
  fs::create_directory(team / "dir.car");
  fs::create_symlink("b.car", team / "link.car");
  fs::create_symlink("missing.car", team / "dangling.car");
  for (const char* name : {"beta", "Alpha", "_under", "gamma", "\xC3\x85land"}) fs::create_directory(team / name);
  fs::create_directory_symlink("beta", team / "delta");

  auto files = listFilesWithExtension(c("\\T\\"), ".car");
  ASSERT_TRUE(files.ok());
  // Upper-case order puts '_' (0x5F) after the letters; Å (U+00C5) after ASCII.
  EXPECT_EQ(files.value(), (std::vector<std::string>{"A.CAR", "b.car", "c.Car", "link.car", "_x.car", "\xC3\xA5.car"}));
  auto dirs = listDirectories(c("\\T"));
  ASSERT_TRUE(dirs.ok());
  EXPECT_EQ(dirs.value(),
            (std::vector<std::string>{"Alpha", "beta", "delta", "dir.car", "gamma", "_under", "\xC3\x85land"}));

  // A folder of ASCII names only, which most are: the same order. Signs between the upper-
  // and lower-case letters ('[', '_') come after the letters, '{' after those; names that
  // differ only in case go in byte order, a shorter name before a longer one it begins.
  const fs::path ascii = driveC() / "ASCII";
  for (const char* name : {"z.car", "_x.car", "[y.car", "b.car", "a.car", "A.car", "ab.car", "{w.car", "a1.car"})
    writeBytes(ascii / name, "classes=GT");
  for (const char* name : {"ab", "a", "A", "_", "Z"}) fs::create_directory(ascii / name);
  EXPECT_EQ(
      listFilesWithExtension(c("\\ASCII\\"), ".car").value(),
      (std::vector<std::string>{"A.car", "a.car", "a1.car", "ab.car", "b.car", "z.car", "[y.car", "_x.car", "{w.car"}));
  EXPECT_EQ(listDirectories(c("\\ASCII")).value(), (std::vector<std::string>{"A", "a", "ab", "Z", "_"}));
}
#endif

TEST(ReplacementBackups, AreTheNamesOnlyARewriteInPlaceGives) {
  EXPECT_TRUE(isReplacementBackup(backupNameFor("a.car")));
  for (const std::string& name :
       {temporaryNameFor("a.car"), std::string(".qv-0123456789ABCDEF.bak"), std::string(".qv-0123456789abcde.bak"),
        std::string("qv-0123456789abcdef.bak"), std::string(".qv-0123456789abcdef.bak.car"), std::string("a.car")})
    EXPECT_FALSE(isReplacementBackup(name)) << name;
}

// The car scan learns from its own listing which folders a killed rewrite left a backup in.
TEST_F(PrefixTest, AListingOfCarFilesAlsoNamesTheBackupsBesideThem) {
  const fs::path team = driveC() / "T";
  for (const std::string& name : {std::string("a.car"), std::string("B.CAR"), backupNameFor("a.car"),
                                  backupNameFor("gone.car"), temporaryNameFor("B.CAR"), std::string("x.bak")})
    writeBytes(team / name, "classes=GT");
  fs::create_directory(team / "dir.car");

  std::vector<std::string> backups;
  auto files = listFilesWithExtension(c("\\T\\"), ".car", backups);
  ASSERT_TRUE(files.ok()) << files.failure().message();
  EXPECT_EQ(files.value(), listFilesWithExtension(c("\\T\\"), ".car").value());
  std::sort(backups.begin(), backups.end());
  std::vector<std::string> wanted{backupNameFor("a.car"), backupNameFor("gone.car")};
  std::sort(wanted.begin(), wanted.end());
  EXPECT_EQ(backups, wanted);
}

TEST_F(PrefixTest, ListingFailuresComeBackAsValues) {
  writeBytes(driveC() / "file", "");
  for (const std::string& path : {c("\\nothing"), c("\\file")}) {
    auto r = listDirectories(path);
    ASSERT_FALSE(r.ok()) << path;
    EXPECT_EQ(r.failure().path, path);
    EXPECT_NE(r.failure().fullDescription().find(path), std::string::npos);
  }
  EXPECT_EQ(listDirectories(c("\\nothing")).failure().kind, FailureKind::fileNotFound);
}

TEST_F(PrefixTest, ReplaceFileKeepsModeAndLeavesNoTemporary) {
  const fs::path file = driveC() / "GameData" / "x.car";
  writeBytes(file, "old");
  fs::permissions(file, fs::perms(0640));
  ASSERT_TRUE(replaceFile(c("\\GameData\\X.CAR"), "new\r\n").ok());
  EXPECT_EQ(readBytes(file), "new\r\n");
#ifndef _WIN32  // Windows has no permission bits; its attributes: filesystem_win32_test.cpp
  EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
#endif
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);

  ASSERT_TRUE(replaceFile(c("\\GameData\\ATR.GDB"), "season").ok());
  EXPECT_EQ(readBytes(driveC() / "GameData" / "ATR.GDB"), "season");
}

TEST_F(PrefixTest, AReadOnlyFileIsNotReplaced) {
  const fs::path file = driveC() / "x.car";
  writeBytes(file, "protected");
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  auto r = replaceFile(c("\\x.car"), "new");
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.failure().path, c("\\x.car"));
  EXPECT_EQ(readBytes(file), "protected");
  EXPECT_EQ(std::distance(fs::directory_iterator(driveC()), fs::directory_iterator()), 1);
}

#ifndef _WIN32  // links need a privilege on Windows and its game folders do not hold them
TEST_F(PrefixTest, ReplaceFileWritesThroughALink) {
  writeBytes(driveC() / "shared" / "real.car", "old");
  fs::create_directories(driveC() / "team");
  fs::create_symlink("../shared/real.car", driveC() / "team" / "a.car");
  ASSERT_TRUE(replaceFile(c("\\team\\a.car"), "new").ok());
  EXPECT_TRUE(fs::is_symlink(driveC() / "team" / "a.car"));
  EXPECT_EQ(readBytes(driveC() / "shared" / "real.car"), "new");
}
#endif

std::string g_failStep;
bool failStep(std::string_view step, std::string_view, std::string* reason) {
  if (step != g_failStep) return false;
  *reason = "injected fault";
  return true;
}

TEST_F(PrefixTest, AFailedReplaceLeavesTheOriginalAndNoTemporary) {
  const fs::path file = driveC() / "x.car";
  writeBytes(file, "original");
  for (const char* step : {"create", "write", "fsync", "rename"}) {
    g_failStep = step;
    setFaultHook(failStep);
    auto r = replaceFile(c("\\x.car"), "replacement");
    setFaultHook(nullptr);
    ASSERT_FALSE(r.ok()) << step;
    EXPECT_EQ(r.failure().path, c("\\x.car"));
    EXPECT_EQ(r.failure().reason, "injected fault");
    EXPECT_EQ(readBytes(file), "original") << step;
    EXPECT_EQ(std::distance(fs::directory_iterator(driveC()), fs::directory_iterator()), 1) << step;
  }
  EXPECT_FALSE(replaceFile(c("\\missing\\x.car"), "y").ok());
}

TEST_F(PrefixTest, IconOperationsFollowWindowsReadOnlyRules) {
  const fs::path src = driveC() / "icon.tga";
  writeBytes(src, "TGA");
  EXPECT_TRUE(probeExclusive(c("\\icon.tga")).ok());
  EXPECT_FALSE(probeExclusive(c("\\none.tga")).ok());
  EXPECT_FALSE(probeExclusive(c("\\")).ok());
  fs::permissions(src, fs::perms(0444));
  EXPECT_FALSE(probeExclusive(c("\\icon.tga")).ok());  // also as root: no write bit is read-only
  EXPECT_TRUE(fs::exists(src));
  writeBytes(driveC() / "ATRIcon.tga", "TGA");
  EXPECT_TRUE(sameFile(c("\\icon.tga"), c("\\ICON.TGA")));
  EXPECT_FALSE(sameFile(c("\\icon.tga"), c("\\ATRIcon.tga")));
  EXPECT_FALSE(sameFile(c("\\icon.tga"), c("\\none.tga")));
}

TEST_F(PrefixTest, ReadingADirectoryFails) {
  fs::create_directories(driveC() / "a.car");
  auto r = readFile(c("\\a.car"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.failure().action, "open");  // a directory is not opened as a file
#ifdef _WIN32
  EXPECT_EQ(r.failure().kind, FailureKind::unauthorizedAccess);
#endif
  EXPECT_FALSE(readFile(c("\\b.car")).ok());
}

// Many files read side by side, a folder's through one handle of it, give what reading
// each by itself gives: its bytes, or the same failure.
TEST_F(PrefixTest, ReadingManyFilesGivesWhatReadingEachGives) {
  writeBytes(driveC() / "GT" / "T1" / "a.car", "a");
  writeBytes(driveC() / "GT" / "T1" / "b.car", "b");
  writeBytes(driveC() / "GT" / "T2" / "c.car", "c");
  fs::create_directories(driveC() / "GT" / "T2" / "dir.car");
  const std::vector<std::string> paths = {
      c("\\GT\\T2\\c.car"),   c("\\GT\\T1\\a.car"),   c("\\GT\\T1\\missing.car"),
      c("\\gt\\t1\\B.CAR"),  // another letter case, folder and name
      c("\\GT\\T2\\dir.car"), c("\\GT\\None\\x.car"), c("\\GT\\T1\\b.car"),
  };
  const std::vector<Result<std::string>> read = readFiles(paths);
  ASSERT_EQ(read.size(), paths.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    const Result<std::string> alone = readFile(paths[i]);
    ASSERT_EQ(read[i].ok(), alone.ok());
    if (alone)
      EXPECT_EQ(read[i].value(), alone.value());
    else
      EXPECT_EQ(read[i].failure().message(), alone.failure().message());
  }
  EXPECT_EQ(read[3].ok() ? read[3].value() : "", "b");
}

// Reading with recovery puts each folder's leftovers back before its files are read, in
// the order of the folders, and stops putting back at the first folder that fails: the
// folders after it, and those it was not asked to clear, are read as they are.
TEST_F(PrefixTest, ReadingAfterRecoveryPutsEachFolderBackBeforeItsFilesAreRead) {
  const std::string old = "classes=\"ATR, GT\"\r\nTyres=Soft\r\n", torn = "classes=\"GT\"\r\nTyres=Soft\r\nSoft\r\n";
  const auto tear = [&](const char* folder) {
    writeBytes(driveC() / folder / "a.car", torn);
    writeBytes(driveC() / folder / backupNameFor("a.car"), old);
  };
  const auto pathOf = [&](const char* folder) { return c("\\" + std::string(folder) + "\\a.car"); };
  const std::vector<std::string> paths = {pathOf("Second"), pathOf("First"), pathOf("Clean"), pathOf("Other")};
  const std::set<std::string> dirs = {c("\\Clean"), c("\\First"), c("\\OnlyCleared"), c("\\Second")};
  const auto readAll = [&](Status& status) {
    std::vector<std::string> read(paths.size());
    status = readFilesAfterRecovery(
        dirs, paths, [&](std::size_t i, Result<std::string> bytes) { read[i] = bytes ? bytes.value() : "unreadable"; });
    return read;
  };
  writeBytes(driveC() / "Clean" / "a.car", old);
  writeBytes(driveC() / "OnlyCleared" / temporaryNameFor("x.car"), "half");
  for (const char* folder : {"First", "Second", "Other"}) tear(folder);

  Status status = Done{};
  EXPECT_EQ(readAll(status), (std::vector<std::string>{old, old, old, torn}));
  EXPECT_TRUE(status.ok());
  for (const char* folder : {"First", "Second"}) EXPECT_FALSE(fs::exists(driveC() / folder / backupNameFor("a.car")));
  EXPECT_FALSE(fs::exists(driveC() / "OnlyCleared" / temporaryNameFor("x.car")));
  EXPECT_TRUE(fs::exists(driveC() / "Other" / backupNameFor("a.car")));

  tear("First");
  tear("Second");
  setFaultHook([](std::string_view step, std::string_view nativePath, std::string* reason) {
    if (step != "rewrite" || nativePath.find("First") == std::string_view::npos) return false;
    *reason = "injected fault";
    return true;
  });
  const std::vector<std::string> read = readAll(status);
  setFaultHook(nullptr);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.failure().path, pathOf("First"));
  EXPECT_EQ(read, (std::vector<std::string>{torn, torn, old, torn}));
  for (const char* folder : {"First", "Second"}) EXPECT_TRUE(fs::exists(driveC() / folder / backupNameFor("a.car")));
}

// A file larger than the limit is not read: it is refused on opening, before any byte.
TEST_F(PrefixTest, FilesAboveTheSizeLimitAreNotRead) {
  const fs::path atLimit = driveC() / "limit.car", above = driveC() / "above.car";
  writeBytes(atLimit, "");
  writeBytes(above, "");
  fs::resize_file(atLimit, kLargestReadableFile);  // sparse: no disk space, no time
  fs::resize_file(above, kLargestReadableFile + 1);
  EXPECT_TRUE(InputFile::open(c("\\limit.car")).ok());
  for (const char* name : {"\\above.car", "\\ABOVE.CAR"}) {
    auto r = InputFile::open(c(name));
    ASSERT_FALSE(r.ok()) << name;
    EXPECT_EQ(r.failure().message(), "Could not read '" + c(name) +
                                         "': it is larger than 64 MiB, far more than "
                                         "any car file or icon holds");
    EXPECT_EQ(readFile(c(name)).failure().kind, FailureKind::fileTooLarge);
  }
  EXPECT_EQ(fs::file_size(above), kLargestReadableFile + 1);
}

// Every file a command would replace, and every folder it writes in, looked at before
// its first write, and nothing changed by the looking.
TEST_F(PrefixTest, WhatCannotBeReplacedIsFoundBeforeAnythingIsWritten) {
  writeBytes(driveC() / "GameData" / "Teams" / "T" / "a.car", "a");
  writeBytes(driveC() / "GameData" / "Teams" / "T" / "ro.car", "ro");
  fs::permissions(driveC() / "GameData" / "Teams" / "T" / "ro.car",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
  fs::create_directories(driveC() / "GameData" / "Teams" / "T" / "dir.car");
  const std::string a = c("\\GameData\\Teams\\T\\a.car"), readOnly = c("\\GameData\\Teams\\T\\ro.car"),
                    folder = c("\\GameData\\Teams\\T\\dir.car"), season = c("\\GameData\\ATR.GDB");
  const auto listing = [&] {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(tmp_.path())) names.push_back(e.path().string());
    std::sort(names.begin(), names.end());
    return names;
  };
  const std::vector<std::string> before = listing();

  struct Case {
    const char* what;
    std::vector<PlannedWrite> writes;
    std::string refused;  // the path named, or empty when all can be made
  };
  const Case cases[] = {
      {"a car file, a new season file, a file and a folder not there",
       {{a}, {season}, {c("\\GameData\\gone.car")}, {c("\\Gone\\x.car")}},
       ""},
      {"a read-only car file after one that can be replaced", {{a}, {readOnly}, {season}}, readOnly},
      {"a read-only file to delete", {{readOnly, Replacement::NewFile}}, readOnly},
      {"a folder where the file should be", {{folder}}, folder},
  };
  for (const Case& k : cases) {
    const Status checked = checkReplaceable(k.writes);
    if (k.refused.empty()) {
      EXPECT_TRUE(checked.ok()) << k.what << ": " << checked.failure().message();
      continue;
    }
    ASSERT_FALSE(checked.ok()) << k.what;
    EXPECT_EQ(checked.failure().kind, FailureKind::notReplaceable) << k.what;
    EXPECT_EQ(checked.failure().path, k.refused) << k.what;
  }
#ifdef _WIN32
  EXPECT_EQ(checkReplaceable({{readOnly}}).failure().reason,
            "the file is read-only: clear the read-only attribute in its Properties and try again");
#else
  EXPECT_EQ(checkReplaceable({{readOnly}}).failure().reason, "the file is read-only");
#endif

  // A folder that takes no new file is named once for all its files, before any of them.
  static int probes;
  probes = 0;
  setFaultHook([](std::string_view step, std::string_view, std::string* reason) {
    if (step != "probe") return false;
    ++probes;
    *reason = "ignored: the folder refuses as a protected one does";
    return true;
  });
  const Status protectedFolder = checkReplaceable({{a}, {readOnly}, {c("\\GameData\\Teams\\T\\new.car")}});
  setFaultHook(nullptr);
  ASSERT_FALSE(protectedFolder.ok());
  EXPECT_EQ(probes, 1);
  EXPECT_EQ(protectedFolder.failure().kind, FailureKind::protectedFolder);
  EXPECT_EQ(protectedFolder.failure().path, c("\\GameData\\Teams\\T"));
#ifdef _WIN32
  EXPECT_EQ(protectedFolder.failure().reason, "Windows does not let this user create files in it");
#else
  EXPECT_EQ(protectedFolder.failure().reason, "this user may not create files in it (see its permissions)");
#endif
  EXPECT_EQ(listing(), before);
}

#ifndef _WIN32
// What is not a regular file is refused at once, never waited for: a FIFO with no writer,
// a link to one, a link to a device that never ends.
TEST_F(PrefixTest, OnlyRegularFilesAreOpenedAndNothingBlocks) {
  ASSERT_EQ(mkfifo((driveC() / "fifo.car").c_str(), 0644), 0);
  fs::create_symlink(driveC() / "fifo.car", driveC() / "tofifo.car");
  fs::create_symlink("/dev/zero", driveC() / "zero.car");
  fs::create_symlink("/dev/null", driveC() / "null.tga");
  for (const char* name : {"\\fifo.car", "\\tofifo.car", "\\zero.car", "\\FIFO.CAR", "\\null.tga"}) {
    auto r = readFile(c(name));
    ASSERT_FALSE(r.ok()) << name;
    EXPECT_EQ(r.failure().message(), "Could not open '" + c(name) + "': it is not a regular file");
    EXPECT_FALSE(probeExclusive(c(name)).ok()) << name;
  }
}
#endif

}  // namespace
}  // namespace quorvane::platform
