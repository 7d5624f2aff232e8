/*
 * Checks how the install directory is found in Wine's system.reg, in two layers. The first tests
 * hand text straight to the parser: whole files to findStringValue, single strings to unescape,
 * then truncated and damaged input that must merely produce an answer. The later ones, built only
 * off Windows, put real files on disk, select them through WINEPREFIX or HOME and call
 * readInstallDir. That function keeps its answer between calls, so the last tests rewrite the file
 * and adjust its modification time to pin when it is read again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <chrono>
#include <random>

#include "platform/registry.h"
#include "platform/wine_registry.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;
using platform::readInstallDir;
using platform::wine::findStringValue;
using testing::ScopedEnv;
using testing::TempDir;
using testing::WinePrefix;
using testing::writeBytes;

// Order is priority: when both keys hold the value, the first listed wins even if the file has
// them the other way round, as the row expecting C:\32 over C:\64 shows. These names have single
// backslashes, while the file text doubles them, so names are compared after unescaping.
constexpr std::array<std::string_view, 2> kKeys = {"Software\\Wow6432Node\\SBDT AB\\GTR",
                                                   "Software\\SBDT AB\\GTR"};

// Fixes the keys and the value name, so the table rows differ only in file text.
std::optional<std::string> installDirIn(std::string_view systemReg) {
  return findStringValue(systemReg, kKeys, "InstallDir");
}

// The version line must open the file exactly: the rows with version 1, with a byte-order mark or
// with a REGEDIT4 header all expect nullopt even though a matching value line follows.
const std::string kHead = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
// Ends with a newline so that a row can append its value lines directly. The number after the
// bracket and the #time line have to be passed over; kPlain leaves out #time, so both shapes of
// key header are covered.
const std::string kWow = "[Software\\\\Wow6432Node\\\\SBDT AB\\\\GTR] 1700000000\n#time=1d9e8f7a6b5c4d3\n";
const std::string kPlain = "[Software\\\\SBDT AB\\\\GTR] 1700000000\n";

// An expected "" and nullopt differ: a value that is present but empty gives "", while an absent,
// malformed or non-string value gives nullopt.
struct Case {
  const char* name;
  std::string systemReg;
  std::optional<std::string> expected;
};

TEST(WineRegistry, FindsTheValueAsWineStoresIt) {
  const Case cases[] = {
      {"64-bit prefix", kHead + kWow + "\"InstallDir\"=\"C:\\\\Games\\\\GTR\"\n", "C:\\Games\\GTR"},
      {"32-bit prefix", "WINE REGISTRY Version 2\n#arch=win32\n\n" + kPlain + "\"InstallDir\"=\"D:\\\\GTR\"\n",
       "D:\\GTR"},
      {"among other keys and values",
       kHead + "[Software\\\\Wine] 1\n\"Version\"=\"win7\"\n\n" + kWow +
           "\"Language\"=\"en\"\n@=\"default\"\n\"InstallDir\"=\"C:\\\\GTR\"\n\"Size\"=dword:00000010\n\n"
           "[Software\\\\Other] 1\n\"InstallDir\"=\"C:\\\\Elsewhere\"\n",
       "C:\\GTR"},
      {"Wow6432Node before the plain key, wherever they are",
       kHead + kPlain + "\"InstallDir\"=\"C:\\\\64\"\n" + kWow + "\"InstallDir\"=\"C:\\\\32\"\n", "C:\\32"},
      {"plain key when Wow6432Node has no such value",
       kHead + kWow + "\"Other\"=\"x\"\n" + kPlain + "\"InstallDir\"=\"C:\\\\GTR\"\n", "C:\\GTR"},
      {"other letter case in key and value names",
       kHead + "[SOFTWARE\\\\wow6432NODE\\\\sbdt ab\\\\gtr] 1\n\"INSTALLdir\"=\"C:\\\\GTR\"\n", "C:\\GTR"},
      {"escaped key name", kHead + "[Software\\\\SBDT AB\\\\G\\x54R] 1\n\"InstallDir\"=\"C:\\\\GTR\"\n",
       "C:\\GTR"},
      {"CR LF line ends", "WINE REGISTRY Version 2\r\n" + std::string("[Software\\\\SBDT AB\\\\GTR] 1\r\n") +
                              "\"InstallDir\"=\"C:\\\\GTR\"\r\n",
       "C:\\GTR"},
      {"a later definition replaces an earlier one",
       kHead + kWow + "\"InstallDir\"=\"C:\\\\Old\"\n\"InstallDir\"=\"C:\\\\New\"\n", "C:\\New"},
      {"empty value is present", kHead + kWow + "\"InstallDir\"=\"\"\n", ""},
      {"trailing backslash kept", kHead + kWow + "\"InstallDir\"=\"C:\\\\GTR\\\\\"\n", "C:\\GTR\\"},
      {"blanks kept", kHead + kWow + "\"InstallDir\"=\" C:\\\\GTR \"\n", " C:\\GTR "},
      {"REG_EXPAND_SZ, not expanded", kHead + kWow + "\"InstallDir\"=str(2):\"%ProgramFiles%\\\\GTR\"\n",
       "%ProgramFiles%\\GTR"},
      {"str: form", kHead + kWow + "\"InstallDir\"=str:\"C:\\\\GTR\"\n", "C:\\GTR"},
      {"hex(1) over continued lines",
       kHead + kWow + "\"InstallDir\"=hex(1):43,00,3a,00,5c,00,\\\n  47,00,54,00,\\\n  52,00,00,00\n",
       "C:\\GTR"},
      {"hex(2), upper-case digits", kHead + kWow + "\"InstallDir\"=hex(2):43,00,3A,00,00,00\n", "C:"},
      {"hex(1) without bytes is empty", kHead + kWow + "\"InstallDir\"=hex(1):\n", ""},
      {"hex(1) with an odd last byte", kHead + kWow + "\"InstallDir\"=hex(1):43,00,3a\n", "C"},
      {"hex(1) surrogate pair", kHead + kWow + "\"InstallDir\"=hex(1):3c,d8,c1,df,00,00\n", "\xF0\x9F\x8F\x81"},
      {"text ends at a NUL", kHead + kWow + "\"InstallDir\"=\"C:\\\\GTR\\0junk\"\n", "C:\\GTR"},

      {"key without the value", kHead + kWow + "\"Other\"=\"C:\\\\GTR\"\n@=\"C:\\\\GTR\"\n", std::nullopt},
      {"no key", kHead + "[Software\\\\Wine] 1\n\"InstallDir\"=\"C:\\\\GTR\"\n", std::nullopt},
      {"a subkey is not the key",
       kHead + "[Software\\\\SBDT AB\\\\GTR\\\\Patch] 1\n\"InstallDir\"=\"C:\\\\GTR\"\n", std::nullopt},
      {"a longer name is not the key", kHead + "[Software\\\\SBDT AB\\\\GTR2] 1\n\"InstallDir\"=\"C:\\\\GTR\"\n",
       std::nullopt},
      {"value name is compared whole", kHead + kWow + "\"InstallDir2\"=\"C:\\\\GTR\"\n", std::nullopt},
      {"dword", kHead + kWow + "\"InstallDir\"=dword:00000001\n", std::nullopt},
      {"binary", kHead + kWow + "\"InstallDir\"=hex:43,00,00,00\n", std::nullopt},
      {"multi-string", kHead + kWow + "\"InstallDir\"=str(7):\"C:\\\\GTR\\0\"\n", std::nullopt},
      {"multi-string in hex", kHead + kWow + "\"InstallDir\"=hex(7):43,00,00,00,00,00\n", std::nullopt},
      {"a non-string value decides, the plain key is not consulted",
       kHead + kWow + "\"InstallDir\"=dword:00000001\n" + kPlain + "\"InstallDir\"=\"C:\\\\GTR\"\n",
       std::nullopt},
      {"a malformed line defines nothing",
       kHead + kWow + "\"InstallDir\"=\"C:\\\\Broken\n" + kPlain + "\"InstallDir\"=\"C:\\\\GTR\"\n", "C:\\GTR"},
      {"cut inside the string", kHead + kWow + "\"InstallDir\"=\"C:\\\\Gam", std::nullopt},
      {"cut after an escape", kHead + kWow + "\"InstallDir\"=\"C:\\", std::nullopt},
      {"cut inside continued hex", kHead + kWow + "\"InstallDir\"=hex(1):43,00,\\\n", std::nullopt},
      {"cut inside the key name", kHead + "[Software\\\\Wow6432Node\\\\SBDT", std::nullopt},
      {"hex byte of three digits", kHead + kWow + "\"InstallDir\"=hex(1):430,00\n", std::nullopt},
      {"unknown type", kHead + kWow + "\"InstallDir\"=qword:1\n", std::nullopt},
      {"empty file", "", std::nullopt},
      {"another header", "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\SBDT AB\\GTR]\n\"InstallDir\"=\"C:\\\\GTR\"\n",
       std::nullopt},
      {"an older version", "WINE REGISTRY Version 1\n" + kWow + "\"InstallDir\"=\"C:\\\\GTR\"\n", std::nullopt},
      {"byte-order mark before the header",
       "\xEF\xBB\xBFWINE REGISTRY Version 2\n" + kWow + "\"InstallDir\"=\"C:\\\\GTR\"\n", std::nullopt},
      {"garbage", std::string("\x00\xff[\"\\\n\\x", 7), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(installDirIn(c.systemReg), c.expected);
  }
}

// Octal escapes take up to three digits and hex escapes up to four, the rest being plain text:
// \1012 gives A then 2, and \x00411 gives A then 1. An unknown escape just loses its backslash.
// The sv suffix matters because \09 yields a NUL before the 9, where a length taken from a C
// string would stop.
TEST(WineRegistry, UnescapesWineStrings) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"(\\ \" \' \q)"sv, R"(\ " ' q)"sv},
      {R"(\a\b\e\f\n\r\t\v)"sv, "\a\b\x1b\f\n\r\t\v"sv},
      {R"(\101\1012\0101\7\8\09)"sv, "AA2\b1\a8\0" "9"sv},
      {R"(\x41\x4a\x04A\x0041\x00411\xZ\x)"sv, "AJJAA1xZx"sv},
      {R"(\xe9\xc5TR\x20ac)"sv, "\xC3\xA9\xC3\x85TR\xE2\x82\xAC"sv},
      {R"(\xd83c\xdfc1)"sv, "\xF0\x9F\x8F\x81"sv},  // a pair is joined
      {R"(\xd83cZ|\xdfc1|\xd83c)"sv, "\xEF\xBF\xBDZ|\xEF\xBF\xBD|\xEF\xBF\xBD"sv},  // lone halves
      {"\xC3\x85TR \xF0\x9F\x8F\x81 \xE2\x82\xAC"sv, "\xC3\x85TR \xF0\x9F\x8F\x81 \xE2\x82\xAC"sv},
      {"\xC4 \xE2\x82 \\\xE9"sv, "\xC3\x84 \xC3\xA2\xC2\x82 \xC3\xA9"sv},  // not UTF-8: Latin-1
  };
  for (const auto& [escaped, expected] : cases) {
    SCOPED_TRACE(escaped);
    // The added quote is the terminator and "tail" is text that must stay unread. In the first row
    // the escaped \" must not be taken for that terminator.
    const std::string input = std::string(escaped) + "\"tail";
    const auto result = platform::wine::unescape(input, '"');
    // ASSERT, since the next lines dereference the optional.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->text, expected);
    // The count includes the closing quote. The first row is 11 characters long, so its quote sits
    // at index 11, consumed is 12 and the remainder starts at the t.
    EXPECT_EQ(input.substr(result->consumed), "tail");
  }
  EXPECT_FALSE(platform::wine::unescape("no end", '"'));
  // The text ends in a backslash and a quote, so that quote is escaped and the string never
  // closes.
  EXPECT_FALSE(platform::wine::unescape("escaped end\\\"", '"'));
}

// File and query differ in the case of accented letters too, in the key and in the value name, so
// folding only ASCII letters would find nothing.
TEST(WineRegistry, NamesCompareWithUnicodeCaseMapping) {
  // The literal is split after \xA9 because a hex escape takes every hex digit that follows and
  // would swallow the d of "dition".
  const std::string reg = kHead + "[software\\\\\xC3\xA5tr \xC3\xA9" "dition] 1\n\"\xC3\x89TAT\"=\"C:\\\\x\"\n";
  const std::array<std::string_view, 1> keys = {"SOFTWARE\\\xC3\x85TR \xC3\x89" "DITION"};
  EXPECT_EQ(findStringValue(reg, keys, "\xC3\xA9tat"), "C:\\x");
}

// Apart from the first check the results are discarded: the test passes if each call returns, and
// a crash, an exception or an endless loop breaks it.
TEST(WineRegistry, NoInputMakesItFail) {
  // Every cut of a file that uses each form, and random damage to it, must give an answer.
  const std::string reg = kHead + kWow + "\"InstallDir\"=\"C:\\\\G\\x54R\\101\\xd83c\\xdfc1\xC3\x85\"\n" +
                          kPlain + "\"InstallDir\"=hex(1):43,00,3a,00,\\\n  5c,00,00,00\n" +
                          "\"X\"=str(2):\"a\"\n@=dword:1\n";
  // Shows that the intact text is parsed through to its value; otherwise the damaged copies might
  // exercise little more than the header check. \x54 gives T, \101 gives A, the surrogate pair
  // becomes one four-byte character and the raw UTF-8 bytes stay.
  ASSERT_EQ(installDirIn(reg), "C:\\GTR" "A\xF0\x9F\x8F\x81\xC3\x85");
  // The bound is inclusive, so both the empty text and the whole file are tried.
  for (std::size_t n = 0; n <= reg.size(); ++n) (void)installDirIn(std::string_view(reg).substr(0, n));
  // With a fixed seed the same damage comes back on each run, so a failing round can be repeated.
  std::mt19937 random(12345);
  for (int round = 0; round < 2000; ++round) {
    // A fresh copy per round keeps damage from piling up: at most four bytes differ from the
    // intact text, fewer if a position is drawn twice.
    std::string damaged = reg;
    for (int k = 0; k < 4; ++k) damaged[random() % damaged.size()] = static_cast<char>(random());
    (void)installDirIn(damaged);
  }
}

// --- The lookup through the Wine prefix ---
// (Windows reads the registry itself: registry_win32_test.cpp.)
#ifndef _WIN32

TEST(InstallDir, ReadFromThePrefixInWineprefix) {
  {
    // Each prefix lives in its own block, so it is destroyed before the next one is set up.
    WinePrefix prefix("C:\\Games\\GTR", WinePrefix::Arch::win64);
    EXPECT_EQ(readInstallDir(), "C:\\Games\\GTR");
  }
  {
    // A non-ASCII letter, quotes and a trailing backslash must survive being written to the file
    // and read back.
    WinePrefix prefix("D:\\Spiele\\\xC3\x85TR \"Edition\"\\", WinePrefix::Arch::win32);
    EXPECT_EQ(readInstallDir(), "D:\\Spiele\\\xC3\x85TR \"Edition\"\\");
  }
  {
    WinePrefix prefix(std::nullopt);
    EXPECT_EQ(readInstallDir(), std::nullopt);
  }
}

// Each prefix holds a different path, so the answer itself tells which file was read.
TEST(InstallDir, PrefixSelection) {
  TempDir home;
  writeBytes(home.path() / ".wine" / "system.reg", testing::systemRegText("C:\\Home", WinePrefix::Arch::win64));
  TempDir other;
  writeBytes(other.path() / "system.reg", testing::systemRegText("C:\\Other", WinePrefix::Arch::win32));
  TempDir empty;
  // HOME points at a usable prefix for the whole table. The nullopt rows therefore show that a
  // WINEPREFIX that is set but relative, empty or missing does not fall back to $HOME/.wine; a
  // fallback would return C:\Home.
  ScopedEnv homeEnv("HOME", home.str());

  const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
      {std::nullopt, "C:\\Home"},                   // unset: $HOME/.wine
      {other.str(), "C:\\Other"},                   // set: that prefix
      {"relative/prefix", std::nullopt},            // relative: no prefix at all
      {empty.str(), std::nullopt},                  // a prefix without system.reg
      {(empty.path() / "missing").string(), std::nullopt},
  };
  for (const auto& [wineprefix, expected] : cases) {
    SCOPED_TRACE(wineprefix.value_or("(unset)"));
    ScopedEnv env("WINEPREFIX", wineprefix);
    EXPECT_EQ(readInstallDir(), expected);
  }

  // With neither variable there is no place to look, which must give nullopt and not an error.
  ScopedEnv noPrefix("WINEPREFIX", std::nullopt);
  ScopedEnv noHome("HOME", std::nullopt);
  EXPECT_EQ(readInstallDir(), std::nullopt);
}

TEST(InstallDir, SystemRegThatIsNoFile) {
  TempDir dir;
  ScopedEnv env("WINEPREFIX", dir.str());
  // A directory can exist under the name and even be opened, so finding the path is not enough to
  // read it as a file.
  fs::create_directory(dir.path() / "system.reg");
  EXPECT_EQ(readInstallDir(), std::nullopt);
  // mkfifo fails if the name is already taken, so the directory has to go first.
  fs::remove(dir.path() / "system.reg");
  // ASSERT, because without the FIFO the next check would pass on a missing file and prove
  // nothing. Opening a FIFO for reading normally blocks until a writer appears, so a plain open
  // would hang the test here.
  ASSERT_EQ(::mkfifo((dir.path() / "system.reg").c_str(), 0600), 0);
  EXPECT_EQ(readInstallDir(), std::nullopt);  // and does not wait for a writer
}

// Each step changes the file in another way after an answer was given: new contents, value gone,
// file replaced, file deleted. The earlier answer must not outlive any of them.
TEST(InstallDir, AChangedFileIsSeenAtTheNextCall) {
  WinePrefix prefix("C:\\GTR-A");
  EXPECT_EQ(readInstallDir(), "C:\\GTR-A");
  prefix.setInstallDir("C:\\GTR-B");  // in place, same size, most likely within the same tick
  EXPECT_EQ(readInstallDir(), "C:\\GTR-B");
  prefix.setInstallDir(std::nullopt);
  EXPECT_EQ(readInstallDir(), std::nullopt);

  // Replaced by a new file, as Wine saves it.
  writeBytes(prefix.path() / "system.reg.new", testing::systemRegText("C:\\GTR-C", WinePrefix::Arch::win64));
  // On POSIX a rename replaces the target in one step, so the path now leads to a different inode.
  fs::rename(prefix.path() / "system.reg.new", prefix.systemReg());
  EXPECT_EQ(readInstallDir(), "C:\\GTR-C");
  fs::remove(prefix.systemReg());
  EXPECT_EQ(readInstallDir(), std::nullopt);
}

TEST(InstallDir, AnUnchangedFileIsNotReadAgain) {
  WinePrefix prefix("C:\\GTR-A");
  // The file is made an hour old because a recent stamp is not relied on: the next test runs the
  // same steps without this and expects a fresh read.
  const auto old = fs::last_write_time(prefix.systemReg()) - std::chrono::hours(1);
  fs::last_write_time(prefix.systemReg(), old);
  EXPECT_EQ(readInstallDir(), "C:\\GTR-A");

  // Same inode, size and time: taken as unchanged, so the earlier answer comes back.
  prefix.setInstallDir("C:\\GTR-B");
  fs::last_write_time(prefix.systemReg(), old);
  // The outdated answer is expected on purpose. The file now says C:\GTR-B, so getting C:\GTR-A
  // shows that its contents were not read again.
  EXPECT_EQ(readInstallDir(), "C:\\GTR-A");

  // One nanosecond later is a change.
  fs::last_write_time(prefix.systemReg(), old + std::chrono::nanoseconds(1));
  // The stamp has to be compared at full resolution; rounded to microseconds or seconds it would
  // look unchanged and C:\GTR-A would come back.
  EXPECT_EQ(readInstallDir(), "C:\\GTR-B");

  // The same stamp in another prefix is another file.
  WinePrefix other("C:\\GTR-C");
  EXPECT_EQ(readInstallDir(), "C:\\GTR-C");
}

// Path length, inode and restored time all match the first read, so the stamp alone cannot reveal
// the rewrite. What differs from the test above is its age: a file read so soon after its
// modification time may still change under the same stamp, so that answer must not be reused.
TEST(InstallDir, AFreshFileRewrittenWithinOneTickIsReadAgain) {
  WinePrefix prefix("C:\\GTR-A");
  // Taken before the first read, so that the rewritten file can be given the very stamp that read
  // saw.
  const auto stamp = fs::last_write_time(prefix.systemReg());
  EXPECT_EQ(readInstallDir(), "C:\\GTR-A");
  prefix.setInstallDir("C:\\GTR-B");
  fs::last_write_time(prefix.systemReg(), stamp);  // as a coarse clock would leave it
  EXPECT_EQ(readInstallDir(), "C:\\GTR-B");
}
#endif

}  // namespace
}  // namespace quorvane
