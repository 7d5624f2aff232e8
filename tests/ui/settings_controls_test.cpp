// The 38 season settings: their boxes, ranges and the defaults every start shows, and how
// the boxes take typed and pasted entries.
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include "app/form1.h"
#include "generation/season_file.h"
#include "ui/form_fixture.h"

namespace quorvane::testing {
namespace {

// Checks the form's six day boxes and 32 number boxes, first as they stand at start and then as
// entries go in. The two tables drive the first two tests, which find each control by its object
// name and compare it with its row. The other tests reach controls through the form's members:
// they set, type or paste an entry, then read it back from the box, from a second form or from the
// season file's text. Googletest makes a new fixture for each test, so what one test changes in
// the form does not reach the next.
struct DaySetting {
  const char* name;
  const char* group;
  QPoint place;
  // The default must be spelled as in the list of the week, because the test also looks up its
  // index there.
  const char* day;
};

const DaySetting kDays[] = {
    {"prac1day", "groupBox5", {128, 12}, "Friday"},   {"prac2day", "groupBox6", {140, 11}, "Friday"},
    {"qual1day", "groupBox7", {129, 12}, "Saturday"}, {"qual2day", "groupBox8", {140, 12}, "Saturday"},
    {"warmupday", "groupBox9", {129, 13}, "Sunday"},  {"raceday", "groupBox10", {140, 13}, "Sunday"},
};

// The whole rectangle is kept here, since widths differ: 46 for hours and minutes, 65 for the
// rest.
struct NumberSetting {
  const char* name;
  const char* group;
  QRect place;
  // There is no column for the minimum, because the test expects 0 for every row.
  int maximum;
  int value;
};

// The two pit speeds have different limits, 200 and 100, and the typing test below relies on that:
// 150 stays in one box and is cut to 100 in the other.
const NumberSetting kNumbers[] = {
    {"prac1hour", "groupBox5", {128, 34, 46, 20}, 23, 11},
    {"prac1minute", "groupBox5", {175, 34, 46, 20}, 59, 0},
    {"prac1duration", "groupBox5", {128, 55, 65, 20}, 999, 180},
    {"prac2hour", "groupBox6", {140, 33, 46, 20}, 23, 15},
    {"prac2minute", "groupBox6", {187, 33, 46, 20}, 59, 0},
    {"prac2duration", "groupBox6", {140, 54, 65, 20}, 999, 180},
    {"qual1hour", "groupBox7", {129, 34, 46, 20}, 23, 11},
    {"qual1minute", "groupBox7", {176, 34, 46, 20}, 59, 0},
    {"qual1duration", "groupBox7", {129, 55, 65, 20}, 999, 45},
    {"qual1laps", "groupBox7", {129, 77, 65, 20}, 999, 999},
    {"qual2hour", "groupBox8", {140, 34, 46, 20}, 23, 13},
    {"qual2minute", "groupBox8", {187, 34, 46, 20}, 59, 0},
    {"qual2duration", "groupBox8", {140, 55, 65, 20}, 999, 45},
    {"qual2laps", "groupBox8", {140, 77, 65, 20}, 999, 999},
    {"warmuphour", "groupBox9", {129, 35, 46, 20}, 23, 9},
    {"warmupminute", "groupBox9", {176, 35, 46, 20}, 59, 0},
    {"warmupduration", "groupBox9", {129, 56, 65, 20}, 999, 45},
    {"racehour", "groupBox10", {140, 35, 46, 20}, 23, 11},
    {"raceminute", "groupBox10", {187, 35, 46, 20}, 59, 0},
    {"raceduration", "groupBox10", {140, 56, 65, 20}, 999, 180},
    {"racetimescaled", "groupBox10", {140, 77, 65, 20}, 999, 180},
    {"racelaps", "groupBox10", {140, 98, 65, 20}, 999, 120},
    {"firstPlacePoints", "groupBox12", {129, 9, 65, 20}, 99, 10},
    {"secondPlacePoints", "groupBox12", {129, 30, 65, 20}, 99, 8},
    {"thirdPlacePoints", "groupBox12", {129, 51, 65, 20}, 99, 6},
    {"fourthPlacePoints", "groupBox12", {129, 72, 65, 20}, 99, 5},
    {"fifthPlacePoints", "groupBox12", {129, 93, 65, 20}, 99, 4},
    {"sixthPlacePoints", "groupBox12", {129, 114, 65, 20}, 99, 3},
    {"seventhPlacePoints", "groupBox12", {129, 135, 65, 20}, 99, 2},
    {"eighthPlacePoints", "groupBox12", {129, 156, 65, 20}, 99, 1},
    {"racePitSpeed", "groupBox4", {168, 14, 65, 20}, 200, 60},
    {"pracPitSpeed", "groupBox4", {168, 34, 65, 20}, 100, 60},
};

using SettingsControls = FormTest;

TEST_F(SettingsControls, DayBoxesOfferTheWeekAndShowTheirDefault) {
  const QStringList week = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  for (const DaySetting& d : kDays) {
    SCOPED_TRACE(d.name);
    auto* box = form->findChild<QComboBox*>(d.name);
    // A missing control ends the whole test here, because the lines below dereference the pointer.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget()->objectName(), d.group);
    EXPECT_EQ(box->geometry(), QRect(d.place, QSize(93, 21)));
    EXPECT_TRUE(box->isEditable());
    QStringList items;
    for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    EXPECT_EQ(items, week);
    EXPECT_EQ(box->currentText(), d.day);
    // An editable box can show text that is no item of its list, so the index is checked as well:
    // "Friday" must be item 4, counted from 0.
    EXPECT_EQ(box->currentIndex(), week.indexOf(d.day));
  }
}

TEST_F(SettingsControls, NumberBoxesHaveTheirRangeAndDefault) {
  for (const NumberSetting& n : kNumbers) {
    SCOPED_TRACE(n.name);
    auto* box = form->findChild<NumberBox*>(n.name);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget()->objectName(), n.group);
    EXPECT_EQ(box->geometry(), n.place);
    EXPECT_EQ(box->minimum(), 0);
    EXPECT_EQ(box->maximum(), n.maximum);
    EXPECT_EQ(box->singleStep(), 1);
    EXPECT_EQ(box->value(), n.value);
  }
}

// The second form is built while the first still holds changed values, so a default taken from
// shared or saved state would show as 5 or "Whenever".
TEST_F(SettingsControls, EveryStartShowsTheDefaultsAgain) {
  form->pracPitSpeed->setValue(5);
  form->raceday->setEditText("Whenever");
  std::ostringstream again;
  Form1 next(again, LayoutScale{});
  EXPECT_EQ(next.pracPitSpeed->value(), 60);
  EXPECT_EQ(next.raceday->currentText(), "Sunday");
}

struct Typed {
  const char* box;
  const char* text;
  int value;
};

TEST_F(SettingsControls, TypedNumbersAreBroughtIntoRange) {
  // The twenty-digit entry is larger than a 64-bit integer can hold and must still end at the
  // maximum, 99, like any other number that is too large.
  const Typed cases[] = {
      {"pracPitSpeed", "150", 100}, {"racePitSpeed", "150", 150},       {"prac1hour", "99", 23},
      {"qual1laps", "123456", 999}, {"firstPlacePoints", "99999999999999999999", 99},
      {"prac1minute", "7", 7},      {"racelaps", "x", 120},  // not a number: unchanged
  };
  // An entry can be taken in two ways: Enter followed by value(), or readValue() with no Enter
  // before it. Both must give the same number.
  for (const bool byEnter : {true, false}) {
    for (const Typed& t : cases) {
      SCOPED_TRACE(std::string(t.box) + " <- " + t.text + (byEnter ? " Enter" : " read"));
      auto* box = form->findChild<NumberBox*>(t.box);
      // Without this the second pass would start from the first pass's results: prac1hour would
      // already hold 23, and the case would pass even if the typed 99 were ignored.
      form->initValues();
      // With the old number selected, the first key replaces it; otherwise the new digits would
      // join those already there.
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
  form->qual2day->setEditText(QString());
  // "S" begins both Saturday and Sunday, so a box that completes entries would put in a day's name
  // before the remaining letters arrive.
  QTest::keyClicks(form->qual2day, "S");
  QTest::keyClicks(form->qual2day, "ometime");
  QTest::keyClick(form->qual2day, Qt::Key_Return);
  EXPECT_EQ(form->qual2day->currentText(), "Sometime");
  // By default an editable Qt combo box adds the entered text to its list on Return, so the count
  // has to be checked too.
  EXPECT_EQ(form->qual2day->count(), 7);  // no new item

  form->qual2day->setEditText(QString());
  QTest::keyClicks(form->qual2day, "sat");  // not completed to "Saturday"
  QTest::keyClick(form->qual2day, Qt::Key_Return);
  EXPECT_EQ(form->qual2day->currentText(), "sat");
}

// Each control reaches the season file on its own line: a control read into the wrong
// setting shows as a wrong line here.
TEST_F(SettingsControls, WhatTheControlsHoldIsWhatTheSeasonFileCarries) {
  // Each number set here differs from the others and from its own default, so two swapped settings
  // cannot look right: the qualifying durations become 44 and 46 around the default 45.
  form->qual1duration->setValue(44);
  form->qual2duration->setValue(46);
  form->raceduration->setValue(181);
  form->racetimescaled->setValue(182);
  form->racelaps->setValue(57);
  form->racePitSpeed->setValue(65);
  form->pracPitSpeed->setValue(55);
  // A one-digit minute shows the padding: hour 15 and minute 5 must give 15:05, while the hour 8
  // set next stays 8:00 without a leading zero.
  form->prac2minute->setValue(5);
  form->warmuphour->setValue(8);
  form->eighthPlacePoints->setValue(0);
  form->seventhPlacePoints->setValue(9);
  form->warmupday->setEditText("Sun");
  // An empty day must keep its line in the file, with nothing after the equals sign and its space.
  form->qual2day->setEditText("");
  const std::string text = seasonFileText("S", "C", form->seasonSettings(), {"A", "B"});
  // Each piece begins and ends with a line break, so only whole lines match and 57 cannot be found
  // inside 570. Pieces of several lines also fix the order of those lines.
  for (const char* line : {"\r\n RacePitKPH = 65\r\n NormalPitKPH = 55\r\n",
                           "\r\n Practice2Start = 15:05\r\n",
                           "\r\n Qualify1Duration = 44\r\n Qualify1Laps = 999\r\n",
                           "\r\n Qualify2Day = \r\n", "\r\n Qualify2Duration = 46\r\n",
                           "\r\n WarmupDay = Sun\r\n WarmupStart = 8:00\r\n",
                           "\r\n RaceLaps = 57\r\n RaceTime = 181\r\n RaceTimeScaled = 182\r\n",
                           "\r\n SeventhPlace = 9\r\n EighthPlace = 0\r\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(SettingsControls, PastedLineBreaksNeverReachASingleLineBox) {
  // The text has breaks in both orders, \r\n and \n\r, and a single one at its end.
  QGuiApplication::clipboard()->setText("Summer\r\nCup\n\r2024\n");
  for (QLineEdit* box : {form->textBox1, form->textBox2, form->textBox3, form->prac1day->lineEdit()}) {
    SCOPED_TRACE(box->objectName().toStdString());
    box->setText("My ");
    // Moves the cursor to the end without selecting, so that the paste follows "My " and does not
    // replace it.
    box->end(false);
    box->paste();
    EXPECT_EQ(box->text(), "My SummerCup2024");
    // Text set by the program takes another way into the box than a paste, so it is checked
    // separately.
    box->setText("a\nb");
    EXPECT_EQ(box->text(), "ab");
  }
}

}  // namespace
}  // namespace quorvane::testing
