// The Win32 window as the keyboard drives it: keys go through the program's message loop
// the way a real key press goes, dialog keys included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "form/tool_bar.h"
#include "window_fixture.h"

namespace quorvane::win32::testing {
namespace {

using form::ControlId;
using enum form::ControlId;

// The control that has the focus; a day box for the edit inside it.
std::string focused(const MainWindow& window) {
  HWND focus = GetFocus();
  if (focus == window.toolBar().findBox()) return std::string(form::kFindBox.name);
  if (focus == window.toolBar().showOnlyTicked()) return std::string(form::kShowOnlyTicked.name);
  for (const form::Control& row : form::controls()) {
    if (row.kind == form::Kind::panel || row.kind == form::Kind::groupBox) continue;
    HWND c = window.control(row.id);
    if (c == focus || IsChild(c, focus)) return std::string(row.name);
  }
  return focus ? "another window" : "nothing";
}

std::vector<std::string> namesOf(const std::vector<ControlId>& ids) {
  std::vector<std::string> names;
  for (ControlId id : ids) names.emplace_back(form::control(id).name);
  return names;
}

// Every stop of the form, as the user sees them (after the tool bar's find box and toggle,
// kToolBar): the boxes at the top row by row ("Generate GDB"
// stands to the right of the first two), the car list and the notice over it with its button
// (shown here, as no installation is recorded: its paths can be copied), the track lists, the settings group by
// group (the lower groups of each column before the next column's), then the debug log.
// clang-format off
const std::vector<ControlId> kTabOrder = {
    seasonNameBox, seasonCodeBox, generateButton, iconPathBox, chooseIconButton,
    carTree, installationNotice, chooseGameFolderButton, notAddedTracksList, removeTrackButton, addTrackButton, addedTracksList, moveTrackUpButton,
    moveTrackDownButton,
    practice1DayBox, practice1HourBox, practice1MinuteBox, practice1DurationBox,
    practice2DayBox, practice2HourBox, practice2MinuteBox, practice2DurationBox,
    qualify1DayBox, qualify1HourBox, qualify1MinuteBox, qualify1DurationBox, qualify1LapsBox,
    qualify2DayBox, qualify2HourBox, qualify2MinuteBox, qualify2DurationBox, qualify2LapsBox,
    warmupDayBox, warmupHourBox, warmupMinuteBox, warmupDurationBox,
    firstPlacePointsBox, secondPlacePointsBox, thirdPlacePointsBox, fourthPlacePointsBox,
    fifthPlacePointsBox, sixthPlacePointsBox, seventhPlacePointsBox, eighthPlacePointsBox,
    raceDayBox, raceHourBox, raceMinuteBox, raceDurationBox, raceTimescaledBox, raceLapsBox,
    racePitSpeedBox, practicePitSpeedBox,
    debugLogPane};
// clang-format on
const std::vector<std::string> kToolBar = {"findBox", "showOnlyTickedButton"};

TEST_F(WindowTest, TabVisitsEveryControlInTheOrderTheyAreSeenAndComesBackToTheStart) {
  window->show(SW_SHOW);
  ASSERT_EQ(focused(*window), "seasonNameBox");
  const std::size_t stops = kToolBar.size() + kTabOrder.size();
  std::vector<std::string> forwards{focused(*window)};
  for (std::size_t i = 0; i < stops; ++i) {
    press(VK_TAB);
    forwards.push_back(focused(*window));
  }
  // From the debug log pane round to the tool bar, and on into the form again.
  std::vector<std::string> want = namesOf(kTabOrder);
  want.insert(want.end(), kToolBar.begin(), kToolBar.end());
  want.push_back("seasonNameBox");
  EXPECT_EQ(forwards, want);

  // Shift+Tab walks the same stops backwards, out of the tool bar first.
  std::vector<std::string> backwards{focused(*window)};
  for (std::size_t i = 0; i < stops; ++i) {
    press(VK_TAB, withShift);
    backwards.push_back(focused(*window));
  }
  std::reverse(want.begin(), want.end());
  EXPECT_EQ(backwards, want);
}

TEST_F(WindowTest, TabLeavesTheDebugLogPaneWithEitherModifier) {
  window->show(SW_SHOW);
  struct Case {
    unsigned modifiers;
    const char* to;
  };
  for (const Case& c : {Case{0, "findBox"}, Case{withShift, "practicePitSpeedBox"}, Case{withControl, "findBox"}}) {
    SCOPED_TRACE(c.modifiers);
    SetFocus(control(debugLogPane));
    press(VK_TAB, c.modifiers);
    EXPECT_EQ(focused(*window), c.to);
    EXPECT_EQ(textOf(control(debugLogPane)).find(L'\t'), std::wstring::npos) << "no tab typed into the log";
  }
}

TEST_F(WindowTest, EveryKeyInTheDebugLogPaneLeavesThePaneInItsGroup) {
  // A multi-line edit in a dialog closes its parent on Escape; its parent here is the group.
  window->show(SW_SHOW);
  HWND group = control(ControlId::debugInfoGroup);
  HWND pane = control(ControlId::debugLogPane);
  struct Key {
    UINT key;
    unsigned modifiers;
    const char* name;
  };
  const Key keys[] = {{VK_ESCAPE, 0, "Escape"},
                      {VK_TAB, 0, "Tab"},
                      {VK_TAB, withShift, "Shift+Tab"},
                      {VK_TAB, withControl, "Ctrl+Tab"},
                      {VK_RETURN, 0, "Enter"},
                      {'A', 0, "A"},
                      {VK_ESCAPE, withShift, "Shift+Escape"}};
  for (const Key& k : keys) {
    SCOPED_TRACE(k.name);
    SetFocus(pane);
    press(k.key, k.modifiers);
    ASSERT_TRUE(IsWindow(group));
    ASSERT_TRUE(IsWindow(pane));
    EXPECT_EQ(GetParent(pane), group);
    EXPECT_TRUE(IsWindowVisible(pane));
  }
}

TEST_F(WindowTest, TheUpAndDownKeysAndTheWheelStepANumberBoxWithinItsRange) {
  window->show(SW_SHOW);
  const form::Control& row = form::control(raceHourBox);  // 0 to 23
  const int start = form::defaultNumber(row);
  ASSERT_GT(start, row.minimum);
  ASSERT_LT(start, row.maximum);
  HWND box = control(raceHourBox);
  struct Case {
    const wchar_t* typed;  // nothing: the box as it starts
    UINT key;              // 0: the wheel
    int notches;
    int shown;
  };
  const Case cases[] = {
      {nullptr, VK_UP, 0, start + 1},   {nullptr, VK_DOWN, 0, start - 1},
      {L"23", VK_UP, 0, 23},            {L"0", VK_DOWN, 0, 0},  // at the ends
      {L" 7 ", VK_UP, 0, 8},            // from what is typed
      {L"ten", VK_UP, 0, start + 1},    // not a number: from the value
      {L"99", VK_DOWN, 0, 22},          // beyond the range: from its end
      {nullptr, 0, 2, start + 2},       {nullptr, 0, -1, start - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : L"as it starts");
    SCOPED_TRACE(c.key ? c.key : c.notches);
    window->setNumber(raceHourBox, start);
    if (c.typed) SetWindowTextW(box, c.typed);
    SetFocus(box);
    if (c.key) {
      press(c.key);
    } else {
      SendMessageW(box, WM_MOUSEWHEEL, MAKEWPARAM(0, c.notches * WHEEL_DELTA), 0);
    }
    EXPECT_EQ(textOf(box), std::to_wstring(c.shown));
    EXPECT_EQ(window->number(raceHourBox), c.shown);
  }
}

}  // namespace
}  // namespace quorvane::win32::testing
