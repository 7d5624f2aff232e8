/*
 * Pins how a season code gets into a car file's class line, first on bytes in memory and then on a
 * file on disk. The memory tests hand a string and a code to rewriteClassLines and compare the
 * returned bytes, and mostly the debug log and console as well, so the wording and order of those
 * texts are part of what must hold. The disk tests run tagCarFile in a temporary directory and
 * look at its outcome, at the file's bytes and often at the number of directory entries, which
 * gives away a leftover file. Each call gets its own Outputs, so a comparison sees the texts of
 * one call.
 */
#include "generation/car_class_rewrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/filesystem.h"
#include "support/outputs.h"
#include "support/system_reason.h"
#include "support/temp_dir.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// This text is logged once per call and not once per class line: it appears for empty input, for a
// file without a class line and for a file that cannot be opened. The newline stands in front
// because the log separates its texts that way.
constexpr const char* kStart = "\nadded to filter at start";

using testing::Outputs;

// ---- the rewrite of a file's bytes ----

TEST(RewriteClassLines, TagsTheClassLineAndReportsEveryStep) {
  // A comma is what triggers a piece's debug text, so GT is logged and Alpha, which ends at the
  // closing quote, is not. "in for loop" follows a piece that was new to the set. On the console
  // the class line shows twice, as read behind "line = " and as written, while other lines show
  // once.
  Outputs o;
  const ClassRewrite r = rewriteClassLines("[CAR]\r\nClasses=\"GT, Alpha\"\r\nName=Viper\r\n", "ATR", o.d);
  EXPECT_TRUE(r.classLineFound);
  EXPECT_EQ(r.bytes, "[CAR]\r\nclasses=\"ATR, GT, Alpha\"\r\nName=Viper\r\n");
  EXPECT_EQ(o.log.text(), "\nadded to filter at start\ntempostring[i] == ',' ts = GT\nin for loop");
  EXPECT_EQ(o.console(),
            "[CAR]\n"
            "line = Classes=\"GT, Alpha\"\n"
            "classes=\"ATR, GT, Alpha\"\n"
            "Name=Viper\n");
}

// One class line and what must become of it. The strings leave out the line end and the opening
// debug text, which the test adds itself; an empty log therefore means that the list held no
// comma.
struct ValueCase {
  const char* name;
  std::string code;
  std::string line;      // the class line as it stands in the file
  std::string written;   // the line as written back
  std::string log;       // debug texts after "added to filter at start"
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ValueCase. Without it a failure would dump the struct's raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class ClassValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ClassValue, IsReadAndWrittenBack) {
  const ValueCase& c = GetParam();
  Outputs o;
  // The CR LF is added here, so a row that carried its own would test two lines instead of one.
  const ClassRewrite r = rewriteClassLines(c.line + "\r\n", c.code, o.d);
  EXPECT_TRUE(r.classLineFound);
  EXPECT_EQ(r.bytes, c.written + "\r\n");
  EXPECT_EQ(o.log.text(), kStart + c.log);
  EXPECT_EQ(o.console(), "line = " + c.line + "\n" + c.written + "\n");
}

// The rows share one rule: the code comes first, then the file's names in their order, with the
// first spelling kept and empty pieces dropped. For "atr, GT, gt, Alpha" and ATR the set starts as
// ATR, atr matches it, GT joins, gt matches GT and Alpha joins, which gives "ATR, GT, Alpha". The
// log still shows atr and gt, since a piece is logged before it is known to be a duplicate.
const ValueCase kValueCases[] = {
    {"AlreadyTagged", "ATR", "classes=\"ATR, GT, Alpha\"", "classes=\"ATR, GT, Alpha\"",
     "\ntempostring[i] == ',' ts = ATR\ntempostring[i] == ',' ts =  GT\nin for loop"},
    {"LetterCaseDuplicatesKeepTheFirstSpelling", "ATR", "Classes=\"atr, GT, gt, Alpha\"",
     "classes=\"ATR, GT, Alpha\"",
     "\ntempostring[i] == ',' ts = atr\ntempostring[i] == ',' ts =  GT\nin for loop"
     "\ntempostring[i] == ',' ts =  gt"},
    {"NonAsciiLetterCase", "ÅTR", "classes=\"åtr, Ärger, GT, ärger\"", "classes=\"ÅTR, Ärger, GT\"",
     "\ntempostring[i] == ',' ts = åtr\ntempostring[i] == ',' ts =  Ärger\nin for loop"
     "\ntempostring[i] == ',' ts =  GT\nin for loop"},
    {"CodeSpellingWinsOverTheFile", "atr", "CLASSES=\"ATR\"", "classes=\"atr\"", ""},
    {"EmptyPiecesAndTrailingComma", "ATR", "Classes=GT,,NGT,", "classes=\"ATR, GT, NGT\"",
     "\ntempostring[i] == ',' ts = GT\nin for loop\ntempostring[i] == ',' ts = "
     "\ntempostring[i] == ',' ts = NGT\nin for loop"},
    {"PieceOfBlanksOnly", "ATR", "classes=\"GT,   ,NGT\"", "classes=\"ATR, GT, NGT\"",
     "\ntempostring[i] == ',' ts = GT\nin for loop\ntempostring[i] == ',' ts =    "},
    {"NothingAfterEquals", "ATR", "classes=", "classes=\"ATR\"", ""},
    {"OnlyTwoQuotes", "ATR", "Classes=\"\"", "classes=\"ATR\"", ""},
    {"OnlyQuotesAndBlanks", "ATR", "classes=  \" \"\" \t", "classes=\"ATR\"", ""},
    {"Unquoted", "ATR", "Classes=GT, NGT", "classes=\"ATR, GT, NGT\"",
     "\ntempostring[i] == ',' ts = GT\nin for loop"},
    // Only blanks and quotes go in the second trim: the tab stays in the piece's debug text.
    {"TabInsideTheQuotes", "ATR", "classes=\t\" \tGT ,NGT \"\t", "classes=\"ATR, GT, NGT\"",
     "\ntempostring[i] == ',' ts = \tGT \nin for loop"},
    {"UnicodeWhiteSpace", "ATR", "classes=\u3000\"GT,\u00a0NGT\u2003\"", "classes=\"ATR, GT, NGT\"",
     "\ntempostring[i] == ',' ts = GT\nin for loop"},
    // Quotes inside the list are part of the names, as the grammar reads them.
    {"InnerQuotesBelongToNames", "ATR", "classes=\"GT\", \"NGT\"", "classes=\"ATR, GT\", \"NGT\"",
     "\ntempostring[i] == ',' ts = GT\"\nin for loop"},
    // Latin-1 Å and å are different bytes, not UTF-8: compared byte for byte, kept as they are.
    {"InvalidUtf8NamesComparedAsBytes", "ATR", "classes=\"\xC5TR, \xE5tr, \xC5TR\"",
     "classes=\"ATR, \xC5TR, \xE5tr\"",
     "\ntempostring[i] == ',' ts = \xC5TR\nin for loop\ntempostring[i] == ',' ts =  \xE5tr\nin for loop"},
};

// The row's name becomes part of the test's name, so it must be unique and made of ASCII letters,
// digits or underscores, or GoogleTest refuses the suite.
INSTANTIATE_TEST_SUITE_P(Cases, ClassValue, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IsClassLine, NeedsExactlyTheWordAndEqualsSignFirst) {
  for (const char* yes : {"classes=", "Classes=\"GT\"", "CLASSES=GT", "cLaSsEs= x"}) {
    EXPECT_TRUE(startsWithClassesAssignment(yes)) << yes;
  }
  // The long s and the fullwidth C are here because a broad Unicode case folding could take them
  // for ASCII letters; the match covers ASCII case alone. Some literals are split after a hex
  // escape because the c of "classes" is itself a hex digit and would be read as part of the
  // escape.
  for (const char* no : {"", "classes", "classe=GT", " classes=GT", "\tclasses=GT", "classes =GT",
                         "class=GT", "claſses=GT", "ＣLASSES=GT", "\xEF\xBB\xBF" "classes=GT",
                         "\xC3" "classes=", "categories=GT"}) {
    EXPECT_FALSE(startsWithClassesAssignment(no)) << no;
  }
}

// Each line misses the form by one thing: a leading blank, a blank before the equals sign, a
// different word. Such lines are still echoed to the console, without the "line = " that marks a
// class line.
TEST(RewriteClassLines, LinesThatAreNotClassLinesComeBackUnchanged) {
  Outputs o;
  const ClassRewrite r =
      rewriteClassLines(" classes=\"GT\"\r\nClasses =\"GT\"\r\nclass=\"GT\"\r\n", "ATR", o.d);
  EXPECT_FALSE(r.classLineFound);
  EXPECT_EQ(r.bytes, " classes=\"GT\"\r\nClasses =\"GT\"\r\nclass=\"GT\"\r\n");
  EXPECT_EQ(o.log.text(), kStart);
  EXPECT_EQ(o.console(), " classes=\"GT\"\nClasses =\"GT\"\nclass=\"GT\"\n");
}

// The set outlives the line that filled it: the first class line leaves ATR and GT, the second
// adds NGT and skips gt, so GT appears in the second line although the file spells it gt there.
// Lines already written are not revisited, which is why the first one lacks NGT.
TEST(RewriteClassLines, OneClassSetServesTheWholeFile) {
  Outputs o;
  const ClassRewrite r =
      rewriteClassLines("Classes=\"GT\"\r\nMass=1200\r\nclasses=\"NGT, gt\"\r\n", "ATR", o.d);
  EXPECT_EQ(r.bytes, "classes=\"ATR, GT\"\r\nMass=1200\r\nclasses=\"ATR, GT, NGT\"\r\n");
  EXPECT_EQ(o.log.text(), "\nadded to filter at start\ntempostring[i] == ',' ts = NGT\nin for loop");
  EXPECT_EQ(o.console(),
            "line = Classes=\"GT\"\n"
            "classes=\"ATR, GT\"\n"
            "Mass=1200\n"
            "line = classes=\"NGT, gt\"\n"
            "classes=\"ATR, GT, NGT\"\n");
}

// CR, LF and CR LF each end a line on input, and each line is written with CR LF, the last one too
// if it had no end. Bytes inside ordinary lines pass through even when they are not valid UTF-8.
TEST(RewriteClassLines, OnlyLineEndsChangeAndTheByteOrderMarkGoes) {
  struct Case {
    std::string in, out;
  };
  // In "a\n\rb" the LF ends a, the CR ends an empty line and b gets an end of its own, hence three
  // CR LF. Empty input holds no line at all, so no line end is made up for it.
  const Case cases[] = {
      // BOM; a Latin-1 byte; invalid bytes after an LF line; an empty CR LF line; a CR-only
      // class line; a last line without a line end.
      {"\xEF\xBB\xBF" "Name=\xC5ke\r\xFF\xFE junk \x80\n\r\nClasses=GT\rlast",
       "Name=\xC5ke\r\n\xFF\xFE junk \x80\r\n\r\nclasses=\"ATR, GT\"\r\nlast\r\n"},
      {"a\n\rb", "a\r\n\r\nb\r\n"},  // LF then CR is two line ends, not one
      {"\r\r", "\r\n\r\n"},
      {"x\r\n", "x\r\n"},
      {"", ""},
      {"\xEF\xBB\xBF", ""},
      // Every leading mark goes, so the file is written without one and its class line is
      // found now rather than on the next run.
      {"\xEF\xBB\xBF\xEF\xBB\xBF" "Classes=GT\r\n\xEF\xBB\xBFx", "classes=\"ATR, GT\"\r\n\xEF\xBB\xBFx\r\n"},
  };
  for (const Case& c : cases) {
    Outputs o;
    // PrintToString escapes the input, as some cases hold bytes that a terminal could not show.
    EXPECT_EQ(rewriteClassLines(c.in, "ATR", o.d).bytes, c.out) << ::testing::PrintToString(c.in);
  }
}

TEST(RewriteClassLines, EmptyFileStillReportsTheStart) {
  Outputs o;
  const ClassRewrite r = rewriteClassLines("", "ATR", o.d);
  EXPECT_FALSE(r.classLineFound);
  EXPECT_EQ(o.log.text(), kStart);
  EXPECT_EQ(o.console(), "");
}

// ---- one car file on disk ----

TEST(UpdateCarFile, RewritesTheFileInPlaceAndKeepsItsPermissions) {
  TempDir dir;
  const fs::path car = dir.path() / "Viper.car";
  writeBytes(car, "Name=Viper\nClasses=\"GT, Alpha\"\n");
  // A mode that a newly created file would hardly get by default, so replacing the file without
  // carrying its permissions over would show below.
  fs::permissions(car, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

  Outputs o;
  Result<CarFileUpdate> r = tagCarFile(car.string(), "ATR", o.d);
  ASSERT_TRUE(r.ok()) << r.failure().message();
  EXPECT_EQ(r.value(), CarFileUpdate::Tagged);
  EXPECT_EQ(readBytes(car), "Name=Viper\r\nclasses=\"ATR, GT, Alpha\"\r\n");
#ifndef _WIN32  // Windows has no permission bits
  EXPECT_EQ(fs::status(car).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif

  // Generating again with the same code changes nothing and is no error.
  Outputs again;
  // Tagged says that a class line was found and carries the code, not that the bytes changed, so a
  // repeated run gives the same answer as the first.
  r = tagCarFile(car.string(), "ATR", again.d);
  ASSERT_TRUE(r.ok()) << r.failure().message();
  EXPECT_EQ(r.value(), CarFileUpdate::Tagged);
  EXPECT_EQ(readBytes(car), "Name=Viper\r\nclasses=\"ATR, GT, Alpha\"\r\n");
  // The car file must be the sole entry: a temporary or a backup left beside it would be counted.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST(UpdateCarFile, FileWithoutClassLineIsWrittenBackButNotTagged) {
  TempDir dir;
  const fs::path car = dir.path() / "Viper.car";
  // The blank before Classes is what disqualifies the line. The file is rewritten all the same,
  // which shows in the LF that becomes CR LF and in the line end added after the last line.
  writeBytes(car, "Name=Viper\n Classes=\"GT\"");

  Outputs o;
  Result<CarFileUpdate> r = tagCarFile(car.string(), "ATR", o.d);
  ASSERT_TRUE(r.ok()) << r.failure().message();
  EXPECT_EQ(r.value(), CarFileUpdate::NoClassLine);
  EXPECT_EQ(readBytes(car), "Name=Viper\r\n Classes=\"GT\"\r\n");
}

TEST(UpdateCarFile, MissingFileIsReportedAndNotCreated) {
  TempDir dir;
  const std::string car = (dir.path() / "Gone.car").string();

  Outputs o;
  Result<CarFileUpdate> r = tagCarFile(car, "ATR", o.d);
  // A file that cannot be read is an outcome and not an error, so that a caller can note it and go
  // on with the next car. Errors are kept for writes that fail.
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value(), CarFileUpdate::Unreadable);
  const std::string description = "Could not open '" + car + "': " + testing::reasonFileNotFound();
  EXPECT_EQ(o.log.text(), "\nadded to filter at start\nError reading file = " + car +
                              "\nErrormessage = " + description);
  EXPECT_EQ(o.console(), "The file could not be read:\n" + description + "\n");
  // symlink_status does not follow links, so even a dangling link left at this path would count as
  // existing.
  EXPECT_FALSE(fs::exists(fs::symlink_status(car)));
}

// Running as root, permission bits stop no read: make the file unreadable in other ways.
TEST(UpdateCarFile, UnreadableFileIsLeftAsItWas) {
  TempDir dir;
  const fs::path asDirectory = dir.path() / "Folder.car";
  fs::create_directory(asDirectory);
  std::vector<fs::path> cars{asDirectory};
#ifndef _WIN32  // links need a privilege on Windows
  const fs::path dangling = dir.path() / "Dangling.car";
  const fs::path target = dir.path() / "nowhere.car";
  // The target does not exist, so reading fails, while a write that followed the link would create
  // it. The check on target below catches that.
  fs::create_symlink(target, dangling);
  cars.push_back(dangling);
#endif

  for (const fs::path& car : cars) {
    Outputs o;
    Result<CarFileUpdate> r = tagCarFile(car.string(), "ATR", o.d);
    ASSERT_TRUE(r.ok()) << car;
    EXPECT_EQ(r.value(), CarFileUpdate::Unreadable) << car;

    const std::string console = o.console();
    const std::string head = "The file could not be read:\n";
    ASSERT_EQ(console.substr(0, head.size()), head) << car;
    // The system's reason differs between a directory and a dangling link, so it is cut out of the
    // console text, without the heading and the final newline, and the log must then repeat
    // exactly that.
    const std::string description = console.substr(head.size(), console.size() - head.size() - 1);
    EXPECT_FALSE(description.empty()) << car;
    EXPECT_EQ(console.back(), '\n');
    EXPECT_EQ(o.log.text(), "\nadded to filter at start\nError reading file = " + car.string() +
                                "\nErrormessage = " + description);
  }
  EXPECT_TRUE(fs::is_directory(asDirectory));
  EXPECT_TRUE(fs::is_empty(asDirectory));
#ifndef _WIN32
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
#endif
  // The directory must hold just the entries made above, two with the link and one without it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()),
            static_cast<std::ptrdiff_t>(cars.size()));
}

// Names the step that is to fail. It is a global because failStep is installed as a plain function
// and cannot capture a test's local.
std::string failingStep;

// Returning true makes the step fail with the text put in reason; false lets it run normally. The
// path is ignored, so the chosen step fails for whatever file reaches it.
bool failStep(std::string_view step, std::string_view, std::string* reason) {
  if (step != failingStep) return false;
  *reason = "Disk on fire";
  return true;
}

// The three steps are points at which a write can break off before the new content has taken the
// car file's place.
TEST(UpdateCarFile, FailedWriteLeavesTheOriginalAndComesBackAsAnError) {
  for (const char* step : {"write", "fsync", "rename"}) {
    TempDir dir;
    const fs::path car = dir.path() / "Viper.car";
    const std::string original = "Name=Viper\nClasses=\"GT\"\n";
    writeBytes(car, original);

    failingStep = step;
    platform::setFaultHook(&failStep);
    Outputs o;
    Result<CarFileUpdate> r = tagCarFile(car.string(), "ATR", o.d);
    // Taken out before the first ASSERT, which returns from the test on failure and would leave
    // the hook in place for the tests that follow.
    platform::setFaultHook(nullptr);

    ASSERT_FALSE(r.ok()) << step;
    // The failure names the car file the user ticked, not the temporary that was being written.
    EXPECT_EQ(r.failure().path, car.string()) << step;
    EXPECT_EQ(r.failure().reason, "Disk on fire") << step;
    // The original has LF line ends, so even a rewrite that changed nothing but line ends would be
    // noticed.
    EXPECT_EQ(readBytes(car), original) << step;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << step;
  }
}

}  // namespace
}  // namespace quorvane
