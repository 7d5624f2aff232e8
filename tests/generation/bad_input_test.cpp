// Bad input, one row each: what the user is told or what the program documents doing, and
// that no file changes that should not.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <sstream>

#include "catalogue/car_catalogue.h"
#include "catalogue/track_catalogue.h"
#include "generation/car_class_rewrite.h"
#include "generation/generate_command.h"
#include "generation/season_file.h"
#include "generation/season_icon.h"
#include "support/outputs.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

using Capture = testing::Outputs;

// --- Season codes -----------------------------------------------------------------------

struct CodeRow {
  // Also becomes the test's name through the generator at the end of the list, so it must be
  // unique and hold just letters, digits or underscores.
  const char* what;
  std::string code;
  const char* refusal;  // the start of the message, or nullptr when the code is accepted
};

// GoogleTest finds this by its parameter type and prints the label in place of the raw bytes of
// the row.
void PrintTo(const CodeRow& r, std::ostream* os) { *os << r.what; }

constexpr const char* kFormatRefusal = "The season code cannot contain an invisible format character";
constexpr const char* kTooLong = "The season code is too long for a file name: the season icon is named after it";

// Gives the length limits in whole letters: 123 times a two-byte letter is 246 bytes. Zero times
// gives an empty text.
std::string repeat(std::string_view piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

class SeasonCode : public ::testing::TestWithParam<CodeRow> {};

TEST_P(SeasonCode, IsRefusedBeforeAnythingIsWrittenOrAccepted) {
  const CodeRow& row = GetParam();
  // The season name and icon path are the same in every row, and the accepted rows show that they
  // pass, so a refusal can come only from the code.
  const auto refused = checkEntries(row.code, "Autumn Trophy", "/icons/a.tga");
  if (!row.refusal) {
    EXPECT_FALSE(refused) << refused->text;
    return;
  }
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->caption, "GDB Code Entry Error");
  // Compares only as much of the message as the row gives. That is why the "Tab" and "LineBreak"
  // rows can share the opening of one message that goes on after "a tab".
  EXPECT_EQ(refused->text.substr(0, std::string_view(row.refusal).size()), row.refusal) << refused->text;
}

// Device names are matched in any letter case and with an extension, yet only as whole names:
// "nul.txt" is refused and "CONSOLE" is not. The message quotes the code after trimming, so " com1
// " is reported as "com1". Where a hex escape is followed by a letter such as A, the literal is
// split, because A would otherwise be read as another hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Rows, SeasonCode,
    ::testing::Values(CodeRow{"Backslash", "GT\\..\\x", "The season code cannot contain \"\\\""},
                      CodeRow{"Slash", "a/b", "The season code cannot contain \"/\""},
                      CodeRow{"DriveColon", "C:x", "The season code cannot contain \":\""},
                      CodeRow{"Wildcards", "A*", "The season code cannot contain \"*\""},
                      CodeRow{"Quote", "A\"B", "The season code cannot contain \"\"\""},
                      CodeRow{"Comma", "ATR,GT", "The season code cannot contain \",\""},
                      CodeRow{"Pipe", "A|B", "The season code cannot contain \"|\""},
                      CodeRow{"DotDotAlone", "..", nullptr},  // names "...GDB" inside GameData: no way out of it
                      CodeRow{"Device", "CON", "The season code cannot be \"CON\""},
                      CodeRow{"DeviceLowerWithExtension", "nul.txt", "The season code cannot be \"nul.txt\""},
                      CodeRow{"DeviceWithBlanks", " com1 ", "The season code cannot be \"com1\""},
                      CodeRow{"NotADevice", "CONSOLE", nullptr},
                      CodeRow{"Blanks", "   ", "You must enter a season code."},
                      CodeRow{"UnicodeBlanks", "\xC2\xA0\xE3\x80\x80", "You must enter a season code."},
                      CodeRow{"Tab", "A\tB", "The season code cannot contain a tab"},
                      CodeRow{"LineBreak", "ATR\n", "The season code cannot contain a tab"},
                      CodeRow{"ZeroWidthSpace", "A\xE2\x80\x8BTR", kFormatRefusal},
                      CodeRow{"WordJoiner", "ATR\xE2\x81\xA0", kFormatRefusal},
                      CodeRow{"ByteOrderMark",
                              "\xEF\xBB\xBF"
                              "ATR",
                              kFormatRefusal},
                      CodeRow{"RightToLeftOverride",
                              "\xE2\x80\xAE"
                              "RTA",
                              kFormatRefusal},  // shows as "ATR"
                      CodeRow{"SoftHyphen", "A\xC2\xADTR", kFormatRefusal},
                      CodeRow{"TagCharacter", "ATR\xF3\xA0\x80\x81", kFormatRefusal},
                      CodeRow{"ConsoleInput", "CONIN$", "The season code cannot be \"CONIN$\""},
                      CodeRow{"ConsoleOutput", "conout$.GDB", "The season code cannot be \"conout$.GDB\""},
                      CodeRow{"Clock", "Clock$", "The season code cannot be \"Clock$\""},
                      CodeRow{"NotAConsole", "CONIN", nullptr},
                      CodeRow{"Longest", std::string(247, 'A'), nullptr},  // 247 + "Icon.tga" = 255
                      CodeRow{"OneTooMany", std::string(248, 'A'), kTooLong},
                      CodeRow{"ThreeHundred", std::string(300, 'A'), kTooLong},
                      CodeRow{"LongestWithBlanksAround", " " + std::string(247, 'A') + " ", nullptr},  // trimmed first
                      CodeRow{"LongestTwoByteLetters", repeat("\xC3\x85", 123), nullptr},  // 254 bytes with "Icon.tga"
#ifdef _WIN32  // the name is counted in UTF-16 units, one per letter here
                      CodeRow{"TwoByteLettersPastBytes", repeat("\xC3\x85", 124), nullptr},
                      CodeRow{"FourByteLetters", repeat("\xF0\x9F\x8F\x81", 124), kTooLong},  // two units each: 256
#else  // the name is counted in bytes
                       CodeRow{"TwoByteLettersPastBytes", repeat("\xC3\x85", 124), kTooLong},
                       CodeRow{"FourByteLetters", repeat("\xF0\x9F\x8F\x81", 62), kTooLong},  // 248 + 8 bytes
#endif
                      CodeRow{"NonAscii", "\xC3\x85TR", nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(SeasonCodes, TheLongestAcceptedCodeStillNamesEveryFile) {
  // The icon's name is the longer of the two: 247 + 8 for "Icon.tga" makes 255, while ".GDB" makes
  // only 251. Both are really written here, so the limit in checkEntries is held against the file
  // system itself.
  const std::string code(247, 'A');
  ASSERT_FALSE(checkEntries(code, "Autumn Trophy", "/icons/a.tga"));
  TempDir tmp;
  writeBytes(tmp.path() / "icon.tga", "TGA");
  writeBytes(tmp.path() / "GameData" / (code + ".GDB"), "earlier season");  // replaced, not refused
  // The season file and the icon are written by separate calls that both get the same code and
  // folder.
  ASSERT_TRUE(writeSeasonFile(tmp.str(), {"A", "B"}, code, "Autumn Trophy", SeasonSettings{}).ok());
  testing::Outputs out;
  ASSERT_TRUE(installSeasonIcon((tmp.path() / "icon.tga").string(), tmp.str(), code, out.d).ok());
  EXPECT_EQ(readBytes(tmp.path() / "GameData" / (code + "Icon.tga")), "TGA");
}

TEST(SeasonName, APastedLineBreakNeverReachesTheFile) {
  // Breaks are put in the season name and in a track name, the two places where pasted text could
  // split a line of the file.
  const std::string text = seasonFileText("Autumn\r\nTrophy\n", "ATR", SeasonSettings{}, {"A", "B\r"});
  EXPECT_NE(text.find("\r\nGame Name = AutumnTrophy\r\n"), std::string::npos);
  // The track "B\r" must come out as " B" with a single line end before the closing brace; a kept
  // CR would give two in a row.
  EXPECT_NE(text.find("\r\n B\r\n}"), std::string::npos);
  // Lines end in CR LF, so even an empty line has a CR between its two LFs. Two LFs side by side
  // could come only from a break that slipped in.
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
}

// --- Car files --------------------------------------------------------------------------

struct CarRow {
  // Serves as label and test name, like the one in CodeRow.
  const char* what;
  std::string bytes;
  // Compared with what hasClassesLine says of the file before it is tagged.
  bool qualifies;        // listed in the catalogue
  CarFileUpdate update;  // what tagging it with ATR comes to
  // Can differ from the bytes even when nothing is tagged: the "Binary" row has no class line and
  // still gains a final CR LF.
  std::string after;     // the file afterwards
};

void PrintTo(const CarRow& r, std::ostream* os) { *os << r.what; }

// A view made from a literal ends at its first NUL, so the two halves are passed apart and joined
// around one.
std::string withNul(std::string_view a, std::string_view b) { return std::string(a) + '\0' + std::string(b); }

class CarFile : public ::testing::TestWithParam<CarRow> {};

TEST_P(CarFile, IsListedAndTaggedAsDocumented) {
  const CarRow& row = GetParam();
  TempDir tmp;
  const fs::path car = tmp.path() / "x.car";
  writeBytes(car, row.bytes);
  Capture c;
  // Has to come before tagCarFile, which rewrites the same file; afterwards the answer would be
  // about the new content.
  EXPECT_EQ(hasClassesLine(car.string(), c.d), row.qualifies);
  auto r = tagCarFile(car.string(), "ATR", c.d);
  // Finding no class line is not an error: the call succeeds in every row, and the value tells
  // what was done.
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value(), row.update);
  EXPECT_EQ(readBytes(car), row.after);
}

// 10 << 20 is 10,485,760 bytes in a single line, long but well under the 64 MiB at which reading
// is refused.
const std::string kTenMegabytes(10 << 20, 'q');

// Each row's line ends, lone CR or LF included, come out as CR LF, and UTF-16 comes out as UTF-8
// without a mark. The UTF-16 texts are full of NULs, so their lengths are given: 2 bytes of mark,
// 20 for "Classes=GT", 4 for CR LF and 2 for the last letter make 28. An empty class list becomes
// "ATR" with no comma. In the row with two marks, the UTF-8 one is skipped and the UTF-16 one sets
// the byte order; the later FE FF is then ordinary text and is kept.
INSTANTIATE_TEST_SUITE_P(
    Rows, CarFile,
    ::testing::Values(
        CarRow{"Binary", "\x01\x02\xFF\xFE\x80", false, CarFileUpdate::NoClassLine, "\x01\x02\xFF\xFE\x80\r\n"},
        CarRow{"NulBytes", withNul("Name=a", "b\nClasses=GT") + '\0', true, CarFileUpdate::Tagged,
               withNul("Name=a", "b\r\nclasses=\"ATR, GT") + '\0' + "\"\r\n"},
        CarRow{"TenMegabyteLine", kTenMegabytes + "\nclasses=GT", true, CarFileUpdate::Tagged,
               kTenMegabytes + "\r\nclasses=\"ATR, GT\"\r\n"},
        CarRow{"CrOnly", "a\rClasses=GT\rb", true, CarFileUpdate::Tagged, "a\r\nclasses=\"ATR, GT\"\r\nb\r\n"},
        CarRow{"Utf16LittleEndian",
               std::string("\xFF\xFE"
                           "C\0l\0a\0s\0s\0e\0s\0=\0G\0T\0\r\0\n\0\xC5\0",
                           28),
               true, CarFileUpdate::Tagged, "classes=\"ATR, GT\"\r\n\xC3\x85\r\n"},
        CarRow{"Utf16BigEndian", std::string("\xFE\xFF\0x\0\n\0c\0l\0a\0s\0s\0e\0s\0=", 22), true,
               CarFileUpdate::Tagged, "x\r\nclasses=\"ATR\"\r\n"},
        CarRow{"Utf8MarkThenUtf16Mark", std::string("\xEF\xBB\xBF\xFE\xFF\0x\0\n\xFE\xFF", 11), false,
               CarFileUpdate::NoClassLine, "x\r\n\xEF\xBB\xBF\r\n"},
        CarRow{"Empty", "", false, CarFileUpdate::NoClassLine, ""}),
    [](const auto& info) { return std::string(info.param.what); });

// A ticked car file that is no car file any more by the time of the generate: not opened
// if it is not a regular file, not read if it is far too large. Reported like an
// unreadable file, with the reason, and left as it is; the start-up scan skips it too.
struct OddCarRow {
  const char* what;
  // Puts the odd thing at the path it is given; it runs before the program sees the path.
  std::function<void(const fs::path& car)> make;
  // The verb in "Could not ... the file": "open" for what is turned away by its kind, "read" for
  // what is turned away by its size.
  const char* action;
  const char* why;
};

void PrintTo(const OddCarRow& r, std::ostream* os) { *os << r.what; }

class OddCarFile : public ::testing::TestWithParam<OddCarRow> {};

TEST_P(OddCarFile, IsReportedAsUnreadableAndLeftAlone) {
  const OddCarRow& row = GetParam();
  TempDir tmp;
  const fs::path car = tmp.path() / "x.car";
  row.make(car);
  // is_regular_file follows links, so the link to /dev/zero counts as not regular and gets 0, as
  // does the FIFO.
  const auto sizeBefore = fs::is_regular_file(car) ? fs::file_size(car) : 0;
  // The program is given the path with a backslash and must quote it that way in its messages,
  // while the test makes the file through fs::path.
  const std::string path = tmp.str() + "\\x.car";
  const std::string message = std::string("Could not ") + row.action + " '" + path + "': " + row.why;
  Capture c;
  // Both calls report to the same capture, so the console text expected below holds the message
  // twice, once for the scan and once for the tagging.
  EXPECT_FALSE(hasClassesLine(path, c.d));
  auto r = tagCarFile(path, "ATR", c.d);
  ASSERT_TRUE(r.ok());
  // An unreadable file is a value inside a successful result, not a failed status, so a caller has
  // to look at the value to notice it.
  EXPECT_EQ(r.value(), CarFileUpdate::Unreadable);
  EXPECT_EQ(c.log.text(), "\nadded to filter at start\nError reading file = " + path + "\nErrormessage = " + message);
  EXPECT_EQ(c.console(),
            "The file could not be read:\n" + message + "\nThe file could not be read:\n" + message + "\n");
  // Only the size is compared, which spares reading 2 GiB back.
  if (fs::is_regular_file(car)) {
    EXPECT_EQ(fs::file_size(car), sizeBefore);
  }
}

// Opening a FIFO that has no writer blocks, and /dev/zero never ends, so a program that went ahead
// with either would hang this test instead of failing it.
INSTANTIATE_TEST_SUITE_P(Rows, OddCarFile,
                         ::testing::Values(
#ifndef _WIN32
                             OddCarRow{"Fifo", [](const fs::path& car) { ASSERT_EQ(mkfifo(car.c_str(), 0644), 0); },
                                       "open", "it is not a regular file"},
                             OddCarRow{"LinkToDevZero",
                                       [](const fs::path& car) { fs::create_symlink("/dev/zero", car); }, "open",
                                       "it is not a regular file"},
#endif
                             OddCarRow{"TwoGigabytes",
                                       [](const fs::path& car) {
                                         // Starts with a good class line, so the file would
                                         // qualify if its beginning alone were read.
                                         writeBytes(car, "Classes=GT\r\n");
                                         // 2 << 30 is 2,147,483,648 bytes, 32 times the limit. The
                                         // wide type is needed because that value does not fit in
                                         // a 32-bit int.
                                         fs::resize_file(car, std::uintmax_t{2} << 30);  // sparse
                                       },
                                       "read", "it is larger than 64 MiB, far more than any car file or icon holds"}),
                         [](const auto& info) { return std::string(info.param.what); });

// --- Directory trees --------------------------------------------------------------------

#ifndef _WIN32  // symbolic links need a privilege on Windows
TEST(Trees, LinksThatLeadNowhereOrInCirclesAreSkippedAndTheScanEnds) {
  // Link targets below are relative, and such a target is resolved from the folder that holds the
  // link, not from the working directory.
  TempDir tmp;
  const fs::path teams = tmp.path() / "GameData" / "Teams";
  writeBytes(teams / "GT" / "M" / "T" / "a.car", "Classes=GT\r\n");
  // This link leads to nothing and the next one to itself; neither may turn up beside a.car.
  fs::create_symlink("nowhere.car", teams / "GT" / "M" / "T" / "dangling.car");
  fs::create_symlink("loop.car", teams / "GT" / "M" / "T" / "loop.car");
  fs::create_symlink("..", teams / "GT" / "M" / "T" / "up");   // a directory link back up
  fs::create_symlink("missing", teams / "GT" / "M" / "gone");  // a team that leads nowhere
  fs::create_symlink("../GT", teams / "GT" / "Circle");        // a model that is its class
  fs::create_directories(tmp.path() / "GameData" / "Locations");
  // L1 and L2 point at each other, so resolving either one fails.
  fs::create_symlink("L2", tmp.path() / "GameData" / "Locations" / "L1");
  fs::create_symlink("L1", tmp.path() / "GameData" / "Locations" / "L2");
  fs::create_directories(tmp.path() / "GameData" / "Locations" / "Real" / "GP");

  Capture c;
  const auto cars = scanCars(tmp.str() + "\\GameData\\Teams\\", c.d);
  // "Circle" leads back to GT: a model whose teams are the class's models; three levels
  // and no more are walked, so the circle ends there.
  ASSERT_EQ(cars[0].models.size(), 2u);
  EXPECT_EQ(cars[0].models[0].name, "Circle");
  // These two are GT's own entries seen again through the link: Circle and M.
  ASSERT_EQ(cars[0].models[0].teams.size(), 2u);
  EXPECT_EQ(cars[0].models[1].name, "M");
  // M holds T and the link "gone"; only T is left.
  ASSERT_EQ(cars[0].models[1].teams.size(), 1u);
  // The dangling link, the looping link and the folder link "up" are all absent from the team's
  // cars.
  EXPECT_EQ(cars[0].models[1].teams[0].cars, std::vector<std::string>{"a.car"});

  const auto tracks = scanTracks(tmp.str(), c.d);
  ASSERT_TRUE(tracks);
  // The track is the folder inside a location, so the name is GP and not Real.
  EXPECT_EQ(*tracks, std::vector<std::string>{"GP"});
}

// Windows keeps names in UTF-16, so every name it lists comes back as UTF-8.
TEST(Trees, NamesThatAreNotUtf8KeepTheirBytesIntoThePaths) {
  TempDir tmp;
  // A lone E9 byte followed by a plain letter is not valid UTF-8.
  const std::string team = "Team \xE9t\xE9";  // Latin-1
  writeBytes(tmp.path() / "GameData" / "Teams" / "GT" / "M" / team / "c\xE4r.car", "Classes=GT\r\n");
  Capture c;
  const auto cars = scanCars(tmp.str() + "\\GameData\\Teams\\", c.d);
  ASSERT_EQ(cars[0].models.at(0).teams.at(0).name, team);
  EXPECT_EQ(cars[0].models[0].teams[0].cars, std::vector<std::string>{"c\xE4r.car"});
  // Put together from the same bytes as the listed names. If the scan or the tagging converted
  // them, the path would no longer lead to the file and the result would not be Tagged.
  const std::string path = tmp.str() + "\\GameData\\Teams\\GT\\M\\" + team + "\\c\xE4r.car";
  auto r = tagCarFile(path, "ATR", c.d);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value(), CarFileUpdate::Tagged);
}
#endif

// --- Icon paths -------------------------------------------------------------------------

struct IconRow {
  const char* what;
  std::function<std::string(const fs::path& tmp)> prepare;  // gives the icon path
  // Means that the call succeeds, even where the source already is the destination and the content
  // stays as it was.
  bool installed;
  std::string destinationAfter;  // "" when there is none
};

void PrintTo(const IconRow& r, std::ostream* os) { *os << r.what; }

class IconPath : public ::testing::TestWithParam<IconRow> {};

// A symbolic link, or on Windows, where those need a privilege, a hard link.
void linkTo(const fs::path& target, const fs::path& link) {
#ifdef _WIN32
  // A hard link is a second name for the same file, so comparing the path texts cannot reveal that
  // source and destination are one.
  fs::create_hard_link(target, link);
#else
  fs::create_symlink(target, link);
#endif
}

TEST_P(IconPath, IsCopiedOrRefusedLeavingTheOldIcon) {
  const IconRow& row = GetParam();
  TempDir tmp;
  // Written before prepare runs, because some rows name this file as their source or link to it.
  writeBytes(tmp.path() / "GameData" / "ATRIcon.tga", "old icon");
  const std::string iconPath = row.prepare(tmp.path());
  Capture c;
  const Status s = installSeasonIcon(iconPath, tmp.str(), "ATR", c.d);
  EXPECT_EQ(s.ok(), row.installed);
  const fs::path dest = tmp.path() / "GameData" / "ATRIcon.tga";
  // The old icon must outlive each refusal, so a source has to be found usable before the
  // destination is touched.
  EXPECT_EQ(fs::exists(dest) ? readBytes(dest) : "", row.destinationAfter);
  // The console line is the same whatever the reason. Of the log only the start of the error entry
  // is looked for, as its wording differs from row to row.
  if (!row.installed) {
    EXPECT_NE(c.log.text().find("\nerrormessage = "), std::string::npos);
    EXPECT_EQ(c.console(), "Double copy is not allowed, which was not expected.\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, IconPath,
    ::testing::Values(
        IconRow{"ADirectory",
                [](const fs::path& t) {
                  // The name ends like an icon's, so it takes a look at the kind of file to refuse
                  // it.
                  fs::create_directory(t / "dir.tga");
                  return (t / "dir.tga").string();
                },
                false, "old icon"},
        IconRow{"Missing", [](const fs::path& t) { return (t / "none.tga").string(); }, false, "old icon"},
        IconRow{"ReadOnly",
                [](const fs::path& t) {
                  writeBytes(t / "ro.tga", "new icon");
                  // Mode 0444 leaves the file readable, yet the row expects a refusal: a source
                  // without write permission is not installed.
                  fs::permissions(t / "ro.tga", fs::perms(0444));
                  return (t / "ro.tga").string();
                },
                false, "old icon"},
        IconRow{"TheDestinationItself", [](const fs::path& t) { return (t / "GameData" / "ATRIcon.tga").string(); },
                true, "old icon"},
        IconRow{"TheDestinationInOtherLetterCase",
                [](const fs::path& t) { return (t / "GameData" / "atricon.TGA").string(); }, true, "old icon"},
        IconRow{"ALinkToTheDestination",
                [](const fs::path& t) {
                  // Copying a file onto itself can empty it, so the content is checked as well as
                  // the success.
                  linkTo(t / "GameData" / "ATRIcon.tga", t / "link.tga");
                  return (t / "link.tga").string();
                },
                true, "old icon"},
        IconRow{"Empty",
                [](const fs::path& t) {
                  // An empty source is refused, so it cannot replace a good icon with nothing.
                  writeBytes(t / "e.tga", "");
                  return (t / "e.tga").string();
                },
                false, "old icon"},
        IconRow{"LargerThanTheLimit",
                [](const fs::path& t) {
                  writeBytes(t / "big.tga", "TGA");
                  // 65 << 20 is 68,157,440 bytes, 1 MiB over the 64 MiB limit that also holds for
                  // car files.
                  fs::resize_file(t / "big.tga", std::uintmax_t{65} << 20);
                  return (t / "big.tga").string();
                },
                false, "old icon"},
#ifndef _WIN32
        IconRow{"Fifo",
                [](const fs::path& t) {
                  // As with the car files, opening this to read would wait for a writer that never
                  // comes.
                  mkfifo((t / "fifo.tga").c_str(), 0644);
                  return (t / "fifo.tga").string();
                },
                false, "old icon"},
        IconRow{"DevZero", [](const fs::path&) { return std::string("/dev/zero"); }, false, "old icon"},
#endif
        IconRow{"NotATgaName",
                [](const fs::path& t) {
                  // The extension is not examined: the bytes are copied as they are and end up
                  // under the name ATRIcon.tga.
                  writeBytes(t / "icon.png", "png bytes");
                  return (t / "icon.png").string();
                },
                true, "png bytes"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace quorvane
