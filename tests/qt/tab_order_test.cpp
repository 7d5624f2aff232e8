// Tab and Shift+Tab pressed as the user presses them: focus walks the form in the order
// the eye reads it, through every box, and out of the debug log pane again.
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "form/controls.h"
#include "form/tool_bar.h"
#include "qt/window_fixture.h"

namespace quorvane::testing {
using namespace quorvane::qt;  // the window under test
namespace {

using Names = std::vector<std::string>;

// Top to bottom, left to right: the tool bar's find box and toggle (kToolBar), then the
// form: the season boxes and the big button beside the first two,
// the car tree (the notice and its button below it, shown as no installation is found), the track lists
// and the buttons between and beside them, then the settings panel group by group, every
// group's boxes in rows, and last the debug log.
const Names kForm = {
    "seasonNameBox",        "seasonCodeBox",        "generateButton",
    "iconPathBox",          "chooseIconButton",     "carTree",
    "installationNotice",   "chooseGameFolderButton",
    "notAddedTracksList",   "removeTrackButton",
    "addTrackButton",       "addedTracksList",      "moveTrackUpButton",
    "moveTrackDownButton",  "practice1DayBox",      "practice1HourBox",
    "practice1MinuteBox",   "practice1DurationBox", "practice2DayBox",
    "practice2HourBox",     "practice2MinuteBox",   "practice2DurationBox",
    "qualify1DayBox",       "qualify1HourBox",      "qualify1MinuteBox",
    "qualify1DurationBox",  "qualify1LapsBox",      "qualify2DayBox",
    "qualify2HourBox",      "qualify2MinuteBox",    "qualify2DurationBox",
    "qualify2LapsBox",      "warmupDayBox",         "warmupHourBox",
    "warmupMinuteBox",      "warmupDurationBox",    "firstPlacePointsBox",
    "secondPlacePointsBox", "thirdPlacePointsBox",  "fourthPlacePointsBox",
    "fifthPlacePointsBox",  "sixthPlacePointsBox",  "seventhPlacePointsBox",
    "eighthPlacePointsBox", "raceDayBox",           "raceHourBox",
    "raceMinuteBox",        "raceDurationBox",      "raceTimescaledBox",
    "raceLapsBox",          "racePitSpeedBox",      "practicePitSpeedBox",
    "debugLogPane",
};
const Names kToolBar = {"findBox", "showOnlyTickedButton"};
const Names kForward = [] {
  Names all = kToolBar;
  all.insert(all.end(), kForm.begin(), kForm.end());
  return all;
}();

class TabOrder : public WindowTest {
 protected:
  void SetUp() override {
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->findChild<QLineEdit*>("findBox")->setFocus();
    ASSERT_EQ(focused(), "findBox");
  }
  // The control that has the focus, by its table name (a box's inner editor is the box).
  static std::string focused() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
      const std::string name = w->objectName().toStdString();
      if (form::findControl(name) || name == form::kFindBox.name || name == form::kShowOnlyTicked.name) return name;
    }
    return "(none)";
  }
  // Where focus goes on each of `presses` presses of the key in the focused widget.
  static Names walk(std::size_t presses, bool back) {
    Names stops;
    for (std::size_t i = 0; i < presses; ++i) {
      QWidget* at = QApplication::focusWidget();
      if (!at) break;
      if (back)
        QTest::keyClick(at, Qt::Key_Backtab, Qt::ShiftModifier);
      else
        QTest::keyClick(at, Qt::Key_Tab);
      stops.push_back(focused());
    }
    return stops;
  }
};

TEST_F(TabOrder, TabFollowsTheFormAndLeavesTheDebugLogForTheFindBox) {
  Names expected(kForward.begin() + 1, kForward.end());
  expected.push_back("findBox");  // round again from the debug log
  EXPECT_EQ(walk(expected.size(), false), expected);
}

TEST_F(TabOrder, ShiftTabWalksTheSameOrderBack) {
  Names expected(kForward.rbegin(), kForward.rend());  // the debug log first, the find box last
  EXPECT_EQ(walk(expected.size(), true), expected);
}

// Tab and Shift+Tab in the pane move on and put nothing in; typing there still types.
TEST_F(TabOrder, TheDebugLogPaneStaysEditableButTakesNoTab) {
  window->findChild<LogView*>("debugLogPane")->setFocus();
  const std::string before = window->form().debugLog().text();
  QTest::keyClicks(window->findChild<LogView*>("debugLogPane"), "note");
  window->findChild<LogView*>("debugLogPane")->setFocus();
  QTest::keyClick(window->findChild<LogView*>("debugLogPane"), Qt::Key_Tab);
  EXPECT_EQ(focused(), "findBox");
  window->findChild<LogView*>("debugLogPane")->setFocus();
  QTest::keyClick(window->findChild<LogView*>("debugLogPane"), Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), "practicePitSpeedBox");
  EXPECT_EQ(window->form().debugLog().text(), before + "note");
}

}  // namespace
}  // namespace quorvane::testing
