// The control table against the window as it is meant to be: every control's place,
// size, text, range and default written out here by hand.
#include "form/controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace quorvane::form {
namespace {

// One row of the expected window. The container is given by name, and the place counts from that
// container's corner: the day labels of all six sessions are at 12, 16, each in its own group.
struct Expected {
  const char* name;
  const char* parent;  // "" for the form area
  const char* text;
  Rect place;
};

// Labels have no size of their own (0 x 0): they fit their text.
const Expected kPlaces[] = {
    {"seasonNameLabel", "", "Season name", {37, 17, 0, 0}},
    {"seasonNameBox", "", "", {110, 14, 189, 20}},
    {"seasonCodeLabel", "", "Season code", {37, 43, 0, 0}},
    {"seasonCodeBox", "", "", {110, 40, 189, 20}},
    {"iconPathLabel", "", "Image file", {37, 70, 0, 0}},
    {"iconPathBox", "", "", {110, 66, 262, 20}},
    {"chooseIconButton", "", "Choose file..", {378, 66, 87, 22}},
    {"generateButton", "", "Generate GDB", {378, 17, 87, 46}},
    {"selectionPanel", "", "", {12, 92, 474, 403}},
    {"settingsPanel", "", "", {492, 14, 496, 629}},
    {"debugInfoGroup", "", "Debug info", {492, 502, 483, 133}},
    {"carListGroup", "selectionPanel", "Car list", {3, 4, 463, 195}},
    {"carTree", "carListGroup", "", {14, 20, 432, 169}},
    {"installationNotice", "carListGroup", "", {24, 110, 412, 48}},
    {"chooseGameFolderButton", "carListGroup", "Choose game folder…", {24, 161, 150, 23}},
    {"trackListGroup", "selectionPanel", "Track list", {3, 211, 463, 184}},
    {"notAddedTracksGroup", "trackListGroup", "Tracks not added", {14, 19, 139, 159}},
    {"notAddedTracksList", "notAddedTracksGroup", "", {5, 15, 128, 134}},
    {"removeTrackButton", "trackListGroup", "<-", {159, 86, 35, 31}},
    {"addTrackButton", "trackListGroup", "->", {215, 86, 35, 31}},
    {"addedTracksGroup", "trackListGroup", "Added tracks", {256, 19, 139, 159}},
    {"addedTracksList", "addedTracksGroup", "", {7, 15, 128, 134}},
    {"moveTrackUpButton", "trackListGroup", "Up", {401, 66, 49, 31}},
    {"moveTrackDownButton", "trackListGroup", "Down", {401, 104, 49, 31}},
    {"practice1Group", "settingsPanel", "Practice 1", {2, 3, 233, 86}},
    {"practice2Group", "settingsPanel", "Practice 2", {244, 3, 239, 86}},
    {"qualify1Group", "settingsPanel", "Qualify 1", {2, 95, 234, 106}},
    {"qualify2Group", "settingsPanel", "Qualify 2", {244, 95, 239, 106}},
    {"warmupGroup", "settingsPanel", "Warmup", {2, 207, 234, 86}},
    {"raceGroup", "settingsPanel", "Race", {244, 207, 239, 124}},
    {"scoringGroup", "settingsPanel", "Season scoring info", {2, 299, 234, 183}},
    {"pitSpeedGroup", "settingsPanel", "Pit speed", {244, 334, 239, 65}},
    {"titleLabel", "settingsPanel", "Quorvane public beta 1", {250, 421, 0, 0}},
    {"creditLabel", "settingsPanel", "Free software for GTR season builders", {313, 441, 0, 0}},
    {"practice1DayLabel", "practice1Group", "Practice 1 day ", {12, 16, 0, 0}},
    {"practice1StartLabel", "practice1Group", "Practice 1 start time", {12, 38, 0, 0}},
    {"practice1DurationLabel", "practice1Group", "Practice 1 duration", {12, 59, 0, 0}},
    {"practice1DayBox", "practice1Group", "", {128, 12, 93, 21}},
    {"practice1HourBox", "practice1Group", "", {128, 34, 46, 20}},
    {"practice1MinuteBox", "practice1Group", "", {175, 34, 46, 20}},
    {"practice1DurationBox", "practice1Group", "", {128, 55, 65, 20}},
    {"practice2DayLabel", "practice2Group", "Practice 2 day ", {12, 16, 0, 0}},
    {"practice2StartLabel", "practice2Group", "Practice 2 start time", {12, 38, 0, 0}},
    {"practice2DurationLabel", "practice2Group", "Practice 2 duration", {12, 59, 0, 0}},
    {"practice2DayBox", "practice2Group", "", {140, 11, 93, 21}},
    {"practice2HourBox", "practice2Group", "", {140, 33, 46, 20}},
    {"practice2MinuteBox", "practice2Group", "", {187, 33, 46, 20}},
    {"practice2DurationBox", "practice2Group", "", {140, 54, 65, 20}},
    {"qualify1DayLabel", "qualify1Group", "Qualify 1 day ", {12, 16, 0, 0}},
    {"qualify1StartLabel", "qualify1Group", "Qualify 1 start time", {12, 38, 0, 0}},
    {"qualify1DurationLabel", "qualify1Group", "Qualify 1 duration", {12, 59, 0, 0}},
    {"qualify1DayBox", "qualify1Group", "", {129, 12, 93, 21}},
    {"qualify1HourBox", "qualify1Group", "", {129, 34, 46, 20}},
    {"qualify1MinuteBox", "qualify1Group", "", {176, 34, 46, 20}},
    {"qualify1DurationBox", "qualify1Group", "", {129, 55, 65, 20}},
    {"qualify1LapsLabel", "qualify1Group", "Qualify 1 laps", {12, 81, 0, 0}},
    {"qualify1LapsBox", "qualify1Group", "", {129, 77, 65, 20}},
    {"qualify2DayLabel", "qualify2Group", "Qualify 2 day ", {12, 16, 0, 0}},
    {"qualify2StartLabel", "qualify2Group", "Qualify 2 start time", {12, 38, 0, 0}},
    {"qualify2DurationLabel", "qualify2Group", "Qualify 2 duration", {12, 59, 0, 0}},
    {"qualify2DayBox", "qualify2Group", "", {140, 12, 93, 21}},
    {"qualify2HourBox", "qualify2Group", "", {140, 34, 46, 20}},
    {"qualify2MinuteBox", "qualify2Group", "", {187, 34, 46, 20}},
    {"qualify2DurationBox", "qualify2Group", "", {140, 55, 65, 20}},
    {"qualify2LapsLabel", "qualify2Group", "Qualify 2 laps", {12, 81, 0, 0}},
    {"qualify2LapsBox", "qualify2Group", "", {140, 77, 65, 20}},
    {"warmupDayLabel", "warmupGroup", "Warmup day ", {12, 16, 0, 0}},
    {"warmupStartLabel", "warmupGroup", "Warmup start time", {12, 38, 0, 0}},
    {"warmupDurationLabel", "warmupGroup", "Warmup duration", {12, 59, 0, 0}},
    {"warmupDayBox", "warmupGroup", "", {129, 13, 93, 21}},
    {"warmupHourBox", "warmupGroup", "", {129, 35, 46, 20}},
    {"warmupMinuteBox", "warmupGroup", "", {176, 35, 46, 20}},
    {"warmupDurationBox", "warmupGroup", "", {129, 56, 65, 20}},
    {"raceDayLabel", "raceGroup", "Race day ", {12, 16, 0, 0}},
    {"raceStartLabel", "raceGroup", "Race start time", {12, 38, 0, 0}},
    {"raceDurationLabel", "raceGroup", "Race duration", {12, 59, 0, 0}},
    {"raceDayBox", "raceGroup", "", {140, 13, 93, 21}},
    {"raceHourBox", "raceGroup", "", {140, 35, 46, 20}},
    {"raceMinuteBox", "raceGroup", "", {187, 35, 46, 20}},
    {"raceDurationBox", "raceGroup", "", {140, 56, 65, 20}},
    {"raceTimescaledLabel", "raceGroup", "Race timescaled", {12, 80, 0, 0}},
    {"raceTimescaledBox", "raceGroup", "", {140, 77, 65, 20}},
    {"raceLapsLabel", "raceGroup", "Race laps", {12, 101, 0, 0}},
    {"raceLapsBox", "raceGroup", "", {140, 98, 65, 20}},
    {"firstPlaceLabel", "scoringGroup", "First place", {11, 14, 0, 0}},
    {"secondPlaceLabel", "scoringGroup", "Second place", {11, 35, 0, 0}},
    {"thirdPlaceLabel", "scoringGroup", "Third place", {11, 56, 0, 0}},
    {"fourthPlaceLabel", "scoringGroup", "Fourth place", {11, 77, 0, 0}},
    {"fifthPlaceLabel", "scoringGroup", "Fifth place", {11, 98, 0, 0}},
    {"sixthPlaceLabel", "scoringGroup", "Sixth place", {11, 119, 0, 0}},
    {"seventhPlaceLabel", "scoringGroup", "Seventh place", {11, 140, 0, 0}},
    {"eighthPlaceLabel", "scoringGroup", "Eighth place", {11, 161, 0, 0}},
    {"firstPlacePointsBox", "scoringGroup", "", {129, 9, 65, 20}},
    {"secondPlacePointsBox", "scoringGroup", "", {129, 30, 65, 20}},
    {"thirdPlacePointsBox", "scoringGroup", "", {129, 51, 65, 20}},
    {"fourthPlacePointsBox", "scoringGroup", "", {129, 72, 65, 20}},
    {"fifthPlacePointsBox", "scoringGroup", "", {129, 93, 65, 20}},
    {"sixthPlacePointsBox", "scoringGroup", "", {129, 114, 65, 20}},
    {"seventhPlacePointsBox", "scoringGroup", "", {129, 135, 65, 20}},
    {"eighthPlacePointsBox", "scoringGroup", "", {129, 156, 65, 20}},
    {"racePitSpeedLabel", "pitSpeedGroup", "Maximum pit speed race", {12, 16, 0, 0}},
    {"racePitSpeedBox", "pitSpeedGroup", "", {168, 14, 65, 20}},
    {"practicePitSpeedLabel", "pitSpeedGroup", "Maximum pit speed practice", {12, 36, 0, 0}},
    {"practicePitSpeedBox", "pitSpeedGroup", "", {168, 34, 65, 20}},
    {"debugLogPane", "debugInfoGroup", "", {6, 16, 471, 98}},
};

// Gives the container in the form the rows use, with an empty string for the form area. That case
// is settled before control() is called because the form area is no control and has no row in the
// table.
std::string parentName(const Control& c) {
  return c.parent == ControlId::formArea ? std::string() : std::string(control(c.parent).name);
}

// Compares in both directions: each row must be found in the control table with the same
// container, text and place, and then each control must have a row here. A control that is added,
// renamed or moved therefore needs its row changed as well.
TEST(ControlTable, EveryControlHasItsPlaceSizeAndText) {
  std::set<std::string> expected;
  for (const Expected& e : kPlaces) {
    // Puts the row's name into the message of a failure inside the loop; the checks themselves
    // would not tell which control was meant.
    SCOPED_TRACE(e.name);
    expected.insert(e.name);
    const Control* c = findControl(e.name);
    // Ends the test at the first name the table does not know, because the lines below read
    // through the pointer. The rows after it are then not checked.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(parentName(*c), e.parent);
    EXPECT_EQ(c->text, e.text);
    EXPECT_EQ(c->place, e.place);
  }
  // The return direction: a control missing from the rows above would otherwise go unnoticed. The
  // name is made a std::string to match the key type of the set.
  for (const Control& c : controls()) EXPECT_TRUE(expected.count(std::string(c.name))) << c.name;
}

// Checks the number boxes against one list and the day boxes against another, then makes sure that
// no box of either kind was left out and that no two boxes write to the same setting.
TEST(ControlTable, RangesAndDefaults) {
  // There is no column for the minimum, because it is 0 for all number boxes and is checked as
  // such in the loop.
  struct Number {
    const char* name;
    int maximum;
    int byDefault;
  };
  // There are 32 rows: 22 for the six sessions, 8 for the points and 2 for the pit speeds. An hour
  // runs to 23 and a minute to 59, and each default lies within its range.
  const Number numbers[] = {
      {"practice1HourBox", 23, 11},     {"practice1MinuteBox", 59, 0},   {"practice1DurationBox", 999, 180},
      {"practice2HourBox", 23, 15},     {"practice2MinuteBox", 59, 0},   {"practice2DurationBox", 999, 180},
      {"qualify1HourBox", 23, 11},      {"qualify1MinuteBox", 59, 0},    {"qualify1DurationBox", 999, 45},
      {"qualify1LapsBox", 999, 999},    {"qualify2HourBox", 23, 13},     {"qualify2MinuteBox", 59, 0},
      {"qualify2DurationBox", 999, 45}, {"qualify2LapsBox", 999, 999},   {"warmupHourBox", 23, 9},
      {"warmupMinuteBox", 59, 0},       {"warmupDurationBox", 999, 45},  {"raceHourBox", 23, 11},
      {"raceMinuteBox", 59, 0},         {"raceDurationBox", 999, 180},   {"raceTimescaledBox", 999, 180},
      {"raceLapsBox", 999, 120},        {"racePitSpeedBox", 200, 60},    {"practicePitSpeedBox", 100, 60},
      {"firstPlacePointsBox", 99, 10},  {"secondPlacePointsBox", 99, 8}, {"thirdPlacePointsBox", 99, 6},
      {"fourthPlacePointsBox", 99, 5},  {"fifthPlacePointsBox", 99, 4},  {"sixthPlacePointsBox", 99, 3},
      {"seventhPlacePointsBox", 99, 2}, {"eighthPlacePointsBox", 99, 1},
  };
  // Day boxes have a weekday name as their default instead of a number, so they are kept apart
  // from the rows above.
  const std::map<std::string, std::string> days = {
      {"practice1DayBox", "Friday"},  {"practice2DayBox", "Friday"}, {"qualify1DayBox", "Saturday"},
      {"qualify2DayBox", "Saturday"}, {"warmupDayBox", "Sunday"},    {"raceDayBox", "Sunday"},
  };
  // Collects the names checked in both loops, for the comparison with the whole table further
  // down.
  std::set<std::string> seen;
  for (const Number& n : numbers) {
    SCOPED_TRACE(n.name);
    const Control* c = findControl(n.name);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, Kind::numberBox);
    EXPECT_EQ(c->minimum, 0);
    EXPECT_EQ(c->maximum, n.maximum);
    // The default is read through defaultNumber(), not from a field of the control, so this also
    // covers the way that function finds it.
    EXPECT_EQ(defaultNumber(*c), n.byDefault);
    seen.insert(n.name);
  }
  for (const auto& [name, day] : days) {
    const Control* c = findControl(name);
    ASSERT_NE(c, nullptr) << name;
    EXPECT_EQ(c->kind, Kind::dayBox) << name;
    // The counterpart of defaultNumber() for day boxes; it yields the name of the day, not its
    // position in the week.
    EXPECT_EQ(defaultDay(*c), day) << name;
    seen.insert(name);
  }
  // Works both ways. A new number box without a row above gives isSetting true but is not in seen,
  // and fails; a name in seen whose control is of another kind fails as well.
  for (const Control& c : controls()) {
    const bool isSetting = c.kind == Kind::numberBox || c.kind == Kind::dayBox;
    EXPECT_EQ(isSetting, seen.count(std::string(c.name)) == 1) << c.name;
  }

  // Each box fills a setting of its own: no two boxes share one.
  std::vector<NumberSetting> numberFields;
  // Kept in vectors and searched with std::find, which asks only for == of the settings; a
  // std::set would need an order between them.
  std::vector<DaySetting> dayFields;
  for (const Control& c : controls()) {
    // Labels, panels and other controls without a number setting test false here. Without this
    // check their empty values would be reported as duplicates of each other.
    if (c.number) {
      EXPECT_EQ(std::find(numberFields.begin(), numberFields.end(), c.number), numberFields.end()) << c.name;
      numberFields.push_back(c.number);
    }
    // The same rule for day settings, kept in a list of their own because the two setting types
    // differ.
    if (c.day) {
      EXPECT_EQ(std::find(dayFields.begin(), dayFields.end(), c.day), dayFields.end()) << c.name;
      dayFields.push_back(c.day);
    }
  }
  // 32 number boxes and 6 day boxes. This also catches a box that has the right kind and range but
  // no setting attached; the number must be raised along with the rows when a box is added.
  EXPECT_EQ(numberFields.size() + dayFields.size(), 38u);

  // The week starts on Monday, and the order counts, not just the set of names. begin() and end()
  // come from two separate calls, so dayNames() has to return the same range both times.
  const std::vector<std::string_view> week(dayNames().begin(), dayNames().end());
  EXPECT_EQ(week, (std::vector<std::string_view>{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
                                                 "Sunday"}));
}

// Checks the properties that the table of places leaves out. Anchors are compared for all
// controls, kinds and fonts for chosen ones; number and day boxes have their kind checked in the
// test above.
TEST(ControlTable, KindsAnchorsAndFonts) {
  // Lists just the exceptions; a control that is not named here must be anchored top left. The
  // whole set of flags is compared, so one side too many fails as surely as one too few.
  const std::map<std::string, unsigned> anchored = {
      {"selectionPanel", anchorTop | anchorBottom | anchorLeft},
      {"settingsPanel", anchorTop | anchorLeft | anchorRight},
      {"debugInfoGroup", anchorTop | anchorLeft | anchorRight},
      {"carListGroup", anchorTop | anchorBottom | anchorLeft},
      {"carTree", anchorTop | anchorBottom | anchorLeft | anchorRight},
      {"trackListGroup", anchorBottom | anchorLeft},
      {"debugLogPane", anchorTop | anchorLeft | anchorRight},
      {"installationNotice", anchorBottom | anchorLeft | anchorRight},
      {"chooseGameFolderButton", anchorBottom | anchorLeft},
  };
  for (const Control& c : controls()) {
    const auto a = anchored.find(std::string(c.name));
    // A control without an entry falls back to top left. A new control that is anchored otherwise
    // fails here until it gets an entry in the map.
    EXPECT_EQ(c.anchors, a == anchored.end() ? unsigned(anchorTopLeft) : a->second) << c.name;
  }
  // Examples of the kinds, not a full list: a control that is missing here is not reported.
  const std::map<std::string, Kind> kinds = {
      {"seasonNameBox", Kind::textBox},        {"seasonCodeBox", Kind::textBox},
      {"iconPathBox", Kind::textBox},          {"carTree", Kind::carTree},
      {"notAddedTracksList", Kind::trackList}, {"addedTracksList", Kind::trackList},
      {"debugLogPane", Kind::debugLogPane},    {"selectionPanel", Kind::panel},
      {"settingsPanel", Kind::panel},          {"generateButton", Kind::button},
      {"installationNotice", Kind::notice},    {"titleLabel", Kind::label},
  };
  for (const auto& [name, kind] : kinds) EXPECT_EQ(findControl(name)->kind, kind) << name;
  // These two labels are tied to a font by its role; the faces behind the roles are checked next.
  EXPECT_EQ(findControl("titleLabel")->font, Font::title);
  EXPECT_EQ(findControl("creditLabel")->font, Font::credit);
  // value() throws when a font has no face of its own, so a missing face fails the test here and
  // the fields below are not read.
  const FontFace title = faceOf(Font::title).value(), credit = faceOf(Font::credit).value();
  // The tuples compare family, size and weight in one check. Comparing the sizes with == is exact,
  // as 12.0 and 8.25 can both be held in binary without rounding.
  EXPECT_EQ(std::tuple(title.family, title.points, title.bold), std::tuple("Arial", 12.0, true));
  EXPECT_EQ(std::tuple(credit.family, credit.points, credit.bold), std::tuple("Arial", 8.25, true));
}

// The order of the table's rows carries meaning, and this test guards it: a container has to
// precede what lies in it, and of two overlapping controls the later one is taken to be in front.
// Sorting or regrouping the rows can break either rule.
TEST(ControlTable, ContainersComeFirstAndTheDebugGroupLiesInFrontOfTheSettingsPanel) {
  // Starts with the form area, which is there before any control and has no row of its own; the
  // outermost controls name it as their container.
  std::set<ControlId> made{ControlId::formArea};
  std::set<std::string_view> names;
  // row counts the controls as they pass, so the two positions can be compared after the loop.
  std::size_t settingsPanelRow = 0, debugGroupRow = 0, row = 0;
  for (const Control& c : controls()) {
    // Asked before the control's own id goes into the set, so a control that named itself as its
    // container would fail too.
    EXPECT_TRUE(made.count(c.parent)) << c.name << " comes before its container";
    // insert() reports false in second when the id is already there, which makes this the check
    // for unique ids; the next line does the same for names.
    EXPECT_TRUE(made.insert(c.id).second) << c.name;
    EXPECT_TRUE(names.insert(c.name).second) << c.name;
    // Compares addresses, not contents: control() must return the very element of the table, not a
    // copy of it.
    EXPECT_EQ(&control(c.id), &c) << c.name;  // found by its id
    if (c.id == ControlId::settingsPanel) settingsPanelRow = row;
    if (c.id == ControlId::debugInfoGroup) debugGroupRow = row;
    ++row;
  }
  // Both lie directly on the form and overlap. The panel covers 492 to 988 across and 14 to 643
  // down; the group covers 492 to 975 and 502 to 635, wholly within it, so the group has to come
  // later to be seen.
  EXPECT_GT(debugGroupRow, settingsPanelRow);
  // An unknown name gives a null pointer, not an exception; the tests above rely on this when they
  // check the result before using it.
  EXPECT_EQ(findControl("noSuchControl"), nullptr);
}

}  // namespace
}  // namespace quorvane::form
