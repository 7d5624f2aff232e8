/*
 * Turns the text of a season file into a SeasonReading: what could be understood, and a list of
 * problems for the rest. Reader goes through the text line by line; the open block, or a name
 * waiting for its "{", decides which method takes the line. The settings are driven by the table
 * kFields, which gives each key its block, its range and its place in SeasonSettings. finish runs
 * after the last line, since the season code and what is missing are known only then. A malformed
 * line never stops the reading; openSeason fails only when the file cannot be read.
 */
#include "season/season_reader.h"

#include <algorithm>
#include <array>
#include <optional>

#include "generation/car_class_rewrite.h"
#include "generation/generate_command.h"
#include "generation/season_icon.h"
#include "platform/filesystem.h"
#include "platform/text.h"

namespace quorvane {

namespace {

// A file of garbage would otherwise give the user one message a line.
constexpr std::size_t kMostProblems = 40;

enum class Kind { Day, Time, Number };

// One row of the settings table. The function pointers take a SeasonSettings and give access to
// one member, for reading and for writing; those a row's kind has no use for are null, so `kind`
// must be looked at before one is called.
struct Field {
  std::string_view block;
  std::string_view key;
  Kind kind;
  DaySetting day;
  NumberSetting number;  // for a start time: the hour
  NumberSetting minute;
  // The largest number accepted, itself included, for Kind::Number. The parts of a start time are
  // checked against 23 and 59 in apply.
  int max;
};

// A day is free text to the reader, so its row has no range.
constexpr Field day(std::string_view key, DaySetting f) {
  return {"DefaultScoring", key, Kind::Day, f, nullptr, nullptr, 0};
}
constexpr Field time(std::string_view key, NumberSetting hour, NumberSetting minute) {
  return {"DefaultScoring", key, Kind::Time, nullptr, hour, minute, 23};
}
constexpr Field number(std::string_view block, std::string_view key, NumberSetting f, int max) {
  return {block, key, Kind::Number, nullptr, f, nullptr, max};
}
// Unless a row says otherwise, up to three digits are accepted: 999 is taken, 1000 is not.
constexpr Field weekend(std::string_view key, NumberSetting f, int max = 999) {
  return number("DefaultScoring", key, f, max);
}
constexpr Field points(std::string_view key, NumberSetting f) { return number("SeasonScoringInfo", key, f, 99); }

using S = SeasonSettings;
// The lines of the two blocks, as the writer writes them, with the ranges of their controls.
constexpr std::array<Field, 32> kFields{{
    weekend("RacePitKPH", &settingOf<&SeasonSettings::pitSpeed, &PitSpeeds::race>, 200),
    weekend("NormalPitKPH", &settingOf<&SeasonSettings::pitSpeed, &PitSpeeds::practice>, 100),
    day("Practice1Day", &settingOf<&SeasonSettings::practice1, &Session::day>),
    time("Practice1Start", &settingOf<&SeasonSettings::practice1, &Session::hour>,
         &settingOf<&SeasonSettings::practice1, &Session::minute>),
    weekend("Practice1Duration", &settingOf<&SeasonSettings::practice1, &Session::duration>),
    day("Practice2Day", &settingOf<&SeasonSettings::practice2, &Session::day>),
    time("Practice2Start", &settingOf<&SeasonSettings::practice2, &Session::hour>,
         &settingOf<&SeasonSettings::practice2, &Session::minute>),
    weekend("Practice2Duration", &settingOf<&SeasonSettings::practice2, &Session::duration>),
    day("Qualify1Day", &settingOf<&SeasonSettings::qualify1, &Qualifying::day>),
    time("Qualify1Start", &settingOf<&SeasonSettings::qualify1, &Qualifying::hour>,
         &settingOf<&SeasonSettings::qualify1, &Qualifying::minute>),
    weekend("Qualify1Duration", &settingOf<&SeasonSettings::qualify1, &Qualifying::duration>),
    weekend("Qualify1Laps", &settingOf<&SeasonSettings::qualify1, &Qualifying::laps>),
    day("Qualify2Day", &settingOf<&SeasonSettings::qualify2, &Qualifying::day>),
    time("Qualify2Start", &settingOf<&SeasonSettings::qualify2, &Qualifying::hour>,
         &settingOf<&SeasonSettings::qualify2, &Qualifying::minute>),
    weekend("Qualify2Duration", &settingOf<&SeasonSettings::qualify2, &Qualifying::duration>),
    weekend("Qualify2Laps", &settingOf<&SeasonSettings::qualify2, &Qualifying::laps>),
    day("WarmupDay", &settingOf<&SeasonSettings::warmup, &Session::day>),
    time("WarmupStart", &settingOf<&SeasonSettings::warmup, &Session::hour>,
         &settingOf<&SeasonSettings::warmup, &Session::minute>),
    weekend("WarmupDuration", &settingOf<&SeasonSettings::warmup, &Session::duration>),
    day("RaceDay", &settingOf<&SeasonSettings::race, &Race::day>),
    time("RaceStart", &settingOf<&SeasonSettings::race, &Race::hour>, &settingOf<&SeasonSettings::race, &Race::minute>),
    weekend("RaceLaps", &settingOf<&SeasonSettings::race, &Race::laps>),
    weekend("RaceTime", &settingOf<&SeasonSettings::race, &Race::duration>),
    weekend("RaceTimeScaled", &settingOf<&SeasonSettings::race, &Race::timescaled>),
    points("FirstPlace", &settingOf<&SeasonSettings::points, &Points::first>),
    points("SecondPlace", &settingOf<&SeasonSettings::points, &Points::second>),
    points("ThirdPlace", &settingOf<&SeasonSettings::points, &Points::third>),
    points("FourthPlace", &settingOf<&SeasonSettings::points, &Points::fourth>),
    points("FifthPlace", &settingOf<&SeasonSettings::points, &Points::fifth>),
    points("SixthPlace", &settingOf<&SeasonSettings::points, &Points::sixth>),
    points("SeventhPlace", &settingOf<&SeasonSettings::points, &Points::seventh>),
    points("EighthPlace", &settingOf<&SeasonSettings::points, &Points::eighth>),
}};

// Blocks the writer always writes empty: whatever a hand put there, Generate drops.
constexpr std::array<std::string_view, 3> kEmptyBlocks{"Drafting", "PitOrder", "NumberSharingPit"};

// Names compared as the class set compares them, by their lower-case form; plain ASCII,
// nearly every line, without building that form.
bool sameWord(std::string_view a, std::string_view b) {
  const auto ascii = [](std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  // One side outside ASCII is enough to send both through toLower: the Kelvin sign, for one, has
  // the plain letter k as its lower case, so a mixed pair can still be equal.
  if (!ascii(a) || !ascii(b)) return platform::toLower(a) == platform::toLower(b);
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The sizes are compared first because std::equal reads as many characters from `b` as `a` has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The value after the first "=", less the one blank the writer puts after it.
std::string_view valueOf(std::string_view line) {
  // Only one blank goes; further ones, and those at the end, belong to the value: "Game Name =  X"
  // gives " X". Callers make sure there is an "=", for without one npos + 1 wraps to 0 and the
  // whole line comes back.
  std::string_view v = line.substr(line.find('=') + 1);
  if (v.starts_with(' ')) v.remove_prefix(1);
  return v;
}

std::string_view keyOf(std::string_view line) { return platform::trimWhiteSpace(line.substr(0, line.find('='))); }

// Plain decimal digits up to `max`; leading zeros are allowed, signs are not.
std::optional<int> wholeNumber(std::string_view text, int max) {
  text = platform::trimWhiteSpace(text);
  // Nine digits at most keep the sum below within an int (999999999 fits). The limit counts
  // leading zeros too, so "0000000001" is refused.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  // A number too large is refused, not cut down to `max`, so that the caller can report the line.
  if (n > max) return std::nullopt;
  return n;
}

// The minute always has two digits and the hour is not padded: 9 and 5 give "9:05".
std::string startTimeText(int hour, int minute) {
  return std::to_string(hour) + (minute < 10 ? ":0" : ":") + std::to_string(minute);
}

std::string defaultText(const Field& f) {
  // Default values come from a newly made SeasonSettings through the row's own accessors, so no
  // second list of defaults has to be kept in step with the type.
  SeasonSettings defaults;
  switch (f.kind) {
    case Kind::Day:
      return f.day(defaults);
    case Kind::Time:
      return startTimeText(f.number(defaults), f.minute(defaults));
    case Kind::Number:
      break;
  }
  return std::to_string(f.number(defaults));
}

std::string quoted(std::string_view text) {
  constexpr std::size_t kLongest = 60;
  if (text.size() <= kLongest) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, kLongest)) + "...\"";
}

// Serves one text: read moves the result out at its end, and the state is not reset. An empty
// block_ means the top level, and header_ holds a name only there, between the name's line and the
// line after it that is neither blank nor a comment.
class Reader {
 public:
  explicit Reader(std::string_view fileCode) : fileCode_(fileCode) {}

  SeasonReading read(std::string_view bytes) {
    // Must outlive the loop, as the lines may be views into it.
    std::string decoded;
    const std::vector<std::string_view> lines = platform::splitLines(textOf(bytes, decoded));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      lineNumber_ = i + 1;
      line(lines[i]);
    }
    if (!block_.empty())
      problem("The block " + quoted(block_) + " is not closed by a \"}\" line; it is read up to the end of the file.");
    finish();
    return std::move(out_);
  }

 private:
  void problem(std::string text) {
    // Counting goes on past the limit so that finish can tell how many were left out: of 45
    // problems 40 are listed, followed by "... and 5 more."
    ++problemCount_;
    if (problemCount_ <= kMostProblems) out_.problems.push_back(std::move(text));
  }
  // Names the line being read. Problems found later, such as a header without its "{", have to
  // give the number they remembered instead.
  void lineProblem(std::string_view raw, std::string_view why) {
    problem("Line " + std::to_string(lineNumber_) + ": " + quoted(raw) + " " + std::string(why));
  }

  void line(std::string_view raw) {
    // The trimmed form serves the tests; `raw` is handed on because the blanks in names and values
    // count.
    const std::string_view t = platform::trimWhiteSpace(raw);
    if (t.empty()) return;
    if (block_.empty()) return topLevel(raw, t);
    // Tested before the block's own handling, so it closes every kind of block, those skipped as
    // unknown included.
    if (t == "}") {
      block_.clear();
      return;
    }
    // Comes before the comment test, so inside this block a line beginning with "//" is taken as a
    // track name.
    if (sameWord(block_, "SceneOrder")) return track(raw);
    if (t.starts_with("//")) return;
    if (sameWord(block_, "DefaultScoring") || sameWord(block_, "SeasonScoringInfo")) return setting(raw);
    // Kept for finish: the filter line that names the code may stand further down the file.
    if (sameWord(block_, "Category")) return categoryLines_.push_back({lineNumber_, std::string(t)});
    if (!knownBlock_) return;  // named once, at its header
    lineProblem(raw, "stands in the block " + quoted(block_) + ", which Generate writes empty; it would be lost.");
  }

  void topLevel(std::string_view raw, std::string_view t) {
    if (t.starts_with("//")) return;
    if (t == "{") {
      if (header_.empty()) return lineProblem(raw, "opens a block that has no name; the block is skipped.");
      // Passed as a copy, since openBlock clears header_ before it uses the name.
      return openBlock(std::string(header_), headerLine_);
    }
    // A waiting name is given up at the first line that is neither blank, a comment nor "{". That
    // line is then handled in its own right, so a new header can follow at once.
    if (!header_.empty()) {
      problem("Line " + std::to_string(headerLine_) + ": " + quoted(header_) +
              " is not followed by a \"{\" line; it is skipped.");
      header_.clear();
    }
    // Without an "=" the line is either a name with its brace, as in "SceneOrder {", which opens
    // the block at once, or a name alone, which waits for the "{" on a later line.
    if (t.find('=') == std::string_view::npos) {
      if (t.ends_with('{'))
        return openBlock(std::string(platform::trimWhiteSpace(t.substr(0, t.size() - 1))), lineNumber_);
      header_ = std::string(t);
      headerLine_ = lineNumber_;
      return;
    }
    const std::string_view key = keyOf(raw);
    if (sameWord(key, "Game Name")) {
      once(seenName_, raw);
      out_.season.name = std::string(valueOf(raw));
    } else if (sameWord(key, "Game Filter")) {
      once(seenFilter_, raw);
      filter(raw);
    } else if (sameWord(key, "CategoryLists")) {
      // Nothing is stored for this key; a value other than 1 is only reported.
      if (platform::trimWhiteSpace(valueOf(raw)) != "1") lineProblem(raw, "is read as \"CategoryLists = 1\".");
    } else {
      lineProblem(raw, "is not a line this program knows; Generate would leave it out.");
    }
  }

  // Only reports and marks. The caller then stores the new value over the old one, which is how
  // the last line wins.
  void once(bool& seen, std::string_view raw) {
    if (seen) lineProblem(raw, "repeats an earlier line; this one is used.");
    seen = true;
  }

  // `line` is the line of the block's name, which can stand above the line being read when the
  // brace has one to itself.
  void openBlock(const std::string& name, std::size_t line) {
    header_.clear();
    block_ = name;
    // While a block is open block_ must not be empty, or the lines that follow would be read as
    // top-level ones.
    if (block_.empty()) block_ = "{";
    knownBlock_ = sameWord(name, "SceneOrder") || sameWord(name, "DefaultScoring") ||
                  sameWord(name, "SeasonScoringInfo") || sameWord(name, "Category");
    // These blocks count as known, so the block itself is not reported, but each line found in it
    // is.
    for (std::string_view empty : kEmptyBlocks) knownBlock_ = knownBlock_ || sameWord(name, empty);
    if (sameWord(name, "SceneOrder")) {
      if (seenSceneOrder_)
        problem("Line " + std::to_string(line) +
                ": a second \"SceneOrder\" block; its tracks are added to the race order.");
      seenSceneOrder_ = true;
    }
    if (sameWord(name, "Category")) seenCategory_ = true;
    if (!knownBlock_)
      problem("Line " + std::to_string(line) + ": the block " + quoted(name) +
              " is not one this program knows; Generate would leave it out.");
  }

  void filter(std::string_view raw) {
    std::string_view v = valueOf(raw);
    // From "Game Filter = AND: ABC" the value is "AND: ABC" and the code "ABC". The prefix may be
    // in any letter case, and the length is checked before it is cut off.
    if (v.size() < 4 || !sameWord(v.substr(0, 4), "AND:"))
      return lineProblem(raw, "is not of the form \"Game Filter = AND: <season code>\"; it is not used.");
    v.remove_prefix(4);
    if (v.starts_with(' ')) v.remove_prefix(1);
    // A filter without a code leaves the one from an earlier line in place; finish falls back on
    // the file's name when there is none.
    if (platform::trimWhiteSpace(v).empty()) return lineProblem(raw, "names no season code.");
    out_.season.code = std::string(v);
  }

  void track(std::string_view raw) {
    // The writer puts one blank before each track; a hand may have indented otherwise.
    std::string_view name = raw.starts_with(' ') ? raw.substr(1) : platform::trimWhiteSpace(raw);
    // The brace is dropped but opens nothing: the lines after it are still tracks, and the first
    // "}" closes \"SceneOrder\" itself.
    if (platform::trimWhiteSpace(name) == "{")
      return lineProblem(raw, "opens a block inside \"SceneOrder\"; it is read as tracks.");
    out_.season.tracks.emplace_back(name);
  }

  void setting(std::string_view raw) {
    if (raw.find('=') == std::string_view::npos)
      return lineProblem(raw, "is not of the form \"<name> = <value>\"; it is skipped.");
    const std::string_view key = keyOf(raw);
    // Looked up by key alone, which works because no key occurs twice in kFields. A setting in the
    // wrong block is therefore still found, and only reported.
    for (std::size_t i = 0; i < kFields.size(); ++i) {
      const Field& f = kFields[i];
      if (!sameWord(key, f.key)) continue;
      if (!sameWord(block_, f.block))
        lineProblem(raw, "belongs in the block " + quoted(f.block) + "; it is read all the same.");
      return apply(i, raw);
    }
    lineProblem(raw, "is not a setting this program knows; Generate would leave it out.");
  }

  void apply(std::size_t i, std::string_view raw) {
    const Field& f = kFields[i];
    if (seen_[i]) lineProblem(raw, "repeats an earlier line; this one is used.");
    // Set even when the value turns out to be unusable, so that finish does not report the same
    // setting again as missing.
    seen_[i] = true;
    const std::string_view v = valueOf(raw);
    SeasonSettings& s = out_.season.settings;
    const std::string keep = "; the default " + defaultText(f) + " is kept.";
    switch (f.kind) {
      case Kind::Day:
        f.day(s) = std::string(v);
        return;
      case Kind::Time: {
        const std::size_t colon = v.find(':');
        const auto hour = colon == std::string_view::npos ? std::nullopt : wholeNumber(v.substr(0, colon), 23);
        const auto minute = colon == std::string_view::npos ? std::nullopt : wholeNumber(v.substr(colon + 1), 59);
        // Both parts must be good before either is stored, so "14:75" does not leave the hour 14
        // beside an old minute. The parts are trimmed and need no padding: "9:5" is read as 9:05.
        if (!hour || !minute) return lineProblem(raw, "is not a start time from 0:00 to 23:59" + keep);
        f.number(s) = *hour;
        f.minute(s) = *minute;
        return;
      }
      case Kind::Number: {
        // Out of range is treated like no number at all: 250 for RacePitKPH, whose limit is 200,
        // stores nothing.
        const auto n = wholeNumber(v, f.max);
        if (!n) return lineProblem(raw, "is not a whole number from 0 to " + std::to_string(f.max) + keep);
        f.number(s) = *n;
        return;
      }
    }
  }

  // The order matters: the season code is settled first, because the category lines are compared
  // with it. Problems that need the whole file come last in the list for the same reason.
  void finish() {
    SeasonDocument& season = out_.season;
    if (!header_.empty())
      problem("Line " + std::to_string(headerLine_) + ": " + quoted(header_) +
              " is not followed by a \"{\" line; it is skipped.");
    if (!seenName_) problem("The file has no \"Game Name = \" line; the season name is left empty.");
    if (season.code.empty()) {
      season.code = fileCode_;
      // When a filter line was seen but gave no code, filter has already reported it. With no code
      // from the file's name to announce either, a second message would add nothing.
      if (!seenFilter_ || !fileCode_.empty())
        problem(fileCode_.empty() ? "The file names no season code."
                                  : "The file names no season code; the file's name gives " + quoted(fileCode_) + ".");
    } else if (!fileCode_.empty() && season.code != fileCode_) {
      // The code inside the file wins over the file's name. The two are compared exactly, so a
      // difference in letter case alone is reported too.
      problem("The file is named " + quoted(fileCode_ + ".GDB") + " but its filter names the code " +
              quoted(season.code) + ", the one its cars carry; Generate would write " + quoted(season.code + ".GDB") +
              ".");
    }
    // For the code "ABC" the line has to read "ABC = ABC". The comparison trims this text because
    // the category lines were stored trimmed, while the code can end in blanks.
    const std::string expected = season.code + " = " + season.code;
    if (!seenCategory_) problem("The file has no \"Category\" block; Generate writes one for the season code.");
    for (const auto& [number, text] : categoryLines_)
      if (text != platform::trimWhiteSpace(expected))
        problem("Line " + std::to_string(number) + ": the category " + quoted(text) +
                " is not the season code's; Generate writes " + quoted(expected) + ".");
    if (!seenSceneOrder_) problem("The file has no \"SceneOrder\" block, so the season has no tracks.");
    for (std::size_t i = 0; i < kFields.size(); ++i)
      if (!seen_[i])
        problem("The file has no " + std::string(kFields[i].key) + " line; the default " + defaultText(kFields[i]) +
                " is kept.");
    // Appended directly, since problem would refuse it past the limit; the reader's list thus has
    // at most 41 entries.
    if (problemCount_ > kMostProblems)
      out_.problems.push_back("... and " + std::to_string(problemCount_ - kMostProblems) + " more.");
  }

  std::string fileCode_;
  SeasonReading out_;
  std::size_t lineNumber_ = 0;
  std::size_t problemCount_ = 0;
  std::string block_;  // the open block, empty at the top level
  bool knownBlock_ = false;
  std::string header_;  // a name that waits for its "{"
  std::size_t headerLine_ = 0;
  bool seenName_ = false, seenFilter_ = false, seenCategory_ = false, seenSceneOrder_ = false;
  // Entry i belongs to kFields[i]; both the check for repeats and the report of missing lines rely
  // on this.
  std::array<bool, kFields.size()> seen_{};
  // Each line's number with its trimmed text.
  std::vector<std::pair<std::size_t, std::string>> categoryLines_;
};

}  // namespace

SeasonReading readSeasonText(std::string_view bytes, std::string_view fileCode) { return Reader(fileCode).read(bytes); }

// "D:\\Seasons\\ABC.gdb" gives "ABC", with the extension in any letter case. Another extension
// gives an empty string, which the reader takes to mean that the file's name offers no code.
std::string codeOfSeasonFile(std::string_view path) {
  const std::size_t slash = path.find_last_of("\\/");
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.size() < 4 || !sameWord(name.substr(name.size() - 4), ".gdb")) return {};
  return std::string(name.substr(0, name.size() - 4));
}

Result<SeasonReading> openSeason(const std::string& installDir, const std::string& path) {
  Result<std::string> bytes = platform::readFile(path);
  if (!bytes) return bytes.failure();
  SeasonReading reading = readSeasonText(bytes.value(), codeOfSeasonFile(path));
  const std::string code = trimmedCode(reading.season.code);
  if (!code.empty()) {
    const std::string icon = iconDestination(installDir, code);
    // Opened only to find out whether the icon can be; when it cannot, iconPath is left as the
    // reader had it and no problem is reported.
    if (platform::InputFile::open(icon)) reading.season.iconPath = icon;
  }
  return reading;
}

std::vector<std::string> installedTracksOnly(const std::vector<std::string>& tracks,
                                             const std::vector<std::string>& installed,
                                             std::vector<std::string>& problems) {
  std::vector<std::string> kept;
  for (const std::string& track : tracks) {
    // An exact match comes first, and only without one does a match in another letter case count.
    // With "North" and "NORTH" installed, "NORTH" finds itself, while "north" finds "North", the
    // first in the list.
    const std::string* match = nullptr;
    for (const std::string& name : installed)
      if (name == track) match = &name;
    for (const std::string& name : installed)
      if (!match && sameWord(name, track)) match = &name;
    if (match) {
      // Keeps the installed spelling, not the season file's. The race order stays as it was, and a
      // track listed twice is kept twice.
      kept.push_back(*match);
    } else {
      problems.push_back("The track " + quoted(track) + " is not installed; it is left out of the race order.");
    }
  }
  return kept;
}

}  // namespace quorvane
