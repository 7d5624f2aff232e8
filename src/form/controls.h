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

// Every control, by what it is for, in table order: the one list from which both the
// enumerators and their names (nameOf, the object names the windows give) come.
// Some of them:
//   formArea: the window's client area below any menu bar: the container of the first rows
//   installationNotice: over the car tree's empty lower part: no installation found, and where we looked
//   chooseGameFolderButton: below the notice, shown with it
//   removeTrackButton: "<-"
//   addTrackButton: "->"
//   debugInfoGroup: after the settings panel: it lies in front of the panel's empty lower part
#define QUORVANE_CONTROLS(X) \
  X(formArea)                \
  X(seasonNameLabel)         \
  X(seasonNameBox)           \
  X(seasonCodeLabel)         \
  X(seasonCodeBox)           \
  X(iconPathLabel)           \
  X(iconPathBox)             \
  X(chooseIconButton)        \
  X(generateButton)          \
  X(selectionPanel)          \
  X(carListGroup)            \
  X(carTree)                 \
  X(installationNotice)      \
  X(chooseGameFolderButton)  \
  X(trackListGroup)          \
  X(notAddedTracksGroup)     \
  X(notAddedTracksList)      \
  X(removeTrackButton)       \
  X(addTrackButton)          \
  X(addedTracksGroup)        \
  X(addedTracksList)         \
  X(moveTrackUpButton)       \
  X(moveTrackDownButton)     \
  X(settingsPanel)           \
  X(practice1Group)          \
  X(practice1DayLabel)       \
  X(practice1StartLabel)     \
  X(practice1DurationLabel)  \
  X(practice1DayBox)         \
  X(practice1HourBox)        \
  X(practice1MinuteBox)      \
  X(practice1DurationBox)    \
  X(practice2Group)          \
  X(practice2DayLabel)       \
  X(practice2StartLabel)     \
  X(practice2DurationLabel)  \
  X(practice2DayBox)         \
  X(practice2HourBox)        \
  X(practice2MinuteBox)      \
  X(practice2DurationBox)    \
  X(qualify1Group)           \
  X(qualify1DayLabel)        \
  X(qualify1StartLabel)      \
  X(qualify1DurationLabel)   \
  X(qualify1DayBox)          \
  X(qualify1HourBox)         \
  X(qualify1MinuteBox)       \
  X(qualify1DurationBox)     \
  X(qualify1LapsLabel)       \
  X(qualify1LapsBox)         \
  X(qualify2Group)           \
  X(qualify2DayLabel)        \
  X(qualify2StartLabel)      \
  X(qualify2DurationLabel)   \
  X(qualify2DayBox)          \
  X(qualify2HourBox)         \
  X(qualify2MinuteBox)       \
  X(qualify2DurationBox)     \
  X(qualify2LapsLabel)       \
  X(qualify2LapsBox)         \
  X(warmupGroup)             \
  X(warmupDayLabel)          \
  X(warmupStartLabel)        \
  X(warmupDurationLabel)     \
  X(warmupDayBox)            \
  X(warmupHourBox)           \
  X(warmupMinuteBox)         \
  X(warmupDurationBox)       \
  X(raceGroup)               \
  X(raceDayLabel)            \
  X(raceStartLabel)          \
  X(raceDurationLabel)       \
  X(raceDayBox)              \
  X(raceHourBox)             \
  X(raceMinuteBox)           \
  X(raceDurationBox)         \
  X(raceTimescaledLabel)     \
  X(raceTimescaledBox)       \
  X(raceLapsLabel)           \
  X(raceLapsBox)             \
  X(scoringGroup)            \
  X(firstPlaceLabel)         \
  X(firstPlacePointsBox)     \
  X(secondPlaceLabel)        \
  X(secondPlacePointsBox)    \
  X(thirdPlaceLabel)         \
  X(thirdPlacePointsBox)     \
  X(fourthPlaceLabel)        \
  X(fourthPlacePointsBox)    \
  X(fifthPlaceLabel)         \
  X(fifthPlacePointsBox)     \
  X(sixthPlaceLabel)         \
  X(sixthPlacePointsBox)     \
  X(seventhPlaceLabel)       \
  X(seventhPlacePointsBox)   \
  X(eighthPlaceLabel)        \
  X(eighthPlacePointsBox)    \
  X(pitSpeedGroup)           \
  X(racePitSpeedLabel)       \
  X(racePitSpeedBox)         \
  X(practicePitSpeedLabel)   \
  X(practicePitSpeedBox)     \
  X(titleLabel)              \
  X(creditLabel)             \
  X(debugInfoGroup)          \
  X(debugLogPane)

enum class ControlId : unsigned char {
#define QUORVANE_CONTROL_ID(id) id,
  QUORVANE_CONTROLS(QUORVANE_CONTROL_ID)
#undef QUORVANE_CONTROL_ID
};

// "seasonNameBox", ...: the enumerator's own name.
constexpr std::string_view nameOf(ControlId id) {
  switch (id) {
#define QUORVANE_CONTROL_NAME(id) \
  case ControlId::id:             \
    return #id;
    QUORVANE_CONTROLS(QUORVANE_CONTROL_NAME)
#undef QUORVANE_CONTROL_NAME
  }
  return {};
}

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
  std::string_view name = {};  // the object name: nameOf(id)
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
