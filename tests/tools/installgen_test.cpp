/*
 * Checks the generator of game installations, the registry text it writes and the reader that
 * judges car files. Small installations are compared with counts worked out by hand, and a larger
 * one is walked on disk and held against the summary the generator returned. The registry tests
 * look at the text alone, without a folder. Most counts rest on examineCarFile's two answers, so
 * its table of cases comes first.
 */
#include "installgen/installgen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "installgen/car_facts.h"
#include "installgen/registry_text.h"
#include "support/temp_dir.h"

namespace ig = quorvane::installgen;
namespace fs = std::filesystem;
using quorvane::testing::readBytes;
using quorvane::testing::TempDir;
using quorvane::testing::writeBytes;

namespace {

// Goes through u8string so the bytes are taken as UTF-8, whatever the system's narrow encoding is.
fs::path u8(const std::string& s) { return fs::path(std::u8string(s.begin(), s.end())); }

std::vector<std::string> names(const auto& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.name);
  return out;
}

// Every entry below `root`: files with their bytes, links with their targets, directories.
std::map<std::string, std::string> snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  // The iterator does not enter linked folders by default; the prefix's z: link leads to / and
  // would otherwise pull in the whole file system.
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    // The link test has to come first below, because is_directory() follows links and would report
    // c: and z: as plain folders.
    const std::string rel = fs::relative(it->path(), root).generic_string();
    if (it->is_symlink()) out[rel] = "link " + fs::read_symlink(it->path()).string();
    else if (it->is_directory()) out[rel] = "dir";
    else out[rel] = "file " + readBytes(it->path());
  }
  return out;
}

// The smallest grid with round numbers: 1 model * 2 teams * 8 cars = 16 car files a class, 48 over
// the three classes.
ig::Options small(std::uint64_t seed, bool extras) {
  ig::Options o;
  o.seed = seed;
  o.models = 1;
  o.teams = 2;
  o.cars = 8;  // 16 car files a class: one full block of class line forms
  o.locations = 6;
  o.layouts = 2;
  o.extras = extras;
  return o;
}

}  // namespace

// The reference reader every other count rests on.
TEST(CarFacts, FollowsTheTwoTestsLineByLine) {
  struct Case {
    const char* bytes;
    bool qualifies;
    int classLines;
  };
  // The two answers differ. A file qualifies when a line begins with "classes" in any letter case,
  // so "ClassesX" is enough; a class line also needs the "=" right after the word, so CLASSES =
  // "GT" qualifies with a count of 0. A blank or tab before the word defeats both.
  const Case cases[] = {
      {"Classes=\"GT, Alpha\"\r\n", true, 1},
      {"\xEF\xBB\xBF" "classes=GT\r\nNumber=1\r\n", true, 1},  // the mark is not part of the line
      {"CLASSES = \"GT\"\r\n", true, 0},
      {" Classes=\"GT\"\r\n", false, 0},
      {"\tCLASSES=GT\n", false, 0},
      {"ClassesX\n", true, 0},
      {"Number=1\rClasses=GT\rCLASSES=NGT", true, 2},  // lone CRs, no end after the last
      {"a\n\n\r\n\rclasses=\n", true, 1},             // empty lines of every kind
      {"Number=1\r\n// classes=GT\r\n", false, 0},
      {"", false, 0},
  };
  for (const Case& c : cases) {
    const ig::CarFacts facts = ig::examineCarFile(c.bytes);
    EXPECT_EQ(facts.qualifies, c.qualifies) << c.bytes;
    EXPECT_EQ(facts.classLines, c.classLines) << c.bytes;
  }
}

TEST(InstallGen, SmallInstallationHoldsWhatWasCountedByHand) {
  // Two seeds, because the counts and names must not depend on the seed.
  for (std::uint64_t seed : {5u, 6u}) {
    TempDir dir;
    const ig::Summary s = ig::generate(dir.path(), small(seed, true));

    // Per class one block of 16 forms: 14 qualify, 14 class lines in 13 files; GT adds the twins.
    EXPECT_EQ(s.carFiles, 50u);
    // The two twins raise GT from 14 to 16. Likewise 3 * 16 + 2 = 50 car files, 3 * 14 + 2 = 44
    // class lines and 3 * 13 + 2 = 41 taggable files.
    EXPECT_EQ(s.qualifying, (std::array<std::size_t, 3>{16, 14, 14}));
    EXPECT_EQ(s.classLines, 44u);
    EXPECT_EQ(s.taggableFiles, 41u);
    EXPECT_EQ(s.strayCarFiles, 3u);
    EXPECT_EQ(s.otherFiles, 23u);

    // The order matters: the checks below reach GT, NGT and 24H by index 0, 1 and 2.
    EXPECT_EQ(names(s.classes), (std::vector<std::string>{"GT", "NGT", "24H"}));
    const ig::ModelEntry& gt = s.classes[0].models.at(0);
    // The literal is split since \x98 would otherwise take the d and e after it as further hex
    // digits.
    EXPECT_EQ(names(gt.teams), (std::vector<std::string>{"Team 01", "Team \xC3\x98" "deg\xC3\xA5rd"}));
    // The first car has its extension in capitals, so code that looks for ".car" exactly would
    // miss it.
    EXPECT_EQ(names(gt.teams[0].cars),
              (std::vector<std::string>{"car_0001.CAR", "car_0002.car", "car_0003.car", "car_0004.car", "car_0005.car",
                                        "car_0006.car", "car_0007.car", "car_0008.car", "twin.car"}));
    EXPECT_EQ(gt.teams[1].cars.back().name, "twin.car");
    EXPECT_EQ(names(s.classes[1].models), (std::vector<std::string>{"Model 001", "Model Empty"}));
    EXPECT_EQ(names(s.classes[2].models[0].teams), (std::vector<std::string>{"Team 01", "Team 02", "Team Spare"}));
    EXPECT_TRUE(s.classes[2].models[0].teams[2].cars.empty());

    // "Shared" and "shared" are two folders, so this test needs a file system that tells letter
    // case apart.
    EXPECT_EQ(names(s.locations), (std::vector<std::string>{"Location 01", "Location 02", "Location 03", "Location 04",
                                                            "Location 05", "Location 06", "Shared", "shared"}));
    // Duplicates stay in the list: "National" comes once from Location 05 and once from Location
    // 06. The folder "shared" adds no track, so 8 locations give these 11 names.
    EXPECT_EQ(s.trackNames,
              (std::vector<std::string>{"Location 01", "Location 02 Layout 1", "Location 03 Layout 1",
                                        "Location 03 Layout 2", "comments", "Location 05 Layout 1", "National",
                                        "Location 06 Layout 1", "Location 06 Layout 2", "National", "Shared"}));

    // Where the pieces are, as a Wine prefix has them.
    EXPECT_EQ(s.prefix, fs::canonical(dir.path()));
    EXPECT_EQ(s.gameData, s.prefix / "drive_c" / "Games" / "GTR" / "GameData");
    EXPECT_EQ(s.installDir, "C:\\Games\\GTR");
    // Compares the link's own text; a relative target keeps working if the prefix is moved.
    EXPECT_EQ(fs::read_symlink(s.prefix / "dosdevices" / "c:"), fs::path("../drive_c"));
    EXPECT_EQ(fs::read_symlink(s.prefix / "dosdevices" / "z:"), fs::path("/"));
    EXPECT_TRUE(fs::is_regular_file(s.gameData / "Teams" / "GT" / "Model 001" / u8(gt.teams[1].name) / "twin.car"));
    // Location 03 has this folder, yet its layouts are the two tracks listed for it above.
    EXPECT_TRUE(fs::is_directory(s.gameData / "Locations" / "Location 03" / "Comments"));
    EXPECT_TRUE(fs::is_directory(s.gameData / "Locations" / "shared" / "Textures"));
    // With default place and architecture, the file on disk is the text systemRegText gives for
    // default content.
    EXPECT_EQ(readBytes(s.prefix / "system.reg"), ig::systemRegText({}));
  }
}

TEST(InstallGen, PlainGridHasNoExtras) {
  TempDir dir;
  const ig::Summary s = ig::generate(dir.path(), small(5, false));
  // The bare grid: 3 classes * 16 = 48 car files, and 3 * 14 = 42 class lines, with no twins to
  // add.
  EXPECT_EQ(s.carFiles, 48u);
  EXPECT_EQ(s.qualifying, (std::array<std::size_t, 3>{14, 14, 14}));
  EXPECT_EQ(s.classLines, 42u);
  EXPECT_EQ(s.strayCarFiles, 0u);
  EXPECT_EQ(names(s.classes[0].models[0].teams), (std::vector<std::string>{"Team 01", "Team 02"}));
  // The number of layouts runs 0, 1, 2 and starts again at Location 04. A location without layouts
  // gives a track of its own name, so six locations give 1 + 1 + 2 + 1 + 1 + 2 = 8 tracks.
  EXPECT_EQ(s.trackNames, (std::vector<std::string>{"Location 01", "Location 02 Layout 1", "Location 03 Layout 1",
                                                     "Location 03 Layout 2", "Location 04", "Location 05 Layout 1",
                                                     "Location 06 Layout 1", "Location 06 Layout 2"}));
  EXPECT_FALSE(fs::exists(s.gameData / "Teams" / "Historic"));
}

TEST(InstallGen, SameSeedGivesTheSameBytesAndAnotherSeedOthers) {
  ig::Options o;
  o.seed = 42;
  TempDir a, b, c;
  ig::generate(a.path(), o);
  ig::generate(b.path(), o);
  const auto first = snapshot(a.path());
  // Guards the equality below against two trees that are both almost empty.
  EXPECT_GT(first.size(), 100u);
  EXPECT_EQ(first, snapshot(b.path()));

  o.seed = 43;
  ig::generate(c.path(), o);
  const auto other = snapshot(c.path());
  EXPECT_NE(first, other);
  // Only the contents change with the seed, not the names.
  std::vector<std::string> keysFirst, keysOther;
  // Map keys come out sorted, so the two lists can be compared without regard to the order on
  // disk.
  for (const auto& [k, v] : first) keysFirst.push_back(k);
  for (const auto& [k, v] : other) keysOther.push_back(k);
  EXPECT_EQ(keysFirst, keysOther);
}

// The summary must describe the files on disk, and the files must hold the awkward forms
// they promise; both checked by walking the tree independently of the generator.
TEST(InstallGen, FilesOnDiskMatchTheSummaryAndHoldEveryForm) {
  ig::Options o;
  o.models = 2;
  o.teams = 3;
  // 2 models * 3 teams * 5 cars = 30: one full block of 16 forms and 14 of the next.
  o.cars = 5;  // 30 a class: blocks of forms cut part-way
  TempDir dir;
  const ig::Summary s = ig::generate(dir.path(), o);

  std::map<std::string, int> features;
  std::size_t cars = 0;
  for (const ig::ClassEntry& k : s.classes) {
    const fs::path classDir = s.gameData / "Teams" / k.name;
    for (const ig::ModelEntry& m : k.models)
      for (const ig::TeamEntry& t : m.teams) {
        const fs::path teamDir = classDir / u8(m.name) / u8(t.name);
        std::vector<std::string> onDisk;
        for (const auto& e : fs::directory_iterator(teamDir)) {
          std::string ext = e.path().extension().string();
          // tolower needs a value in the range of unsigned char; a plain char may be negative for
          // non-ASCII bytes.
          for (char& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
          if (!e.is_regular_file() || ext != ".car") continue;
          const std::u8string name = e.path().filename().u8string();
          onDisk.emplace_back(name.begin(), name.end());
        }
        // A folder is listed in no fixed order, so both sides are sorted before they are compared.
        std::sort(onDisk.begin(), onDisk.end());
        std::vector<std::string> listed = names(t.cars);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(onDisk, listed) << teamDir;

        for (const ig::CarEntry& car : t.cars) {
          ++cars;
          const std::string b = readBytes(teamDir / u8(car.name));
          // Each line adds 0 or 1, and the [] creates the entry even when it adds 0, so a form
          // that never occurs is still in the map and fails the check after the loops.
          features["bom"] += b.starts_with("\xEF\xBB\xBF");
          // These bytes are é and É in Latin-1; UTF-8 writes them as C3 A9 and C3 89, so the UTF-8
          // letters do not count here.
          features["latin1"] += b.find('\xE9') != std::string::npos || b.find('\xC9') != std::string::npos;
          features["crlf"] += b.find("\r\n") != std::string::npos;
          features["lf only"] += b.find('\n') != std::string::npos && b.find('\r') == std::string::npos;
          features["cr only"] += b.find('\r') != std::string::npos && b.find('\n') == std::string::npos;
          // back() needs at least one byte, so the loop relies on the generator making no empty
          // car file.
          features["no final end"] += b.back() != '\n' && b.back() != '\r';
          // The line end in front ties the match to the start of a line, after LF or after a lone
          // CR.
          features["unquoted"] += b.find("\nclasses=" + k.name + ", ") != std::string::npos ||
                                  b.find("\rclasses=" + k.name + ", ") != std::string::npos;
          features["blank before ="] += b.find("CLASSES = \"") != std::string::npos;
          features["leading blank"] += b.find(" Classes=\"") != std::string::npos;
          features["no class word"] += b.find("lasses") == std::string::npos;
          features["two class lines"] += car.classLines == 2;
          features["empty value"] += b.find("classes=\"\"") != std::string::npos;
          features["empty pieces"] += b.find(",,") != std::string::npos;
        }
      }
  }
  // The walk meets car files in team folders; stray.car lies one level higher, in the model's
  // folder, and is not among them.
  EXPECT_EQ(cars, s.carFiles);
  for (const auto& [feature, count] : features) EXPECT_GT(count, 0) << feature;
  // One entry for each form named above, so a form added there must raise this number too.
  EXPECT_EQ(features.size(), 13u);

  // Both entries lie in a team folder and resemble car files, but the extension test or the file
  // test in the walk keeps them out of the compared names.
  EXPECT_TRUE(fs::is_regular_file(s.gameData / "Teams" / "GT" / "Model 001" / "Team 01" / "spare.carx"));
  EXPECT_TRUE(fs::is_directory(s.gameData / "Teams" / "GT" / "Model 001" / "Team 01" / "old.car"));
  EXPECT_TRUE(fs::is_regular_file(s.gameData / "Teams" / "GT" / "Model 001" / "stray.car"));
}

TEST(InstallGen, PlacesTheInstallationWhereTheRegistrySays) {
  ig::Options o = small(1, false);
  o.installDir = "D:\\Racing\\R\xC3\xA4" "der GTR\\";  // trailing separator kept in the value
  o.gameDataName = "Gamedata";
  o.arch = ig::Arch::win32;
  TempDir dir;
  const ig::Summary s = ig::generate(dir.path(), o);
  EXPECT_EQ(s.installDir, o.installDir);
  // The separator at the end of the value adds no folder, and drive D: becomes drive_d inside the
  // prefix.
  EXPECT_EQ(s.gameData, s.prefix / "drive_d" / "Racing" / u8("R\xC3\xA4" "der GTR") / "Gamedata");
  EXPECT_TRUE(fs::is_directory(s.gameData / "Teams" / "NGT" / "Model 001"));
  EXPECT_EQ(fs::read_symlink(s.prefix / "dosdevices" / "d:"), fs::path("../drive_d"));
  // Drive C: is linked even when the installation is on another drive.
  EXPECT_EQ(fs::read_symlink(s.prefix / "dosdevices" / "c:"), fs::path("../drive_c"));
  const std::string reg = readBytes(s.prefix / "system.reg");
  // ä is U+00E4, written with four digits as \x00e4 because the d that follows is itself a hex
  // digit. The key has no Wow6432Node, as the prefix is 32-bit.
  EXPECT_NE(reg.find("\n[Software\\\\SBDT AB\\\\GTR] 1700000000\n#time=1da1f2e3c4b5a69\n"
                     "\"InstallDir\"=\"D:\\\\Racing\\\\R\\x00e4der GTR\\\\\"\n"),
            std::string::npos)
      << reg;
}

TEST(InstallGen, RefusesBadPlacesAndNeverWritesIntoAFullFolder) {
  TempDir dir;
  writeBytes(dir.path() / "user.reg", "mine");
  EXPECT_THROW(ig::generate(dir.path(), ig::Options{}), std::invalid_argument);
  // The whole folder is compared, so both a changed file and an added one would show.
  EXPECT_EQ(snapshot(dir.path()), (std::map<std::string, std::string>{{"user.reg", "file mine"}}));

  // In turn: no value, no drive, a network path, the drive the prefix links to /, a path that
  // climbs out with "..", and a forward slash.
  for (const char* bad : {"", "Games\\GTR", "\\\\server\\GTR", "Z:\\home\\GTR", "C:\\Games\\..\\..\\x", "C:\\a/b"}) {
    TempDir empty;
    ig::Options o;
    o.installDir = bad;
    EXPECT_THROW(ig::generate(empty.path(), o), std::invalid_argument) << bad;
    // Still empty, so the value was checked before the first folder was made.
    EXPECT_TRUE(fs::is_empty(empty.path())) << bad;
  }
  TempDir empty;
  ig::Options o;
  o.cars = -1;
  EXPECT_THROW(ig::generate(empty.path(), o), std::invalid_argument);
}

TEST(RegistryText, StartsAsWineWritesIt) {
  const std::string reg = ig::systemRegText({});
  EXPECT_TRUE(reg.starts_with("WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n[")) << reg;
  EXPECT_NE(reg.find("\n\n[Software\\\\Wow6432Node\\\\SBDT AB\\\\GTR] 1700000000\n#time=1da1f2e3c4b5a69\n"
                     "\"InstallDir\"=\"C:\\\\Games\\\\GTR\"\n\"Version\"=\"1.0.0.3\"\n\n"),
            std::string::npos)
      << reg;
  // Keys that are not the simulator's come first, one of them with an InstallDir of its own.
  EXPECT_LT(reg.find("\"InstallDir\"=\"C:\\\\Program Files\\\\Elsewhere\""), reg.find("SBDT AB\\\\GTR]"));

  const std::string win32 = ig::systemRegText({.arch = ig::Arch::win32});
  EXPECT_NE(win32.find("\n#arch=win32\n"), std::string::npos);
  EXPECT_NE(win32.find("\n[Software\\\\SBDT AB\\\\GTR] 1700000000\n"), std::string::npos);
  // In a 32-bit prefix the word must be absent from the entire text, not just from the simulator's
  // key.
  EXPECT_EQ(win32.find("Wow6432Node"), std::string::npos);
}

TEST(RegistryText, EscapesAndFormsTheValueAsWineDoes) {
  struct Case {
    ig::RegistryContent content;
    const char* line;
  };
  // A character beyond ASCII takes the short escape unless a hex digit follows: É before t gives
  // \xc9, é before 1 gives \x00e9. U+1F3C1 lies above U+FFFF and becomes the surrogates d83c and
  // dfc1. In the hex form, ten characters and the closing zero make 22 bytes, 19 on the first line
  // and 3 on the next.
  const Case cases[] = {
      {{.installDir = "C:\\Jeux\\\xC3\x89t\xC3\xA9"}, "\"InstallDir\"=\"C:\\\\Jeux\\\\\\xc9t\\xe9\"\n"},
      // Four digits when a hex digit follows, so a reader does not take it into the escape.
      {{.installDir = "C:\\Caf\xC3\xA9" "1"}, "\"InstallDir\"=\"C:\\\\Caf\\x00e91\"\n"},
      {{.installDir = "C:\\\xF0\x9F\x8F\x81"}, "\"InstallDir\"=\"C:\\\\\\xd83c\\xdfc1\"\n"},
      {{.installDir = "C:\\a\"b\tc"}, "\"InstallDir\"=\"C:\\\\a\\\"b\\tc\"\n"},
      {{.installDir = ""}, "\"InstallDir\"=\"\"\n"},
      {{.installDir = "C:\\GTR", .form = ig::ValueForm::expandString}, "\"InstallDir\"=str(2):\"C:\\\\GTR\"\n"},
      {{.installDir = "C:\\Games\\X", .form = ig::ValueForm::utf16Hex},
       "\"InstallDir\"=hex(1):43,00,3a,00,5c,00,47,00,61,00,6d,00,65,00,73,00,5c,00,58,\\\n  00,00,00\n"},
  };
  for (const Case& c : cases) {
    const std::string reg = ig::systemRegText(c.content);
    // The key's name and time are part of the search, because another key has an InstallDir too
    // and could match by itself.
    EXPECT_NE(reg.find("SBDT AB\\\\GTR] 1700000000\n#time=1da1f2e3c4b5a69\n" + std::string(c.line)), std::string::npos)
        << c.line << "\n" << reg;
  }
  // E9 alone opens a three-byte UTF-8 sequence that never comes, so the text cannot be converted
  // and is refused.
  EXPECT_THROW(ig::systemRegText({.installDir = "C:\\\xE9"}), std::invalid_argument);
}

TEST(RegistryText, CanLeaveOutTheValueOrTheKey) {
  const std::string noValue = ig::systemRegText({.installDir = std::nullopt});
  // "Version" directly after the time line shows that the value is gone while its key remains.
  EXPECT_NE(noValue.find("SBDT AB\\\\GTR] 1700000000\n#time=1da1f2e3c4b5a69\n\"Version\"="), std::string::npos);

  const std::string noKey = ig::systemRegText({.gtrKey = false});
  EXPECT_EQ(noKey.find("SBDT AB\\\\GTR"), std::string::npos);
  // The parent key is still written, so a reader finds the path broken off one level above the
  // simulator's key.
  EXPECT_NE(noKey.find("[Software\\\\Wow6432Node\\\\SBDT AB] "), std::string::npos);
}

// The size the benchmarks use; the program prints how long it takes.
TEST(InstallGen, MakesFiftyThousandCarFiles) {
  ig::Options o;
  o.models = 25;
  o.teams = 20;
  o.cars = 34;
  o.locations = 100;
  TempDir dir;
  const ig::Summary s = ig::generate(dir.path(), o);
  // 25 * 20 * 34 = 17,000 car files a class, 51,000 for three, and the two twins.
  EXPECT_EQ(s.carFiles, 51'002u);
  EXPECT_GT(s.qualifyingTotal(), 40'000u);
  // The numbers run on through the classes, so the last car of the last team is 51000, and the
  // four-digit padding grows to five.
  EXPECT_TRUE(fs::is_regular_file(s.gameData / "Teams" / "24H" / "Model 025" / "Team 20" / "car_51000.car"));
}
