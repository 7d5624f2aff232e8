// The 38 season settings: their boxes, ranges and the defaults every start shows, and how
// the boxes take typed and pasted entries.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "form/start_up_steps.h"
#include "generation/season_file.h"
#include "qt/main_window.h"
#include "qt/window_fixture.h"

namespace quorvane::testing {
using namespace quorvane::qt;  // the window under test
namespace {

// Holds the expected settings as two tables, six day boxes and 32 number boxes, and checks the
// window against them row by row. Further tests type and paste into the boxes and follow the
// values through the form into the season file's text. The tables name boxes by object name, which
// findChild looks up, while tests about a single box use its ControlId. A setting that is moved or
// given another range or default needs its row changed too.
struct DaySetting {
  const char* name;
  const char* group;
  QPoint place;
  const char* day;
};

// Places are relative to the group box, not to the window. Only the top left corner is listed,
// because the test gives all six boxes the same size of 93 by 21.
const DaySetting kDays[] = {
    {"practice1DayBox", "practice1Group", {128, 12}, "Friday"},
    {"practice2DayBox", "practice2Group", {140, 11}, "Friday"},
    {"qualify1DayBox", "qualify1Group", {129, 12}, "Saturday"},
    {"qualify2DayBox", "qualify2Group", {140, 12}, "Saturday"},
    {"warmupDayBox", "warmupGroup", {129, 13}, "Sunday"},
    {"raceDayBox", "raceGroup", {140, 13}, "Sunday"},
};

// The full rectangle is kept here, since hour and minute boxes are 46 wide and the others 65. The
// minimum has no field because it is 0 for every row.
struct NumberSetting {
  const char* name;
  const char* group;
  QRect place;
  int maximum;
  int value;
};

// Each row ends with the maximum and then the default. The two pit speeds share the default 60 but
// not the maximum, which is 200 for the race and 100 for practice.
const NumberSetting kNumbers[] = {
    {"practice1HourBox", "practice1Group", {128, 34, 46, 20}, 23, 11},
    {"practice1MinuteBox", "practice1Group", {175, 34, 46, 20}, 59, 0},
    {"practice1DurationBox", "practice1Group", {128, 55, 65, 20}, 999, 180},
    {"practice2HourBox", "practice2Group", {140, 33, 46, 20}, 23, 15},
    {"practice2MinuteBox", "practice2Group", {187, 33, 46, 20}, 59, 0},
    {"practice2DurationBox", "practice2Group", {140, 54, 65, 20}, 999, 180},
    {"qualify1HourBox", "qualify1Group", {129, 34, 46, 20}, 23, 11},
    {"qualify1MinuteBox", "qualify1Group", {176, 34, 46, 20}, 59, 0},
    {"qualify1DurationBox", "qualify1Group", {129, 55, 65, 20}, 999, 45},
    {"qualify1LapsBox", "qualify1Group", {129, 77, 65, 20}, 999, 999},
    {"qualify2HourBox", "qualify2Group", {140, 34, 46, 20}, 23, 13},
    {"qualify2MinuteBox", "qualify2Group", {187, 34, 46, 20}, 59, 0},
    {"qualify2DurationBox", "qualify2Group", {140, 55, 65, 20}, 999, 45},
    {"qualify2LapsBox", "qualify2Group", {140, 77, 65, 20}, 999, 999},
    {"warmupHourBox", "warmupGroup", {129, 35, 46, 20}, 23, 9},
    {"warmupMinuteBox", "warmupGroup", {176, 35, 46, 20}, 59, 0},
    {"warmupDurationBox", "warmupGroup", {129, 56, 65, 20}, 999, 45},
    {"raceHourBox", "raceGroup", {140, 35, 46, 20}, 23, 11},
    {"raceMinuteBox", "raceGroup", {187, 35, 46, 20}, 59, 0},
    {"raceDurationBox", "raceGroup", {140, 56, 65, 20}, 999, 180},
    {"raceTimescaledBox", "raceGroup", {140, 77, 65, 20}, 999, 180},
    {"raceLapsBox", "raceGroup", {140, 98, 65, 20}, 999, 120},
    {"firstPlacePointsBox", "scoringGroup", {129, 9, 65, 20}, 99, 10},
    {"secondPlacePointsBox", "scoringGroup", {129, 30, 65, 20}, 99, 8},
    {"thirdPlacePointsBox", "scoringGroup", {129, 51, 65, 20}, 99, 6},
    {"fourthPlacePointsBox", "scoringGroup", {129, 72, 65, 20}, 99, 5},
    {"fifthPlacePointsBox", "scoringGroup", {129, 93, 65, 20}, 99, 4},
    {"sixthPlacePointsBox", "scoringGroup", {129, 114, 65, 20}, 99, 3},
    {"seventhPlacePointsBox", "scoringGroup", {129, 135, 65, 20}, 99, 2},
    {"eighthPlacePointsBox", "scoringGroup", {129, 156, 65, 20}, 99, 1},
    {"racePitSpeedBox", "pitSpeedGroup", {168, 14, 65, 20}, 200, 60},
    {"practicePitSpeedBox", "pitSpeedGroup", {168, 34, 65, 20}, 100, 60},
};

using SettingsControls = WindowTest;

TEST_F(SettingsControls, DayBoxesOfferTheWeekAndShowTheirDefault) {
  const QStringList week = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  for (const DaySetting& d : kDays) {
    SCOPED_TRACE(d.name);
    // The lookup also checks the type, so an object of that name that is not a combo box gives
    // null and stops the test here.
    auto* box = window->findChild<QComboBox*>(d.name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget()->objectName(), d.group);
    EXPECT_EQ(box->geometry(), QRect(d.place, QSize(93, 21)));
    EXPECT_TRUE(box->isEditable());
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    EXPECT_EQ(items, week);
    EXPECT_EQ(box->currentText(), d.day);
    // Text and index are checked separately, because an editable box can show a text that is not
    // its current item. For "Friday" the index is 4.
    EXPECT_EQ(box->currentIndex(), week.indexOf(d.day));
  }
}

TEST_F(SettingsControls, NumberBoxesHaveTheirRangeAndDefault) {
  for (const NumberSetting& n : kNumbers) {
    SCOPED_TRACE(n.name);
    auto* box = window->findChild<NumberBox*>(n.name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget()->objectName(), n.group);
    EXPECT_EQ(box->geometry(), n.place);
    EXPECT_EQ(box->minimum(), 0);
    EXPECT_EQ(box->maximum(), n.maximum);
    EXPECT_EQ(box->singleStep(), 1);
    EXPECT_EQ(box->value(), n.value);
  }
}

// Changes one box of each kind, then starts a second window beside the first. The defaults there
// show that the edits were not carried over.
TEST_F(SettingsControls, EveryStartShowsTheDefaultsAgain) {
  window->numberBox(form::ControlId::practicePitSpeedBox)->setValue(5);
  window->dayBox(form::ControlId::raceDayBox)->setEditText("Whenever");
  std::ostringstream again;
  MainWindow next(again, form::Scale{});
  EXPECT_EQ(next.numberBox(form::ControlId::practicePitSpeedBox)->value(), 60);
  EXPECT_EQ(next.dayBox(form::ControlId::raceDayBox)->currentText(), "Sunday");
}

// One entry to type, with the value the box must hold after taking it.
struct Typed {
  const char* box;
  const char* text;
  int value;
};

// The limit comes from each box: 150 becomes 100 in the practice pit speed but stays 150 in the
// race one. The entry of twenty nines is too large for a 64-bit integer and must still end at the
// maximum, 99.
TEST_F(SettingsControls, TypedNumbersAreBroughtIntoRange) {
  const Typed cases[] = {
      {"practicePitSpeedBox", "150", 100},
      {"racePitSpeedBox", "150", 150},
      {"practice1HourBox", "99", 23},
      {"qualify1LapsBox", "123456", 999},
      {"firstPlacePointsBox", "99999999999999999999", 99},
      {"practice1MinuteBox", "7", 7},
      {"raceLapsBox", "x", 120},        // not a number: unchanged
      {"practice1HourBox", "-5", 0},    // below the minimum: the minimum, not 5
      {"qualify1LapsBox", "-1000", 0},  // and not the opposite limit
  };
  // An entry can be taken in two ways, by Enter or by the program reading the box while the text
  // is still pending. Both must give the same value.
  for (const bool byEnter : {true, false}) {
    for (const Typed& t : cases) {
      SCOPED_TRACE(std::string(t.box) + " <- " + t.text + (byEnter ? " Enter" : " read"));
      auto* box = window->findChild<NumberBox*>(t.box);
      // Puts all boxes back to their defaults before each case. The "x" case relies on this: it
      // expects the race laps' default, 120, to remain.
      form::StartUpSteps(window->form()).applyDefaults();
      // The typed text has to replace the old number. Without the selection it would be added to
      // the digits already there.
      box->selectAll();
      QTest::keyClicks(box, t.text);
      if (byEnter) {
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->value(), t.value);
      } else {
        EXPECT_EQ(box->readValue(), t.value);  // reading takes the entry
      }
    }
  }
}

TEST_F(SettingsControls, DayBoxesKeepAnyTypedText) {
  window->dayBox(form::ControlId::qualify2DayBox)->setEditText(QString());
  // "S" begins both Saturday and Sunday. Typing the rest separately would show a completion made
  // after the first letter.
  QTest::keyClicks(window->dayBox(form::ControlId::qualify2DayBox), "S");
  QTest::keyClicks(window->dayBox(form::ControlId::qualify2DayBox), "ometime");
  QTest::keyClick(window->dayBox(form::ControlId::qualify2DayBox), Qt::Key_Return);
  EXPECT_EQ(window->dayBox(form::ControlId::qualify2DayBox)->currentText(), "Sometime");
  EXPECT_EQ(window->dayBox(form::ControlId::qualify2DayBox)->count(), 7);  // no new item

  window->dayBox(form::ControlId::qualify2DayBox)->setEditText(QString());
  QTest::keyClicks(window->dayBox(form::ControlId::qualify2DayBox), "sat");  // not completed to "Saturday"
  QTest::keyClick(window->dayBox(form::ControlId::qualify2DayBox), Qt::Key_Return);
  EXPECT_EQ(window->dayBox(form::ControlId::qualify2DayBox)->currentText(), "sat");
}

// Each control reaches the season file on its own line: a control read into the wrong
// setting shows as a wrong line here.
TEST_F(SettingsControls, WhatTheControlsHoldIsWhatTheSeasonFileCarries) {
  // The values differ from the defaults and from each other. Both qualifying durations start at
  // 45, so 44 and 46 would show the two being swapped.
  window->numberBox(form::ControlId::qualify1DurationBox)->setValue(44);
  window->numberBox(form::ControlId::qualify2DurationBox)->setValue(46);
  window->numberBox(form::ControlId::raceDurationBox)->setValue(181);
  window->numberBox(form::ControlId::raceTimescaledBox)->setValue(182);
  window->numberBox(form::ControlId::raceLapsBox)->setValue(57);
  window->numberBox(form::ControlId::racePitSpeedBox)->setValue(65);
  window->numberBox(form::ControlId::practicePitSpeedBox)->setValue(55);
  // The minute is padded to two digits and the hour is not: 5 gives "15:05" with the default hour
  // 15, and the warm-up's hour 8 gives "8:00".
  window->numberBox(form::ControlId::practice2MinuteBox)->setValue(5);
  window->numberBox(form::ControlId::warmupHourBox)->setValue(8);
  window->numberBox(form::ControlId::eighthPlacePointsBox)->setValue(0);
  window->numberBox(form::ControlId::seventhPlacePointsBox)->setValue(9);
  window->dayBox(form::ControlId::warmupDayBox)->setEditText("Sun");
  // An emptied day box still writes its line, with nothing after the equals sign.
  window->dayBox(form::ControlId::qualify2DayBox)->setEditText("");
  const std::string text = seasonFileText("S", "C", window->form().seasonSettings(), {"A", "B"});
  // Each fragment starts and ends with CR LF, so it matches whole lines only and 57 cannot pass
  // for 570. Fragments of several lines also fix the order of those lines.
  for (const char* line : {"\r\n RacePitKPH = 65\r\n NormalPitKPH = 55\r\n", "\r\n Practice2Start = 15:05\r\n",
                           "\r\n Qualify1Duration = 44\r\n Qualify1Laps = 999\r\n", "\r\n Qualify2Day = \r\n",
                           "\r\n Qualify2Duration = 46\r\n", "\r\n WarmupDay = Sun\r\n WarmupStart = 8:00\r\n",
                           "\r\n RaceLaps = 57\r\n RaceTime = 181\r\n RaceTimeScaled = 182\r\n",
                           "\r\n SeventhPlace = 9\r\n EighthPlace = 0\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(SettingsControls, PastedLineBreaksAndControlsNeverReachASingleLineBox) {
  // CR LF, LF CR, U+2028, U+2029, NEL, VT, FF, NUL, tab and escape.
  const QString pasted = QString::fromUtf8(
                             "Summer\r\nCup\n\r20\u2028"
                             "2\u20294\u0085!\v\f?",
                             -1) +
                         QChar(u'\0') + QStringLiteral("\t\x1B.");
  QGuiApplication::clipboard()->setText(pasted);
  // The day box is included through the line edit inside it, which has to filter its input like
  // the plain boxes do.
  for (QLineEdit* box :
       {window->findChild<QLineEdit*>("seasonNameBox"), window->findChild<QLineEdit*>("seasonCodeBox"),
        window->findChild<QLineEdit*>("iconPathBox"), window->dayBox(form::ControlId::practice1DayBox)->lineEdit()}) {
    SCOPED_TRACE(box->objectName().toStdString());
    box->setText("My ");
    // Moves the cursor to the end without selecting, so the paste is added after "My ".
    box->end(false);
    box->paste();
    // The break and control characters are dropped, not turned into spaces, so "Summer" and "Cup"
    // end up joined.
    EXPECT_EQ(box->text(), "My SummerCup2024!?.");
    // The filter also covers text set by the program, not only text that is pasted.
    box->setText(QString::fromUtf8("a\nb\u2028c"));
    EXPECT_EQ(box->text(), "abc");
  }
}

}  // namespace
}  // namespace quorvane::testing
