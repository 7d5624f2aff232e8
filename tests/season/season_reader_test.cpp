/*
 * Checks how a season is read from the text of its file. What seasonFileText writes must come back
 * equal and without problems, so a change to the format has to be made in the writer and the
 * reader together. Text that is edited, incomplete or meaningless must still give a season, with
 * the default kept where a value cannot be used and a problem that says so. Problems are compared
 * word for word, with line numbers and defaults, so a changed default fails here too.
 */
#include "season/season_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "generation/season_file.h"

namespace quorvane {
namespace {

// Every setting away from its default and from every other, so a setting read into the
// wrong field shows.
SeasonSettings unusualSettings() {
  SeasonSettings s;
  s.practice1.day = "Mon";
  s.practice1.hour = 1, s.practice1.minute = 2, s.practice1.duration = 3;
  // An empty day, and below it one with leading blanks, must come back as they are. A reader that
  // trimmed days, or took an empty one for a missing one, would fail the round trip.
  s.practice2.day = "";
  s.practice2.hour = 4, s.practice2.minute = 5, s.practice2.duration = 6;
  s.qualify1.day = "  Tuesday";
  s.qualify1.hour = 7, s.qualify1.minute = 8, s.qualify1.duration = 9, s.qualify1.laps = 10;
  s.qualify2.day = "Mi\xC3\xA9rcoles";
  s.qualify2.hour = 12, s.qualify2.minute = 13, s.qualify2.duration = 14, s.qualify2.laps = 15;
  s.warmup.day = "Thursday";
  s.warmup.hour = 16, s.warmup.minute = 17, s.warmup.duration = 18;
  s.race.day = "Friday";
  // 23:59 is the latest start time the reader accepts.
  s.race.hour = 23, s.race.minute = 59, s.race.duration = 999, s.race.timescaled = 21, s.race.laps = 22;
  s.pitSpeed.race = 200;
  s.pitSpeed.practice = 100;
  s.points.first = 99, s.points.second = 31, s.points.third = 32, s.points.fourth = 33;
  s.points.fifth = 34, s.points.sixth = 35, s.points.seventh = 36, s.points.eighth = 0;
  return s;
}

TEST(SeasonReader, ReadsBackWhatTheWriterWrote) {
  struct Case {
    std::string name, code;
    SeasonSettings settings;
    std::vector<std::string> tracks;
  };
  // Several texts look like the file's own syntax: an equals sign in a name, a code and a track,
  // and a track that begins with a closing brace. The track given twice must stay twice, and the
  // code " ATR " keeps its blanks.
  const std::vector<Case> cases = {
      {"Autumn Trophy", "ATR", SeasonSettings{}, {"Harbourline", "Northfield"}},
      {"\xC3\x85rets m\xC3\xA4sterskap = 2026",
       " ATR ",
       unusualSettings(),
       {"Harbourline", " Lead blank", "Harbourline", "x = y", "}x"}},
      {"", "A=B", unusualSettings(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const SeasonReading r = readSeasonText(seasonFileText(c.name, c.code, c.settings, c.tracks), c.code);
    EXPECT_EQ(r.problems, std::vector<std::string>{});
    // The reader gets only text here, so the icon path, the last field, stays empty.
    SeasonDocument expected{c.name, c.code, c.settings, c.tracks, ""};
    EXPECT_EQ(r.season, expected);
  }
}

TEST(SeasonReader, ReadsAHandEditedFileAsFarAsItGoes) {
  const std::string text =
      "\xEF\xBB\xBF// edited by hand\n"
      "Game Name = League\r"
      "game filter = and: LG\n"
      "Drafting\n{\n Slipstream = 2\n}\n"
      "DefaultScoring {\n"
      "\tRacePitKPH=80\n"
      " NormalPitKPH = 101\n"
      " Practice1Start = 9:5\n"
      " Practice2Start = 24:00\n"
      " RaceLaps = -3\n"
      " RaceLaps = 045\n"
      " Tyres = soft\n"
      " FirstPlace = 25\n"
      "}\n"
      "Weather\n{\n Rain = 1\n}\n"
      "Category\n{\nLG = LG\n}\n"
      "SceneOrder\n{\n Harbourline\n\t\tNorthfield\n";
  const SeasonReading r = readSeasonText(text, "LEAGUE");
  EXPECT_EQ(r.season.name, "League");
  EXPECT_EQ(r.season.code, "LG");
  EXPECT_EQ(r.season.tracks, (std::vector<std::string>{"Harbourline", "Northfield"}));
  // Only the values that could be used differ from the defaults. "9:5" is read as 9:05, and "045"
  // as decimal 45, not as octal 37.
  SeasonSettings expected;
  expected.pitSpeed.race = 80;
  expected.practice1.hour = 9, expected.practice1.minute = 5;
  expected.race.laps = 45;
  expected.points.first = 25;
  EXPECT_EQ(r.season.settings, expected);
  // A rejected line still counts as given: RaceLaps = -3 keeps the default, and the 045 after it
  // is reported as a repeat, but used.
  const std::vector<std::string> problems = {
      "Line 6: \" Slipstream = 2\" stands in the block \"Drafting\", which Generate writes empty; it would be lost.",
      "Line 10: \" NormalPitKPH = 101\" is not a whole number from 0 to 100; the default 60 is kept.",
      "Line 12: \" Practice2Start = 24:00\" is not a start time from 0:00 to 23:59; the default 15:00 is kept.",
      "Line 13: \" RaceLaps = -3\" is not a whole number from 0 to 999; the default 120 is kept.",
      "Line 14: \" RaceLaps = 045\" repeats an earlier line; this one is used.",
      "Line 15: \" Tyres = soft\" is not a setting this program knows; Generate would leave it out.",
      "Line 16: \" FirstPlace = 25\" belongs in the block \"SeasonScoringInfo\"; it is read all the same.",
      "Line 18: the block \"Weather\" is not one this program knows; Generate would leave it out.",
      "The block \"SceneOrder\" is not closed by a \"}\" line; it is read up to the end of the file.",
      "The file is named \"LEAGUE.GDB\" but its filter names the code \"LG\", the one its cars carry; Generate "
      "would write \"LG.GDB\".",
  };
  // The problems for missing settings come after these, so only the start of the list is compared.
  // std::min keeps the end iterator inside a list that is shorter than expected, which then fails
  // the comparison.
  std::vector<std::string> head(r.problems.begin(), r.problems.begin() + std::min(r.problems.size(), problems.size()));
  EXPECT_EQ(head, problems);
  // Settings the file does not give at all are named, each with the default it keeps.
  EXPECT_NE(
      std::find(r.problems.begin(), r.problems.end(), "The file has no Qualify2Laps line; the default 999 is kept."),
      r.problems.end());
  EXPECT_NE(
      std::find(r.problems.begin(), r.problems.end(), "The file has no WarmupStart line; the default 9:00 is kept."),
      r.problems.end());
}

TEST(SeasonReader, WithoutAFilterTheFileNameGivesTheCode) {
  // The extension counts in either letter case, so "ATR.gdb" gives ATR, while the .txt file below
  // gives no code.
  const SeasonReading r = readSeasonText("Game Name = X\r\n", codeOfSeasonFile("C:\\G\\GameData\\ATR.gdb"));
  EXPECT_EQ(r.season.code, "ATR");
  EXPECT_NE(
      std::find(r.problems.begin(), r.problems.end(), "The file names no season code; the file's name gives \"ATR\"."),
      r.problems.end());
  EXPECT_EQ(codeOfSeasonFile("C:\\G\\GameData\\ATR.txt"), "");
}

TEST(SeasonReader, GarbageGivesABoundedListOfProblems) {
  std::string garbage;
  for (int i = 0; i < 1000; ++i) garbage += "noise = " + std::to_string(i) + "\n";
  const SeasonReading r = readSeasonText(garbage);
  // The bound includes the closing "... and " line, so at most 40 entries stand before it.
  ASSERT_LE(r.problems.size(), 41u);
  EXPECT_EQ(r.problems.back().substr(0, 8), "... and ");
}

TEST(SeasonReader, TracksTheInstallationLacksAreLeftOutAndNamed) {
  std::vector<std::string> problems;
  // The race order and its repeats are kept, and each track takes the installation's spelling.
  const auto kept = installedTracksOnly({"Harbourline", "northfield", "Gone", "Harbourline"},
                                        {"Northfield", "Harbourline"}, problems);
  EXPECT_EQ(kept, (std::vector<std::string>{"Harbourline", "Northfield", "Harbourline"}));
  EXPECT_EQ(problems,
            std::vector<std::string>{"The track \"Gone\" is not installed; it is left out of the race order."});
}

}  // namespace
}  // namespace quorvane
