/*
 * Checks how a car file is found to have a class line, from the inside out: the test on a single
 * line, then ClassLineScanner fed in pieces, then hasClassesLine and firstClassLine on real files.
 * The same rule holds at each level: the word must stand at the very start of a line, in any
 * letter case. Scanner tests vary where the text is cut and file tests where the line lies, since
 * neither may change the answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "catalogue/car_catalogue.h"
#include "catalogue/catalogue_support.h"
#include "catalogue/class_line_scanner.h"
#include "support/system_reason.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

using testing::Outputs;
using testing::ScopedFault;
using testing::TempDir;
using testing::writeBytes;

const std::string kLongS = "\xC5\xBF";  // LATIN SMALL LETTER LONG S, upper case S

// Letters are compared by their upper case, so the two-byte long s counts as S, while the
// fullwidth C does not match. Nothing is skipped before the word, neither blank nor tab nor stray
// byte.
TEST(IsClassesLine, BeginsWithTheWordInAnyLetterCase) {
  const struct {
    std::string line;
    bool qualifies;
  } cases[] = {
      {"Classes=\"GT, NGT\"", true},
      {"CLASSES = GT", true},
      {"cLaSsEs", true},
      {"CLASSESX=GT", true},  // the seven letters may begin a longer word
      {"classes\xFF", true},  // what follows is never looked at
      {"cla" + kLongS + kLongS + "es=GT", true},
      {"", false},
      {"CLASSE", false},
      {" Classes=GT", false},
      {"\tClasses=GT", false},
      {"Team=Classes", false},
      {"CLASS ES", false},
      {"\xEF\xBB\xBF" "Classes=GT", false},  // a byte-order mark inside the text is a character
      {"\xFF" "Classes", false},
      {"\xC3" "Classes", false},              // a cut UTF-8 sequence
      {"\xEF\xBC\xA3LASSES", false},          // FULLWIDTH LATIN CAPITAL LETTER C
      {"KLASSES", false},
      {std::string("CLAS\0SES", 8), false},
  };
  for (const auto& c : cases) EXPECT_EQ(startsWithClassesWord(c.line), c.qualifies) << '"' << c.line << '"';
}

// The scanner must give the same answer however the text is cut into pieces.
TEST(ClassLineScanner, SameAnswerForEveryCutOfTheText) {
  const std::string filler(40, 'a');
  const struct {
    std::string text;
    bool qualifies;
  } cases[] = {
      {"Name=x\r\nClasses=GT\r\n", true},
      {"Name=x\rclasses", true},
      {"Name=x\nCLASSES", true},
      {"\r\n\r\nCLASSES", true},
      {filler + "\ncla" + kLongS + kLongS + "es=GT", true},
      {filler + "CLASSES\n" + filler + "\nClasses", true},
      {"Name=x\n Classes=GT\n", false},
      {"xCLASSES\nCLASSE", false},
      {filler + "CLASSES\r\n", false},  // the word late in a long line
      {"CLASSE\r\nS", false},
      {"CLASSE\rS\nCLASSE", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // Cut 0 and the full size feed an empty piece; others fall inside the word, between CR and LF,
    // or between the two bytes of a long s.
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
      ClassLineScanner scanner;
      // The || stops feeding at the first true, so finish is asked only when neither piece gave a
      // hit.
      const bool found = scanner.feed(std::string_view(c.text).substr(0, cut)) ||
                         scanner.feed(std::string_view(c.text).substr(cut)) || scanner.finish();
      EXPECT_EQ(found, c.qualifies) << '"' << c.text << "\" cut at " << cut;
    }
    ClassLineScanner scanner;
    bool found = false;
    // feed stands before the ||, so bytes go in even after a hit, and found keeps the earlier
    // true.
    for (char byte : c.text) found = scanner.feed(std::string_view(&byte, 1)) || found;
    found = scanner.finish() || found;
    EXPECT_EQ(found, c.qualifies) << '"' << c.text << "\" byte by byte";
  }
}

// The line a scan keeps is the first that qualifies, whole, however the text arrives.
TEST(ClassLineScanner, KeepsTheFirstQualifyingLineWhole) {
  const std::string longName(60, 'n');
  // The last case is longer than kLongestKeptLine by ten bytes, nine before the x's and a quote
  // after, and nothing is kept of it.
  const struct {
    std::string text;
    std::string kept;
  } cases[] = {
      {"Name=x\r\nClasses=\"GT, ATR\"\r\nClasses=\"NGT\"\r\n", "Classes=\"GT, ATR\""},
      {"CLASSES", "CLASSES"},
      {"Name\rclasses=" + longName + "\rx", "classes=" + longName},
      {"Name\nclasses=" + longName, "classes=" + longName},
      {"Name=x\n Classes=GT\n", ""},
      {"classes=\"" + std::string(ClassLineScanner::kLongestKeptLine, 'x') + "\"\n", ""},
  };
  for (const auto& c : cases) {
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut) {
      // Starts filled, so the cases that expect an empty string prove that the scanner clears it.
      std::string kept = "stale";
      ClassLineScanner scanner(&kept);
      const std::string_view text(c.text);
      // A hit may come before the line is complete: the second piece is left out only once the
      // scanner wants no more.
      if (!scanner.feed(text.substr(0, cut)) || scanner.keepsReading()) scanner.feed(text.substr(cut));
      scanner.finish();
      EXPECT_EQ(kept, c.kept) << '"' << c.text.substr(0, 40) << "\" cut at " << cut;
    }
  }
}

std::string utf16(std::string_view ascii, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) {
    // Big-endian puts the zero first: C is 00 43, and 43 00 in little-endian. This holds for ASCII
    // alone.
    if (bigEndian) out.push_back('\0');
    out.push_back(c);
    if (!bigEndian) out.push_back('\0');
  }
  return out;
}

TEST(CheckCarFile, ReadsTheFileAsTheSimulatorWritesIt) {
  // With the CR LF after it, the class line begins at byte 8192.
  const std::string filler(8190, 'x');
  const struct {
    const char* name;
    std::string content;
    bool qualifies;
  } cases[] = {
      {"last line without line end", "Name=a\r\nClasses=GT", true},
      {"only the word", "CLASSES", true},
      {"UTF-8 byte-order mark", "\xEF\xBB\xBF" "Classes=GT\r\n", true},
      {"UTF-16 LE", utf16("Name=a\r\nClasses = GT\r\n", false), true},
      {"UTF-16 BE", utf16("Name=a\nclasses", true), true},
      {"UTF-16 LE without class line", utf16("Name=a\r\n Classes=GT\r\n", false), false},
      {"CR only", "Name=a\rTeam=b\rCLASSES = GT\r", true},
      {"class line after 20000 bytes", std::string(20000, 'n') + "\r\nClasses=GT\r\n", true},
      {"class line across the first read", filler + "\r\nClasses=GT\r\n", true},
      {"bytes that are not UTF-8", "\xFF\xFF\xC3\r\nClasses=GT", true},
      {"leading blank", "Name=a\r\n Classes=GT\r\n", false},
      {"leading tab", "\tclasses=GT", false},
      {"word inside a line", "Team=Classes\r\n", false},
      {"empty", "", false},
      {"two bytes", "CL", false},
  };
  TempDir tmp;
  for (const auto& c : cases) {
    const std::string path = (tmp.path() / "x.car").string();
    writeBytes(path, c.content);
    Outputs o;
    EXPECT_EQ(hasClassesLine(path, o.d), c.qualifies) << c.name;
    EXPECT_EQ(o.console(), "") << c.name;
  }
}

TEST(CheckCarFile, ClassLineAtEveryOffsetAroundAReadBoundary) {
  TempDir tmp;
  const std::string path = (tmp.path() / "x.car").string();
  // The line begins at bytes 8171 to 8200, so the word straddles byte 8192 in some rounds. With
  // fill 8190 the blank of the second text is byte 8191 and the word starts at 8192, where it must
  // not pass for a line start.
  for (std::size_t fill = 8170; fill < 8200; ++fill) {
    writeBytes(path, std::string(fill, 'x') + "\nClasses=GT");
    Outputs o;
    EXPECT_TRUE(hasClassesLine(path, o.d)) << fill;
    writeBytes(path, std::string(fill, 'x') + "\n Classes=GT");
    EXPECT_FALSE(hasClassesLine(path, o.d)) << fill;
  }
}

TEST(FirstClassLine, IsTheLineAsTheScanKeepsIt) {
  // The line begins at byte 8186, which leaves the last letter of Classes at 8192.
  const std::string filler(8185, 'x');
  const struct {
    const char* name;
    std::string content;
    std::optional<std::string> line;
  } cases[] = {
      {"plain", "Name=a\r\nClasses=\"GT, ATR\"\r\n", "Classes=\"GT, ATR\""},
      {"across the first read", filler + "\nClasses=\"GT, ATR\"\n", "Classes=\"GT, ATR\""},
      {"UTF-16", utf16("Name=a\r\nclasses=\"GT, ATR\"\r\n", false), "classes=\"GT, ATR\""},
      {"none", "Name=a\r\n", std::nullopt},
  };
  TempDir tmp;
  for (const auto& c : cases) {
    writeBytes(tmp.path() / "x.car", c.content);
    EXPECT_EQ(firstClassLine(tmp.str() + "\\x.car"), c.line) << c.name;
  }
  // A missing file gives the same answer as a file without a class line.
  EXPECT_EQ(firstClassLine(tmp.str() + "\\missing.car"), std::nullopt);
}

TEST(CheckCarFile, AFileThatCannotBeReadIsReportedAndDoesNotQualify) {
  TempDir tmp;
  const std::string missing = tmp.str() + "\\missing.car";
  Outputs o;
  EXPECT_FALSE(hasClassesLine(missing, o.d));

  const std::string locked = tmp.str() + "\\locked.car";
  writeBytes(tmp.path() / "locked.car", "Classes=GT\r\n");
  {
    // The hook is one for the process and the fault's end clears it, so each fault gets a block of
    // its own.
    ScopedFault fault("open", "/locked.car");
    EXPECT_FALSE(hasClassesLine(locked, o.d));
  }
  {
    ScopedFault fault("read", "/locked.car");
    EXPECT_FALSE(hasClassesLine(locked, o.d));
  }
  // The same file qualifies once the faults are gone, and adds nothing to the console: three
  // failures, three reports.
  EXPECT_TRUE(hasClassesLine(locked, o.d));
  EXPECT_EQ(o.console(),
            "The file could not be read:\n"
            "Could not open '" +
                missing + "': " + testing::reasonFileNotFound() +
                "\n"
                "The file could not be read:\n"
                "Could not open '" +
                locked +
                "': injected\n"
                "The file could not be read:\n"
                "Could not read '" +
                locked + "': injected\n");
}

}  // namespace
}  // namespace quorvane
