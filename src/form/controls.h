#pragma once
// The one table of every control of the main window: what it is, its name, its text, its
// place, size and anchoring, its range, default and items. Both windows create their
// controls from it, in its order, so they cannot drift apart; the tests check it.
//
// Places are in pixels at the 6 x 13 character cell (see layout.h) and relative to the
// container: the form area (the window's client area below any menu bar) or the panel
// or group box named as parent. Containers come before what they hold, and a control
// that comes later lies in front of one that comes earlier where they overlap.
//
// A window builds itself like this:
//
//   for (const form::Control& c : form::controls()) {
//     Widget* parent = widgetOf(c.parent);   // the form area for ControlId::formArea
//     Widget* w = create(c.kind, parent, c.name, c.text, scale.rect(c.place), c.font);
//     if (c.kind == Kind::numberBox) setRange(w, c.minimum, c.maximum);
//     if (c.kind == Kind::dayBox) addItems(w, form::dayNames());
//     anchor(w, c.anchors);
//   }
//
// and leaves the values to the start-up sequence (main_form.h), which puts the defaults in.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "form/layout.h"
#include "generation/season_settings.h"

namespace quorvane::form {

enum class Kind {
  label,         // fixed text; sizes itself to its text unless it has a size
  textBox,       // single-line, editable
  button,        // a caption and a click
  panel,         // a plain container
  groupBox,      // a container with a title
  carTree,       // a tree with a check box on every node; labels not editable
  trackList,     // a list box with one selection at a time, kept in the order added
  dayBox,        // a drop-down of the day names whose text may also be typed freely
  numberBox,     // a whole number from minimum to maximum, step 1
  debugLogPane,  // multi-line, editable by the user
  notice,        // read-only text of the program's own, wrapping and scrolling; hidden while empty
};

// Every control, by what it is for. The enumerators are in table order.
enum class ControlId : unsigned char {
  formArea,  // the window's client area below any menu bar: the container of the first rows

  seasonNameLabel,
  seasonNameBox,
  seasonCodeLabel,
  seasonCodeBox,
  iconPathLabel,
  iconPathBox,
  chooseIconButton,
  generateButton,

  selectionPanel,
  carListGroup,
  carTree,
  installationNotice,  // over the car tree's empty lower part: no installation found, and where we looked
  trackListGroup,
  notAddedTracksGroup,
  notAddedTracksList,
  removeTrackButton,  // "<-"
  addTrackButton,     // "->"
  addedTracksGroup,
  addedTracksList,
  moveTrackUpButton,
  moveTrackDownButton,

  settingsPanel,
  practice1Group,
  practice1DayLabel,
  practice1StartLabel,
  practice1DurationLabel,
  practice1DayBox,
  practice1HourBox,
  practice1MinuteBox,
  practice1DurationBox,
  practice2Group,
  practice2DayLabel,
  practice2StartLabel,
  practice2DurationLabel,
  practice2DayBox,
  practice2HourBox,
  practice2MinuteBox,
  practice2DurationBox,
  qualify1Group,
  qualify1DayLabel,
  qualify1StartLabel,
  qualify1DurationLabel,
  qualify1DayBox,
  qualify1HourBox,
  qualify1MinuteBox,
  qualify1DurationBox,
  qualify1LapsLabel,
  qualify1LapsBox,
  qualify2Group,
  qualify2DayLabel,
  qualify2StartLabel,
  qualify2DurationLabel,
  qualify2DayBox,
  qualify2HourBox,
  qualify2MinuteBox,
  qualify2DurationBox,
  qualify2LapsLabel,
  qualify2LapsBox,
  warmupGroup,
  warmupDayLabel,
  warmupStartLabel,
  warmupDurationLabel,
  warmupDayBox,
  warmupHourBox,
  warmupMinuteBox,
  warmupDurationBox,
  raceGroup,
  raceDayLabel,
  raceStartLabel,
  raceDurationLabel,
  raceDayBox,
  raceHourBox,
  raceMinuteBox,
  raceDurationBox,
  raceTimescaledLabel,
  raceTimescaledBox,
  raceLapsLabel,
  raceLapsBox,
  scoringGroup,
  firstPlaceLabel,
  firstPlacePointsBox,
  secondPlaceLabel,
  secondPlacePointsBox,
  thirdPlaceLabel,
  thirdPlacePointsBox,
  fourthPlaceLabel,
  fourthPlacePointsBox,
  fifthPlaceLabel,
  fifthPlacePointsBox,
  sixthPlaceLabel,
  sixthPlacePointsBox,
  seventhPlaceLabel,
  seventhPlacePointsBox,
  eighthPlaceLabel,
  eighthPlacePointsBox,
  pitSpeedGroup,
  racePitSpeedLabel,
  racePitSpeedBox,
  practicePitSpeedLabel,
  practicePitSpeedBox,
  titleLabel,
  creditLabel,

  debugInfoGroup,  // after the settings panel: it lies in front of the panel's empty lower part
  debugLogPane,
};

// The face of a label's text, by what the label is.
enum class Font {
  standard,  // the window's default font
  title,     // the program's name in the settings panel
  credit,    // the line below it
};

// A face other than the standard one: Arial where it is installed, else a metric twin of
// it (Liberation Sans, Arimo), else the default sans face; at this size and weight.
struct FontFace {
  std::string_view family;
  double points;
  bool bold;
};
// The face of `font`; nothing for the standard one, which is the window's.
std::optional<FontFace> faceOf(Font font);

struct Control {
  ControlId id;
  Kind kind;
  std::string_view name;       // the object name, the same as the enumerator's
  ControlId parent;            // ControlId::formArea for the first rows
  std::string_view text = {};  // label text, button caption, group title; empty otherwise
  Rect place = {};             // width and height 0: fits its text
  unsigned anchors = anchorTopLeft;
  Font font = Font::standard;
  // Number boxes: the range (step 1, no decimals) and the season setting they hold.
  int minimum = 0;
  int maximum = 0;
  NumberSetting number = nullptr;
  // Day boxes: the season setting they hold; their items are dayNames().
  DaySetting day = nullptr;
};

// The window itself.
inline constexpr std::string_view kWindowTitle = "Quorvane";
inline constexpr Size kClientSize{1000, 497};         // the form area at the start
inline constexpr Size kMinimumOuterSize{1008, 524};   // frame included, as the form was drawn
inline constexpr Size kMinimumClientSize{1000, 497};  // the same inside the frame it was drawn for

// Every control, in the order to create them.
std::span<const Control> controls();
const Control& control(ControlId id);
// The control of that object name, or nullptr.
const Control* findControl(std::string_view name);

// The items of every day box, in this order, unsorted.
std::span<const std::string_view> dayNames();
// The item of a day box equal to `text`, letter case included; nothing for a text of its
// own (a hand-edited season file's), which a day box shows as its text all the same.
std::optional<std::size_t> dayIndex(std::string_view text);

// What a number box or a day box starts with: its season setting's default.
int defaultNumber(const Control& numberBox);
std::string_view defaultDay(const Control& dayBox);

}  // namespace quorvane::form
