/*
 * Follows a generate from the typed entries to the last file written. The entry and selection
 * checks answer with an optional Message, empty when the run may start. generateSeason then works
 * in a fixed order: the lock and the checks on GameData, the car files, the season file and last
 * the icon. A failure that stops it comes back as a Failure, which writeFailureMessage turns into
 * the box's text, while lesser shortfalls gather in the GenerateReport for summaryWarning. The
 * Generate fixture can put a recorder in place of the car file updater, and tests that pass none
 * run the real rewrite.
 */
#include "generation/generate_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "generation/season_file.h"
#include "platform/filesystem.h"
#ifdef _WIN32
#include <windows.h>

#include "platform/failure_reason_win32.h"
#endif
#include "platform/replace_in_place.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"

namespace quorvane {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempDir;
using testing::writeBytes;

// ---- entry checks ----

const Message kNoCode{"You must enter a season code.", "GDB Code Entry Error"};
const Message kNoName{"You must enter a season name.", "Season Name Entry Error"};
const Message kNoIcon{"You must choose a season icon.", "Season Icon Selection Error"};
// This text does not quote the character, as the one for visible characters does, because a
// control character could not be shown in a box.
const Message kControl{"The season code cannot contain a tab, a line break or another control character.",
                       "GDB Code Entry Error"};

// One set of the three boxes and the answer expected for it; nullopt means that the entries pass.
struct EntryCase {
  const char* code;
  const char* name;
  const char* icon;
  std::optional<Message> expected;
};

// Readable test names: the three boxes, unprintable bytes escaped.
void PrintTo(const EntryCase& c, std::ostream* os) {
  // The bars keep empty boxes visible. A blank lies below 0x21 and is escaped too, so " ATR " with
  // name A and icon x prints as \x20ATR\x20|A|x.
  for (const char* box : {c.code, "|", c.name, "|", c.icon}) {
    for (const char* p = box; *p; ++p) {
      // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and print as ffffffc3.
      // The cast keeps it at c3.
      const auto b = static_cast<unsigned char>(*p);
      if (b >= 0x21 && b < 0x7F)
        *os << *p;
      else
        *os << "\\x" << std::hex << static_cast<int>(b) << std::dec;
    }
  }
}

class EntryChecks : public ::testing::TestWithParam<EntryCase> {};

// Comparing the whole optional checks both the text and the caption, and tells a wrong message
// from a missing one.
TEST_P(EntryChecks, FirstFailingCheckSpeaks) {
  const EntryCase& c = GetParam();
  EXPECT_EQ(checkEntries(c.code, c.name, c.icon), c.expected) << "code '" << c.code << "'";
}

// The checks run code, name, icon, and the code has to pass in full before the name is looked at,
// as the CON row with its empty boxes shows. Within the code, emptiness goes first: white space
// alone, even with a tab in it, gets the "must enter" text, whereas a tab after ATR gets the
// control character text although trimming would remove it.
INSTANTIATE_TEST_SUITE_P(
    Order, EntryChecks,
    ::testing::Values(EntryCase{"", "", "", kNoCode},                  // name and icon not looked at
                      EntryCase{"ATR", "", "", kNoName},               //
                      EntryCase{"ATR", "", "icon.tga", kNoName},       //
                      EntryCase{"ATR", "Autumn Trophy", "", kNoIcon},  //
                      EntryCase{"ATR", "Autumn Trophy", "C:\\icon.tga", std::nullopt},
                      EntryCase{" ATR ", "Autumn Trophy", "x", std::nullopt},  // blanks around are fine
                      EntryCase{"ATR", " ", " ", std::nullopt},                // name and icon are not trimmed
                      EntryCase{"\xC3\x85TR", "H\xC3\xB8st", "x", std::nullopt},
                      EntryCase{"   ", "", "", kNoCode},                // blanks only count as empty
                      EntryCase{" \t\xE3\x80\x80", "A", "x", kNoCode},  // so does other white space
                      EntryCase{"AT\tR", "A", "x", kControl},
                      EntryCase{"ATR\t", "A", "x", kControl},  // would reach the file name
                      EntryCase{"ATR\r\n", "A", "x", kControl}, EntryCase{"A\x7F", "A", "x", kControl},
                      EntryCase{"A\xC2\x85", "A", "x", kControl},      // NEL
                      EntryCase{"A\xE2\x80\xA8", "A", "x", kControl},  // line separator
                      EntryCase{"CON", "", "",
                                Message{"The season code cannot be \"CON\": Windows reserves "
                                        "the name CON for a device, so no season file could "
                                        "be named after it.",
                                        "GDB Code Entry Error"}}));

// Name and icon stay empty on purpose, to show that a bad character in the code is reported ahead
// of them. The comma belongs to the set because a class list is split at commas: A,R would turn
// into the two classes A and R.
TEST(EntryChecks, CharactersAFileNameOrClassListCannotHold) {
  for (char c : std::string("\\/:*?\"<>|,")) {
    const std::string code = std::string("A") + c + "R";
    const std::string expected = std::string("The season code cannot contain \"") + c +
                                 "\". It names the season's files and joins the cars' class lists, so none of "
                                 "\\ / : * ? \" < > | and no comma can be part of it.";
    EXPECT_EQ(checkEntries(code, "", ""), (Message{expected, "GDB Code Entry Error"})) << code;
  }
}

// What counts is the part before the first dot, with blanks around it removed and letter case
// ignored, so "CON .x" and "aux.tar.gz" are refused. COM and LPT need exactly one digit after
// them, and a superscript digit such as the one in "COM\xC2\xB9" counts as a digit.
TEST(EntryChecks, DeviceNamesInAnyCaseAndWithAnyExtension) {
  for (const char* code :
       {"CON", "con", "Prn", "aux", "NUL", "COM1", "com9", "COM0", "LPT1", "lpt9", "LPT0", "COM\xC2\xB9", "lpt\xC2\xB3",
        "con.txt", "NUL.GDB", "aux.tar.gz", "CON .x", " PRN ", "\xC2\xA0NUL"}) {
    const auto refused = checkEntries(code, "A", "x");
    // ASSERT and not EXPECT, because the next lines dereference the optional.
    ASSERT_TRUE(refused) << code;
    EXPECT_EQ(refused->caption, "GDB Code Entry Error");
    EXPECT_TRUE(refused->text.starts_with("The season code cannot be \"")) << refused->text;
  }
  // Near misses that must pass: COM10 has two digits, the character in "COM\xC2\xB4" is an accent
  // and not a superscript digit, C.ON has the base name C, and .CON has nothing before its dot.
  for (const char* code :
       {"CONS", "ACON", "COM", "COM10", "LPT", "LPTX", "COM\xC2\xB4", "C.ON", "NULL", "AUXX.txt", ".CON"}) {
    EXPECT_EQ(checkEntries(code, "A", "x"), std::nullopt) << code;
  }
}

// The arguments are the track count and then the car count. With 1 and 10 the cars would do but
// the tracks are reported; 2 and 3 are the smallest counts that pass.
TEST(SelectionChecks, TracksBeforeCars) {
  const Message noTracks{"You must add at least two tracks.", "Track Selection Error"};
  const Message noCars{"You must select at least three cars.", "Car Selection Error"};
  EXPECT_EQ(checkSelection(0, 0), noTracks);
  EXPECT_EQ(checkSelection(1, 10), noTracks);
  EXPECT_EQ(checkSelection(2, 2), noCars);
  EXPECT_EQ(checkSelection(10, 0), noCars);
  EXPECT_EQ(checkSelection(2, 3), std::nullopt);
}

TEST(TrimmedCode, WhiteSpaceGoesAtBothEndsOnly) {
  EXPECT_EQ(trimmedCode(" ATR "), "ATR");
  // An ideographic space and a no-break space are trimmed like ASCII blanks, while the blanks
  // between the letters stay. The literal is split because the A would otherwise be read as a
  // further hex digit of the escape.
  EXPECT_EQ(trimmedCode("\t\xE3\x80\x80"
                        "A T R\xC2\xA0"),
            "A T R");
  EXPECT_EQ(trimmedCode("   "), "");
}

// ---- the writes ----

// A fake installation in a temporary directory: GameData, three ticked car files and a
// chosen icon; the car file updater is a recorder so the stages' order shows.
class Generate : public ::testing::Test {
 protected:
  // The files are made through native paths, while the input names them with backslashes, the form
  // in which the program takes paths. Both must keep meaning the same files if a folder name is
  // changed here.
  Generate() {
    fs::create_directory(dir.path() / "GameData");
    for (const char* car : {"a.car", "b.car", "c.car"}) {
      writeBytes(dir.path() / "GameData" / "Teams" / "GT" / "M" / "T" / car, "Classes=\"GT\"\r\n");
      input.carFiles.push_back(dir.str() + "\\GameData\\Teams\\GT\\M\\T\\" + car);
    }
    writeBytes(dir.path() / "pick" / "icon.tga", "icon");
    input.installDir = dir.str();
    input.seasonCode = " ATR ";  // as typed: the run trims it for every stage
    input.tracks = {"Harbourline", "Northfield"};
    input.seasonName = "Autumn Trophy";
    input.iconPath = dir.str() + "\\pick\\icon.tga";
  }
  // Some tests install a fault hook and leave it in place. Clearing it here covers those and also
  // a test that an ASSERT ended early, so the next test starts without it.
  ~Generate() override { platform::setFaultHook(nullptr); }

  // Records each call; answers with the next outcome in `outcomes` (Tagged when none is left).
  CarFileUpdater recorder() {
    // Stands in for the real updater and leaves the car files untouched. It captures the fixture,
    // so it must not be used after the test has ended.
    return [this](const std::string& file, const std::string& code, Diagnostics&) -> Result<CarFileUpdate> {
      calls.emplace_back(file, code);
      // The car files come first: nothing else is written yet.
      EXPECT_FALSE(fs::exists(seasonFile()));
      // Some tests put an earlier icon there first, so the check is for the new icon's bytes and
      // not for a file as such.
      EXPECT_TRUE(!fs::exists(icon()) || readBytes(icon()) != "icon");
      // The call has been recorded by now, so the first call sees a size of 1 and takes
      // outcomes[0]. With two outcomes the third call sees 3 and answers Tagged.
      if (calls.size() > outcomes.size()) return CarFileUpdate::Tagged;
      return outcomes[calls.size() - 1];
    };
  }
  Result<GenerateReport> run() {
    auto r = generateSeason(input, diag, recorder());
    // Flushed here so that out holds the whole trace when a test compares it, after a failed run
    // as well.
    trace.flush();
    return r;
  }
  fs::path seasonFile() const { return dir.path() / "GameData" / "ATR.GDB"; }
  fs::path icon() const { return dir.path() / "GameData" / "ATRIcon.tga"; }
  // Builds the calls expected for the given positions in input.carFiles. The code is ATR, not the
  // " ATR " of the input, so a comparison also proves the trimming.
  std::vector<std::pair<std::string, std::string>> callsFor(std::initializer_list<std::size_t> cars) const {
    std::vector<std::pair<std::string, std::string>> v;
    for (auto i : cars) v.emplace_back(input.carFiles[i], "ATR");
    return v;
  }

  TempDir dir;
  GenerateInput input;
  std::vector<std::pair<std::string, std::string>> calls;
  std::vector<Result<CarFileUpdate>> outcomes;
  // Members are built in the order they are declared: trace needs out, and diag needs log and
  // trace, so these four must stay in this order.
  TextDebugLog log;
  std::ostringstream out;
  ConsoleTrace trace{out};
  Diagnostics diag{log, trace};
};

TEST_F(Generate, CarFilesThenSeasonFileThenIcon) {
  auto r = run();
  ASSERT_TRUE(r.ok()) << r.failure().message();
  EXPECT_EQ(calls, callsFor({0, 1, 2}));  // in order, with the trimmed code
  // The season file too takes the trimmed code, so its filter names what the cars carry.
  EXPECT_EQ(readBytes(seasonFile()), seasonFileText("Autumn Trophy", "ATR", SeasonSettings{}, input.tracks));
  // The line ends on both sides make this match a whole line. The comparison above takes
  // seasonFileText's word for the content; these two searches pin the filter and the class entry
  // by themselves.
  EXPECT_NE(readBytes(seasonFile()).find("\r\nGame Filter = AND: ATR\r\n"), std::string::npos);
  EXPECT_NE(readBytes(seasonFile()).find("\r\nATR = ATR\r\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.path() / "GameData" / " ATR .GDB"));
  EXPECT_EQ(readBytes(icon()), "icon");
  EXPECT_EQ(summaryWarning(r.value()), std::nullopt);
  // Only the stages speak: here just the icon's two paths.
  EXPECT_EQ(log.text(), "\n" + input.iconPath + "\n" + dir.str() + "\\GameData\\ATRIcon.tga");
  // The trace holds nothing about the cars because the recorder writes no text; with the real
  // rewrite their lines would come first.
  EXPECT_EQ(out.str(), "The second Copy operation succeeded, which was expected.\n");
}

TEST_F(Generate, MissingGameDataIsReportedBeforeAnythingIsWritten) {
  // The car files move away along with GameData, so a run that skipped the folder check would fail
  // later and name a car file instead.
  fs::rename(dir.path() / "GameData", dir.path() / "Elsewhere");
  auto r = run();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.failure().path, dir.str() + "\\GameData");
  EXPECT_EQ(writeFailureMessage(r.failure()), (Message{"Could not find '" + dir.str() +
                                                           "\\GameData': the directory does not exist\n\n"
                                                           "Generation stopped at this point.",
                                                       "GDB Generation Error"}));
  // The check comes ahead of the first stage: no car was handed over, no text was written, and the
  // missing folder was not created.
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(out.str(), "");
  EXPECT_FALSE(fs::exists(dir.path() / "GameData"));
}

TEST_F(Generate, GameDataInOtherLetterCaseIsFound) {
  // The input still says GameData. On a file system that tells letter case apart, the run has to
  // find the existing folder and write into it rather than make a second one beside it.
  fs::rename(dir.path() / "GameData", dir.path() / "gamedata");
  auto r = run();
  ASSERT_TRUE(r.ok()) << r.failure().message();
  EXPECT_TRUE(fs::exists(dir.path() / "gamedata" / "ATR.GDB"));
  EXPECT_TRUE(fs::exists(dir.path() / "gamedata" / "ATRIcon.tga"));
}

TEST_F(Generate, CarFileThatCannotBeWrittenStopsEverythingAfterIt) {
  // The box's text is put together from the step, the path and the reason: "write" gives "Could
  // not write", followed by the quoted path and "Permission denied".
  const Failure denied{FailureKind::unauthorizedAccess, "write", input.carFiles[1], "Permission denied", "replaceFile"};
  outcomes = {CarFileUpdate::Tagged, denied};
  auto r = run();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.failure().path, input.carFiles[1]);
  EXPECT_EQ(writeFailureMessage(r.failure()).text,
            "Could not write '" + input.carFiles[1] + "': Permission denied\n\nGeneration stopped at this point.");
  // The third car was not tried: the first error ends the loop, and the season file and the icon
  // are not begun.
  EXPECT_EQ(calls, callsFor({0, 1}));
  EXPECT_FALSE(fs::exists(seasonFile()));
  EXPECT_FALSE(fs::exists(icon()));
  EXPECT_EQ(log.text(), "");
}

// A stop leaves no warning box: the failure box also names the earlier files not tagged,
// whether a car file or the season file stopped the run.
TEST_F(Generate, FailureBoxNamesTheCarFilesBeforeTheStopThatWereNotTagged) {
  const std::string notTagged =
      "\n\nBefore it, these ticked car files could not be read, so they were not tagged:\n" + input.carFiles[0] +
      "\n\nThese ticked car files have no class line, so they were not tagged:\n" + input.carFiles[1];
  const Failure denied{FailureKind::unauthorizedAccess, "write", input.carFiles[2], "Permission denied", "replaceFile"};
  outcomes = {CarFileUpdate::Unreadable, CarFileUpdate::NoClassLine, denied};
  // A failed run returns a Failure and no report, so what happened to the earlier cars has to come
  // out through this separate object.
  CarFilesOutcome beforeStop;
  auto r = generateSeason(input, diag, recorder(), {}, &beforeStop);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(writeFailureMessage(r.failure(), beforeStop).text,
            "Could not write '" + input.carFiles[2] + "': Permission denied\n\nGeneration stopped at this point." +
                notTagged);

  // The recorder picks its answer by the number of calls so far. With the three earlier calls
  // kept, the next would be the fourth, past the end of outcomes, and would be answered with
  // Tagged.
  calls.clear();
  outcomes = {CarFileUpdate::Unreadable, CarFileUpdate::NoClassLine, CarFileUpdate::Tagged};
  // The season file is written under a temporary name first, and matching that name makes this one
  // write fail while other writes go through. The lambda captures nothing, like the plain function
  // that serves as a hook elsewhere.
  platform::setFaultHook([](std::string_view step, std::string_view native, std::string* reason) {
    if (step != "write" || !native.ends_with(platform::temporaryNameFor("ATR.GDB"))) return false;
    *reason = "No space left on device";
    return true;
  });
  // Emptied so that the names below can come from the second run alone.
  beforeStop = {};
  r = generateSeason(input, diag, recorder(), {}, &beforeStop);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.failure().path, dir.str() + "\\GameData\\ATR.GDB");
  EXPECT_EQ(writeFailureMessage(r.failure(), beforeStop).text,
            r.failure().message() + "\n\nGeneration stopped at this point." + notTagged);
}

TEST_F(Generate, SeasonFileThatCannotBeWrittenStopsTheIcon) {
  // An icon from an earlier season is in place, so the test can tell an icon that was left alone
  // from one that was overwritten or removed.
  writeBytes(icon(), "earlier icon");
  platform::setFaultHook([](std::string_view step, std::string_view native, std::string* reason) {
    if (step != "write" || !native.ends_with(platform::temporaryNameFor("ATR.GDB"))) return false;
    *reason = "No space left on device";
    return true;
  });
  auto r = run();
  ASSERT_FALSE(r.ok());
  // The fault hit the temporary file, yet the failure names the season file, which is the name the
  // user can make sense of.
  EXPECT_EQ(r.failure().path, dir.str() + "\\GameData\\ATR.GDB");
  EXPECT_EQ(r.failure().reason, "No space left on device");
  EXPECT_EQ(calls, callsFor({0, 1, 2}));
  EXPECT_FALSE(fs::exists(seasonFile()));
  EXPECT_EQ(readBytes(icon()), "earlier icon");
  EXPECT_EQ(log.text(), "");
}

TEST_F(Generate, SilentShortfallsAreGatheredForOneWarning) {
  // None of these outcomes is an error, so the run passes all three cars. They land in separate
  // lists because the warning explains them differently.
  outcomes = {CarFileUpdate::Unreadable, CarFileUpdate::NoClassLine, CarFileUpdate::Tagged};
  input.iconPath = dir.str() + "\\pick\\missing.tga";
  auto r = run();
  ASSERT_TRUE(r.ok()) << r.failure().message();
  EXPECT_EQ(r.value().carFiles.unreadable, std::vector<std::string>{input.carFiles[0]});
  EXPECT_EQ(r.value().carFiles.untagged, std::vector<std::string>{input.carFiles[1]});
  // The icon field holds a failure when the copy did not work and is empty otherwise, so it must
  // be checked before it is dereferenced.
  ASSERT_TRUE(r.value().icon);
  // The path is that of the chosen picture, not of its copy in GameData, since the picture is what
  // was missing.
  EXPECT_EQ(r.value().icon->path, input.iconPath);
  EXPECT_TRUE(fs::exists(seasonFile()));  // the run went on to the end
  EXPECT_FALSE(fs::exists(icon()));
  // The logs carry the icon's own texts, nothing of the summary.
  EXPECT_EQ(log.text(), "\n" + input.iconPath + "\n" + dir.str() +
                            "\\GameData\\ATRIcon.tga\nerrormessage = " + r.value().icon->message());
  EXPECT_EQ(out.str(), "Double copy is not allowed, which was not expected.\n");
}

// Two windows on one installation: the second run is told, and writes nothing.
TEST_F(Generate, AnotherRunningGenerateIsToldAndNothingIsWritten) {
  writeBytes(icon(), "earlier icon");
  // Taken on the same GameData path that the run locks, and held until the test ends. It belongs
  // to this very process, so the lock has to refuse a second holder inside one process too.
  auto held = platform::InstallationLock::acquire(input.installDir + "\\GameData");
  ASSERT_TRUE(held.ok()) << held.failure().message();
  auto r = run();
  ASSERT_FALSE(r.ok());
  // This failure gets a text of its own in place of "Generation stopped at this point", which
  // would suggest that some files had been written.
  EXPECT_EQ(writeFailureMessage(r.failure()),
            (Message{"Another generate is running for this installation. Nothing was written: press "
                     "\"Generate GDB\" again when it has finished.",
                     "GDB Generation Error"}));
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(fs::exists(seasonFile()));
  EXPECT_EQ(readBytes(icon()), "earlier icon");
  // Even the debug log and the trace stay empty, so the refusal comes before the first stage says
  // anything.
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(out.str(), "");
}

// A run killed part-way left temporaries in GameData and in a car folder, and a car file
// half rewritten in place with its backup. The next run puts that file back before it
// reads it, and clears the rest, in every folder it writes in.
TEST_F(Generate, WhatAKilledRunLeftIsPutRightFirst) {
  const fs::path team = dir.path() / "GameData" / "Teams" / "GT" / "M" / "T";
  // The backup holds the car file as it was before the interrupted rewrite, which is what the run
  // must return to.
  writeBytes(team / platform::backupNameFor("b.car"), "Classes=\"GT\"\r\n");
  writeBytes(team / "b.car", "Classes=\"ATR, GT\"\r\n\r\n");  // written over, not yet cut
  writeBytes(team / platform::temporaryNameFor("a.car"), "half");
  writeBytes(dir.path() / "GameData" / platform::temporaryNameFor("ATR.GDB"), "half");
  // A leftover under another season's code: clearing goes by the kind of name, not by the files
  // this run is about to write.
  writeBytes(dir.path() / "GameData" / platform::temporaryNameFor("NGTIcon.tga"), "half");
  auto r = generateSeason(input, diag);
  ASSERT_TRUE(r.ok()) << r.failure().message();
  // Restored from the backup, the file has one line and is tagged once. Had the half-written bytes
  // been read instead, their surplus line end would have survived as an empty second line.
  EXPECT_EQ(readBytes(team / "b.car"), "classes=\"ATR, GT\"\r\n");
  // The walk goes down from GameData through the car folder, so one loop covers both places where
  // leftovers were planted.
  for (const auto& e : fs::recursive_directory_iterator(dir.path() / "GameData"))
    EXPECT_FALSE(e.path().filename().string().starts_with(".qv-")) << e.path();
}

// With the real car file rewrite: a ticked car file that has gone is listed, and the run goes on.
TEST_F(Generate, VanishedCarFileIsListedAsUnreadable) {
  // Removed after it was put in the input, as when a file disappears between ticking and
  // generating.
  fs::remove(dir.path() / "GameData" / "Teams" / "GT" / "M" / "T" / "b.car");
  auto r = generateSeason(input, diag);
  ASSERT_TRUE(r.ok()) << r.failure().message();
  EXPECT_EQ(r.value().carFiles.unreadable, std::vector<std::string>{input.carFiles[1]});
  // The file must not come back: writing a car file that could not be read would create an empty
  // one in its place.
  EXPECT_FALSE(fs::exists(dir.path() / "GameData" / "Teams" / "GT" / "M" / "T" / "b.car"));
  EXPECT_TRUE(fs::exists(seasonFile()));
  EXPECT_EQ(readBytes(icon()), "icon");
  ASSERT_TRUE(summaryWarning(r.value()));
  EXPECT_NE(summaryWarning(r.value())->text.find("could not be read, so they were not tagged:\n" + input.carFiles[1]),
            std::string::npos);
}

#ifdef _WIN32
// The game holds a ticked car file open: the run names it, and the program, before it has
// written anything, the car files before it included.
TEST_F(Generate, ACarFileTheGameHoldsOpenStopsTheRunBeforeAnyWrite) {
  // With no patience the run reports the sharing conflict at once instead of waiting for the file
  // to come free.
  platform::setSharingPatience(std::chrono::milliseconds(0));
  // The handle below belongs to the test program, so a real lookup could not give a fixed name to
  // compare with.
  platform::win32::setHolderLookup([](std::string_view) { return std::vector<std::string>{"GTR"}; });
  const fs::path held = dir.path() / "GameData" / "Teams" / "GT" / "M" / "T" / "b.car";
  // Sharing is granted for reading alone: the run can read b.car, but opening it for writing or
  // replacing it is refused while this handle is open.
  const HANDLE game = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(game, INVALID_HANDLE_VALUE);
  const Result<GenerateReport> r = generateSeason(input, diag);
  // The handle, the lookup and the patience are put back before the results are checked, so a
  // failed ASSERT cannot carry them into later tests. An open handle would also stop the temporary
  // directory from being deleted.
  CloseHandle(game);
  platform::win32::setHolderLookup(nullptr);
  platform::setSharingPatience(platform::kSharingPatience);

  ASSERT_FALSE(r.ok());
  EXPECT_EQ(writeFailureMessage(r.failure()),
            (Message{"Could not replace '" + input.carFiles[1] +
                         "': the file is open in GTR: close it there and try again\n\nNothing was written. Press "
                         "\"Generate GDB\" again once the file can be changed.",
                     "GDB Generation Error"}));
  // a.car comes before the held file and is unchanged too, which shows that the files are tested
  // as a group before the first one is rewritten.
  for (const char* car : {"a.car", "b.car", "c.car"})
    EXPECT_EQ(readBytes(dir.path() / "GameData" / "Teams" / "GT" / "M" / "T" / car), "Classes=\"GT\"\r\n");
  EXPECT_FALSE(fs::exists(seasonFile()));
  EXPECT_FALSE(fs::exists(icon()));
}
#endif

// Mod folders nest deep: car files, the season file and the icon far past 260 characters
// go through every step of a run (the lock, the checks, the real rewrite, the writes) as
// in any other installation.
TEST(GenerateDeep, CarFilesPastThreeHundredCharacters) {
  TempDir tmp;
  std::string install = tmp.str();
  fs::path native = tmp.path();
  // Three folders of 90 characters with their separators add 273 characters. The folders below
  // GameData and the file name bring another 106, so a path has 379 plus the length of the
  // temporary directory. Single names stay well within the usual limit of 255.
  for (const char c : {'a', 'b', 'c'}) {
    install += "\\" + std::string(90, c);
    native /= std::string(90, c);
  }
  // The fields are filled by position, so their order in GenerateInput matters here. The empty car
  // list and the empty icon path are filled in below, once the files exist.
  GenerateInput in{install, {}, "ATR", {"Harbourline", "Northfield"}, "Deep Cup", SeasonSettings{}, {}};
  const std::string team = "\\GameData\\Teams\\GT\\" + std::string(40, 'm') + "\\" + std::string(40, 't') + "\\";
  for (const char* car : {"a.car", "b.car", "c.car"}) {
    writeBytes(native / "GameData" / "Teams" / "GT" / std::string(40, 'm') / std::string(40, 't') / car,
               "Classes=\"GT\"\r\n");
    in.carFiles.push_back(install + team + car);
  }
  // Guards the test itself: with shorter paths it would pass without trying what it is meant to
  // try.
  ASSERT_GT(in.carFiles[0].size(), 380u);
  writeBytes(native / "icon.tga", "icon");
  in.iconPath = install + "\\icon.tga";

  TextDebugLog log;
  std::ostringstream out;
  ConsoleTrace trace(out);
  Diagnostics d{log, trace};
  const Result<GenerateReport> r = generateSeason(in, d);
  ASSERT_TRUE(r.ok()) << r.failure().message();
  EXPECT_EQ(summaryWarning(r.value()), std::nullopt);
  for (const std::string& car : in.carFiles) {
    // Read back through the platform layer with the same backslash path the run was given, so long
    // paths are tried for reading as well.
    const Result<std::string> bytes = platform::readFile(car);
    ASSERT_TRUE(bytes.ok()) << bytes.failure().message();
    EXPECT_EQ(bytes.value(), "classes=\"ATR, GT\"\r\n");
  }
  EXPECT_EQ(readBytes(native / "GameData" / "ATR.GDB"), seasonFileText("Deep Cup", "ATR", SeasonSettings{}, in.tracks));
  EXPECT_EQ(readBytes(native / "GameData" / "ATRIcon.tga"), "icon");
}

// A whole run in a Wine-style prefix with the real car file rewrite: every text of the
// logs, the car files as tagged, the season file under the trimmed code.
#ifndef _WIN32  // Windows has its own drive letters
TEST(GenerateInPrefix, WholeRunWithItsTexts) {
  // Makes drive C: stand for a folder on this system for as long as the object lives, so it has to
  // outlast the run and the checks.
  testing::WinePrefix prefix("C:\\Games\\GTR");
  const fs::path teams = prefix.driveC() / "Games/GTR/GameData/Teams/GT/M/T";
  // The three files take different ways through the rewrite: a list with a comma, a file with
  // neither a class line nor a final line end, and a single unquoted name behind an upper-case
  // key.
  writeBytes(teams / "a.car", "Classes=\"GT, Alpha\"\n");
  writeBytes(teams / "c.car", "Name=X");
  writeBytes(teams / "d.car", "CLASSES=ngt\r\n");
  writeBytes(prefix.driveC() / "Pics/icon.tga", "icon");

  GenerateInput in;
  in.installDir = "C:\\Games\\GTR";
  const std::string t = "C:\\Games\\GTR\\GameData\\Teams\\GT\\M\\T\\";
  in.carFiles = {t + "a.car", t + "c.car", t + "d.car"};
  in.seasonCode = " ATR ";
  in.tracks = {"Harbourline", "Northfield"};
  in.seasonName = "Autumn Trophy";
  in.iconPath = "C:\\Pics\\icon.tga";

  TextDebugLog log;
  std::ostringstream out;
  ConsoleTrace trace(out);
  Diagnostics diag{log, trace};
  auto r = generateSeason(in, diag);
  trace.flush();
  ASSERT_TRUE(r.ok()) << r.failure().message();

  // One opening text per car file. The first car adds the piece before its comma; c.car has no
  // class line and d.car no comma, so their opening texts stand alone. The icon's source and
  // target paths close the log.
  EXPECT_EQ(log.text(),
            "\nadded to filter at start\ntempostring[i] == ',' ts = GT\nin for loop"
            "\nadded to filter at start"
            "\nadded to filter at start"
            "\nC:\\Pics\\icon.tga"
            "\nC:\\Games\\GTR\\GameData\\ATRIcon.tga");
  EXPECT_EQ(out.str(),
            "line = Classes=\"GT, Alpha\"\n"
            "classes=\"ATR, GT, Alpha\"\n"
            "Name=X\n"
            "line = CLASSES=ngt\n"
            "classes=\"ATR, ngt\"\n"
            "The second Copy operation succeeded, which was expected.\n");
  EXPECT_EQ(readBytes(teams / "a.car"), "classes=\"ATR, GT, Alpha\"\r\n");
  EXPECT_EQ(readBytes(teams / "c.car"), "Name=X\r\n");
  // The key is written in lower case, but ngt keeps the spelling it has in the file.
  EXPECT_EQ(readBytes(teams / "d.car"), "classes=\"ATR, ngt\"\r\n");
  const fs::path gameData = prefix.driveC() / "Games/GTR/GameData";
  EXPECT_NE(readBytes(gameData / "ATR.GDB").find("\r\nGame Filter = AND: ATR\r\n"), std::string::npos);
  EXPECT_EQ(readBytes(gameData / "ATRIcon.tga"), "icon");

  EXPECT_TRUE(r.value().carFiles.unreadable.empty());
  // The list holds the path as the input gave it, drive letter included, and not the native path
  // behind it, because it goes straight into the warning.
  EXPECT_EQ(r.value().carFiles.untagged, std::vector<std::string>{t + "c.car"});
  EXPECT_FALSE(r.value().icon);
  EXPECT_EQ(summaryWarning(r.value()), (Message{"The season was written, but not everything went as asked.\n\n"
                                                "These ticked car files have no class line, so they were not tagged:\n"
                                                "C:\\Games\\GTR\\GameData\\Teams\\GT\\M\\T\\c.car",
                                                "GDB Generation Warning"}));
}
#endif

TEST(SummaryWarning, NamesEachShortfallOnce) {
  GenerateReport report;
  report.carFiles.unreadable = {"C:\\GTR\\GameData\\Teams\\GT\\M\\T\\a.car",
                                "C:\\GTR\\GameData\\Teams\\GT\\M\\T\\b.car"};
  report.carFiles.untagged = {"C:\\GTR\\GameData\\Teams\\NGT\\N\\U\\c.car"};
  // The icon's sentence is built from this failure: the step "open" gives "Could not open", then
  // come the path and the reason.
  report.icon =
      Failure{FailureKind::fileNotFound, "open", "C:\\pics\\icon.tga", "No such file or directory", "probeExclusive"};
  EXPECT_EQ(summaryWarning(report),
            (Message{"The season was written, but not everything went as asked.\n"
                     "\n"
                     "These ticked car files could not be read, so they were not tagged:\n"
                     "C:\\GTR\\GameData\\Teams\\GT\\M\\T\\a.car\n"
                     "C:\\GTR\\GameData\\Teams\\GT\\M\\T\\b.car\n"
                     "\n"
                     "These ticked car files have no class line, so they were not tagged:\n"
                     "C:\\GTR\\GameData\\Teams\\NGT\\N\\U\\c.car\n"
                     "\n"
                     "The season icon could not be copied: Could not open 'C:\\pics\\icon.tga': No such file or "
                     "directory",
                     "GDB Generation Warning"}));

  // With both car lists empty their headings must go as well, so that the icon's sentence follows
  // the opening line directly.
  GenerateReport iconOnly;
  iconOnly.icon = report.icon;
  EXPECT_EQ(summaryWarning(iconOnly)->text,
            "The season was written, but not everything went as asked.\n\n"
            "The season icon could not be copied: Could not open 'C:\\pics\\icon.tga': No such file or directory");
  // An empty report gives no message at all rather than the opening line by itself, so a caller
  // can take nullopt to mean that there is nothing to show.
  EXPECT_EQ(summaryWarning(GenerateReport{}), std::nullopt);
}

}  // namespace
}  // namespace quorvane
