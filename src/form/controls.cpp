/*
 * Builds the one table that describes the form: each control's place, parent and text and, for
 * number and day boxes, the accessor of the season setting behind it. build fills a Table through
 * small helpers, and table() runs it once and keeps the result for the lookups below. control
 * turns an id straight into a row number, so the calls in build must follow the ControlId
 * enumeration exactly. defaultNumber and defaultDay run a row's accessor on default settings.
 */
#include "form/controls.h"

#include <array>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvane::form {

namespace {
using S = SeasonSettings;
using enum ControlId;

// Upper limits of the number boxes, handed to Table::number as each control's maximum.
constexpr int kHourMax = 23, kMinuteMax = 59, kLongMax = 999, kPointsMax = 99;
constexpr int kRacePitMax = 200, kPracticePitMax = 100;
constexpr int kTimeWidth = 46, kNumberWidth = 65, kNumberHeight = 20;

// The order fixes what dayIndex returns, from 0 for Monday to 6 for Sunday.
constexpr std::array<std::string_view, 7> kDays{"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                "Friday", "Saturday", "Sunday"};

// Collects the rows during build. Each helper appends in call order, and that order becomes the
// row number control looks up.
class Table {
 public:
  void add(Control c) {
    // The name is derived from the id here, so no call in build states it and the two cannot
    // disagree.
    c.name = nameOf(c.id);
    rows_.push_back(c);
  }

  void label(ControlId id, ControlId parent, std::string_view text, int x, int y, Font font = Font::standard) {
    // A label has a position but no size: width and height are 0. Its y still matters, because the
    // accessible name of a box is found by the label's row.
    add({.id = id, .kind = Kind::label, .parent = parent, .text = text, .place = {x, y, 0, 0}, .font = font});
  }
  void box(ControlId id, Kind kind, ControlId parent, std::string_view text, Rect place,
           unsigned anchors = anchorTopLeft) {
    add({.id = id, .kind = kind, .parent = parent, .text = text, .place = place, .anchors = anchors});
  }
  void number(ControlId id, ControlId parent, NumberSetting setting, int maximum, Rect place) {
    // The accessor is stored with the row, so code that handles number boxes can reach the setting
    // without a case for each id.
    add({.id = id, .kind = Kind::numberBox, .parent = parent, .place = place, .maximum = maximum, .number = setting});
  }
  void day(ControlId id, ControlId parent, DaySetting setting, int x, int y) {
    add({.id = id, .kind = Kind::dayBox, .parent = parent, .place = {x, y, 93, 21}, .day = setting});
  }

  // The boxes of one session, at column x and first row y: the day box, the hour box
  // with the minute box directly to its right one row down, the duration box below;
  // bound to the session's day, hour, minute and duration.
  struct SessionBoxes {
    ControlId dayBox, hourBox, minuteBox, durationBox;
  };
  // The session is a template argument because settingOf needs its member pointers at compile
  // time. Of is the type of that member, which lets the same body serve practice, qualifying,
  // warmup and race sessions.
  template <auto sessionOfSettings>
  void session(ControlId group, SessionBoxes b, int x, int y) {
    using Of = std::remove_cvref_t<decltype(std::declval<SeasonSettings&>().*sessionOfSettings)>;
    // For Practice 1, at x 128 and y 12, the day box lands at (128, 12), the hour box at (128,
    // 34), the minute box at (175, 34) and the duration box at (128, 55).
    day(b.dayBox, group, &settingOf<sessionOfSettings, &Of::day>, x, y);
    number(b.hourBox, group, &settingOf<sessionOfSettings, &Of::hour>, kHourMax,
           {x, y + 22, kTimeWidth, kNumberHeight});
    number(b.minuteBox, group, &settingOf<sessionOfSettings, &Of::minute>, kMinuteMax,
           {x + 47, y + 22, kTimeWidth, kNumberHeight});
    number(b.durationBox, group, &settingOf<sessionOfSettings, &Of::duration>, kLongMax,
           {x, y + 43, kNumberWidth, kNumberHeight});
  }
  // The three labels of a session's group: day, start time, duration.
  void sessionLabels(ControlId group, ControlId dayLabel, std::string_view dayText, ControlId startLabel,
                     std::string_view startText, ControlId durationLabel, std::string_view durationText) {
    // These heights are fixed while session takes its own y. Each label must start within its
    // box's height, or the box loses its accessible name; that holds for the y values 11 to 13
    // used below, and a y above 16 would break it.
    label(dayLabel, group, dayText, 12, 16);
    label(startLabel, group, startText, 12, 38);
    label(durationLabel, group, durationText, 12, 59);
  }

  std::vector<Control> rows_;
};

// Moving a call here moves its row, so a new control has to be inserted at its enumerator's
// position and not simply where it reads well.
std::vector<Control> build() {
  Table t;
  t.label(seasonNameLabel, formArea, "Season name", 37, 17);
  t.box(seasonNameBox, Kind::textBox, formArea, "", {110, 14, 189, 20});
  t.label(seasonCodeLabel, formArea, "Season code", 37, 43);
  t.box(seasonCodeBox, Kind::textBox, formArea, "", {110, 40, 189, 20});
  t.label(iconPathLabel, formArea, "Image file", 37, 70);
  t.box(iconPathBox, Kind::textBox, formArea, "", {110, 66, 262, 20});
  t.box(chooseIconButton, Kind::button, formArea, "Choose file..", {378, 66, 87, 22});
  t.box(generateButton, Kind::button, formArea, "Generate GDB", {378, 17, 87, 46});

  t.box(selectionPanel, Kind::panel, formArea, "", {12, 92, 474, 403}, anchorTop | anchorBottom | anchorLeft);
  // Places are relative to the parent: this group at (3, 4) in a panel at (12, 92) starts at (15,
  // 96) on the form.
  t.box(carListGroup, Kind::groupBox, selectionPanel, "Car list", {3, 4, 463, 195},
        anchorTop | anchorBottom | anchorLeft);
  t.box(carTree, Kind::carTree, carListGroup, "", {14, 20, 432, 169},
        anchorTop | anchorBottom | anchorLeft | anchorRight);
  // Below the rows the tree can have without an installation ("All cars" and its three
  // class nodes, expanded), so it hides none of them.
  t.box(installationNotice, Kind::notice, carListGroup, "", {24, 110, 412, 48},
        anchorBottom | anchorLeft | anchorRight);
  // The button spans y 161 to 184, just below the notice, which ends at 158. Both lie over the
  // tree's area, which reaches 189, and both are anchored to the bottom so they keep their
  // distance from each other.
  t.box(chooseGameFolderButton, Kind::button, carListGroup, "Choose game folder…", {24, 161, 150, 23},
        anchorBottom | anchorLeft);
  // Anchored at the bottom but not the top, so the group keeps its height and extra room goes to
  // the car list above, which is anchored to both.
  t.box(trackListGroup, Kind::groupBox, selectionPanel, "Track list", {3, 211, 463, 184}, anchorBottom | anchorLeft);
  t.box(notAddedTracksGroup, Kind::groupBox, trackListGroup, "Tracks not added", {14, 19, 139, 159});
  t.box(notAddedTracksList, Kind::trackList, notAddedTracksGroup, "", {5, 15, 128, 134});
  t.box(removeTrackButton, Kind::button, trackListGroup, "<-", {159, 86, 35, 31});
  t.box(addTrackButton, Kind::button, trackListGroup, "->", {215, 86, 35, 31});
  t.box(addedTracksGroup, Kind::groupBox, trackListGroup, "Added tracks", {256, 19, 139, 159});
  t.box(addedTracksList, Kind::trackList, addedTracksGroup, "", {7, 15, 128, 134});
  t.box(moveTrackUpButton, Kind::button, trackListGroup, "Up", {401, 66, 49, 31});
  t.box(moveTrackDownButton, Kind::button, trackListGroup, "Down", {401, 104, 49, 31});

  t.box(settingsPanel, Kind::panel, formArea, "", {492, 14, 496, 629}, anchorTop | anchorLeft | anchorRight);

  t.box(practice1Group, Kind::groupBox, settingsPanel, "Practice 1", {2, 3, 233, 86});
  t.sessionLabels(practice1Group, practice1DayLabel, "Practice 1 day ", practice1StartLabel, "Practice 1 start time",
                  practice1DurationLabel, "Practice 1 duration");
  t.session<&S::practice1>(practice1Group,
                           {practice1DayBox, practice1HourBox, practice1MinuteBox, practice1DurationBox}, 128, 12);

  t.box(practice2Group, Kind::groupBox, settingsPanel, "Practice 2", {244, 3, 239, 86});
  t.sessionLabels(practice2Group, practice2DayLabel, "Practice 2 day ", practice2StartLabel, "Practice 2 start time",
                  practice2DurationLabel, "Practice 2 duration");
  t.session<&S::practice2>(practice2Group,
                           {practice2DayBox, practice2HourBox, practice2MinuteBox, practice2DurationBox}, 140, 11);

  t.box(qualify1Group, Kind::groupBox, settingsPanel, "Qualify 1", {2, 95, 234, 106});
  t.sessionLabels(qualify1Group, qualify1DayLabel, "Qualify 1 day ", qualify1StartLabel, "Qualify 1 start time",
                  qualify1DurationLabel, "Qualify 1 duration");
  t.session<&S::qualify1>(qualify1Group, {qualify1DayBox, qualify1HourBox, qualify1MinuteBox, qualify1DurationBox}, 129,
                          12);
  t.label(qualify1LapsLabel, qualify1Group, "Qualify 1 laps", 12, 81);
  // Laps belong to qualifying and race sessions but not to every session, so this box is added
  // apart from session. It covers y 77 to 96, which takes in its label at 81.
  t.number(qualify1LapsBox, qualify1Group, &settingOf<&SeasonSettings::qualify1, &Qualifying::laps>, kLongMax,
           {129, 77, kNumberWidth, kNumberHeight});

  t.box(qualify2Group, Kind::groupBox, settingsPanel, "Qualify 2", {244, 95, 239, 106});
  t.sessionLabels(qualify2Group, qualify2DayLabel, "Qualify 2 day ", qualify2StartLabel, "Qualify 2 start time",
                  qualify2DurationLabel, "Qualify 2 duration");
  t.session<&S::qualify2>(qualify2Group, {qualify2DayBox, qualify2HourBox, qualify2MinuteBox, qualify2DurationBox}, 140,
                          12);
  t.label(qualify2LapsLabel, qualify2Group, "Qualify 2 laps", 12, 81);
  t.number(qualify2LapsBox, qualify2Group, &settingOf<&SeasonSettings::qualify2, &Qualifying::laps>, kLongMax,
           {140, 77, kNumberWidth, kNumberHeight});

  t.box(warmupGroup, Kind::groupBox, settingsPanel, "Warmup", {2, 207, 234, 86});
  t.sessionLabels(warmupGroup, warmupDayLabel, "Warmup day ", warmupStartLabel, "Warmup start time",
                  warmupDurationLabel, "Warmup duration");
  t.session<&S::warmup>(warmupGroup, {warmupDayBox, warmupHourBox, warmupMinuteBox, warmupDurationBox}, 129, 13);

  t.box(raceGroup, Kind::groupBox, settingsPanel, "Race", {244, 207, 239, 124});
  t.sessionLabels(raceGroup, raceDayLabel, "Race day ", raceStartLabel, "Race start time", raceDurationLabel,
                  "Race duration");
  t.session<&S::race>(raceGroup, {raceDayBox, raceHourBox, raceMinuteBox, raceDurationBox}, 140, 13);
  t.label(raceTimescaledLabel, raceGroup, "Race timescaled", 12, 80);
  // The race has two boxes beyond the common four, at y 77 and 98, and its group is 124 high to
  // hold them, against 106 for a qualifying group.
  t.number(raceTimescaledBox, raceGroup, &settingOf<&SeasonSettings::race, &Race::timescaled>, kLongMax,
           {140, 77, kNumberWidth, kNumberHeight});
  t.label(raceLapsLabel, raceGroup, "Race laps", 12, 101);
  t.number(raceLapsBox, raceGroup, &settingOf<&SeasonSettings::race, &Race::laps>, kLongMax,
           {140, 98, kNumberWidth, kNumberHeight});

  t.box(scoringGroup, Kind::groupBox, settingsPanel, "Season scoring info", {2, 299, 234, 183});
  // Ties each scoring label to its box and setting, so one loop can lay out all eight rows.
  struct Place {
    ControlId label, box;
    std::string_view text;
    NumberSetting setting;
  };
  const Place places[] = {
      {firstPlaceLabel, firstPlacePointsBox, "First place", &settingOf<&SeasonSettings::points, &Points::first>},
      {secondPlaceLabel, secondPlacePointsBox, "Second place", &settingOf<&SeasonSettings::points, &Points::second>},
      {thirdPlaceLabel, thirdPlacePointsBox, "Third place", &settingOf<&SeasonSettings::points, &Points::third>},
      {fourthPlaceLabel, fourthPlacePointsBox, "Fourth place", &settingOf<&SeasonSettings::points, &Points::fourth>},
      {fifthPlaceLabel, fifthPlacePointsBox, "Fifth place", &settingOf<&SeasonSettings::points, &Points::fifth>},
      {sixthPlaceLabel, sixthPlacePointsBox, "Sixth place", &settingOf<&SeasonSettings::points, &Points::sixth>},
      {seventhPlaceLabel, seventhPlacePointsBox, "Seventh place",
       &settingOf<&SeasonSettings::points, &Points::seventh>},
      {eighthPlaceLabel, eighthPlacePointsBox, "Eighth place", &settingOf<&SeasonSettings::points, &Points::eighth>},
  };
  // Row i (0 for first place): the label at (11, 14 + 21 i), its box at (129, 9 + 21 i).
  for (int i = 0; i < 8; ++i) {
    const Place& p = places[i];
    // The label is added before its box in each round, giving alternating rows. For i = 7 the
    // label is at y 161 and the box at 156, ending at 176 inside the group's height of 183.
    t.label(p.label, scoringGroup, p.text, 11, 14 + 21 * i);
    t.number(p.box, scoringGroup, p.setting, kPointsMax, {129, 9 + 21 * i, kNumberWidth, kNumberHeight});
  }

  t.box(pitSpeedGroup, Kind::groupBox, settingsPanel, "Pit speed", {244, 334, 239, 65});
  t.label(racePitSpeedLabel, pitSpeedGroup, "Maximum pit speed race", 12, 16);
  t.number(racePitSpeedBox, pitSpeedGroup, &settingOf<&SeasonSettings::pitSpeed, &PitSpeeds::race>, kRacePitMax,
           {168, 14, kNumberWidth, kNumberHeight});
  t.label(practicePitSpeedLabel, pitSpeedGroup, "Maximum pit speed practice", 12, 36);
  // This box starts at y 34, exactly where the race box ends, so the label at 36 falls in this row
  // alone.
  t.number(practicePitSpeedBox, pitSpeedGroup, &settingOf<&SeasonSettings::pitSpeed, &PitSpeeds::practice>,
           kPracticePitMax, {168, 34, kNumberWidth, kNumberHeight});

  t.label(titleLabel, settingsPanel, "Quorvane public beta 1", 250, 421, Font::title);
  t.label(creditLabel, settingsPanel, "Free software for GTR season builders", 313, 441, Font::credit);

  // Shares the form with the lower part of settingsPanel, which extends to y 643. The panel's
  // lowest control, the scoring group, ends at 14 + 299 + 183 = 496, above this group's top at
  // 502.
  t.box(debugInfoGroup, Kind::groupBox, formArea, "Debug info", {492, 502, 483, 133},
        anchorTop | anchorLeft | anchorRight);
  t.box(debugLogPane, Kind::debugLogPane, debugInfoGroup, "", {6, 16, 471, 98}, anchorTop | anchorLeft | anchorRight);
  // rows_ is a member and not a local variable, so without the move the whole vector would be
  // copied.
  return std::move(t.rows_);
}

// Built on first use and never changed afterwards, so the spans, references and pointers handed
// out below stay valid until the program ends.
const std::vector<Control>& table() {
  static const std::vector<Control> rows = build();
  return rows;
}
}  // namespace

std::span<const Control> controls() { return table(); }

const Control& control(ControlId id) {
  // Rows are in the enumeration's order, after formArea, which has no row.
  const std::size_t row = static_cast<std::size_t>(id) - 1;
  // The last test compares the row's own id, so a build order that differs from the enumeration
  // ends in an exception and not in the wrong control.
  if (id == formArea || row >= table().size() || table()[row].id != id)
    throw std::logic_error("no control row for this id");
  return table()[row];
}

// Compares whole names, case included, and gives null when no row matches. formArea has no row, so
// its name is not found either.
const Control* findControl(std::string_view name) {
  for (const Control& c : table())
    if (c.name == name) return &c;
  return nullptr;
}

std::span<const std::string_view> dayNames() { return kDays; }

// The match is exact: "Tuesday" gives 1, while "tuesday" or an empty text gives nothing.
std::optional<std::size_t> dayIndex(std::string_view text) {
  const auto days = dayNames();
  for (std::size_t i = 0; i < days.size(); ++i)
    if (days[i] == text) return i;
  return std::nullopt;
}

// Standard text has no face of its own, so callers must handle the empty result.
std::optional<FontFace> faceOf(Font font) {
  switch (font) {
    case Font::title:
      return FontFace{"Arial", 12, true};
    case Font::credit:
      return FontFace{"Arial", 8.25, true};
    case Font::standard:
      break;
  }
  return std::nullopt;
}

int defaultNumber(const Control& numberBox) {
  SeasonSettings defaults;  // the accessors write as well as read
  // Gives 0 for a control without a number accessor.
  return numberBox.number ? numberBox.number(defaults) : 0;
}

std::string_view defaultDay(const Control& dayBox) {
  static SeasonSettings defaults;  // the text outlives the call; nothing writes to it
  // A control without a day accessor gives an empty view.
  return dayBox.day ? std::string_view(dayBox.day(defaults)) : std::string_view();
}

}  // namespace quorvane::form
