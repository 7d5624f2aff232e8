// The window's controls as the layout draws them: kind, name, text, container, place and
// size at the 1:1 scale, then scaling and anchoring.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <map>

#include "app/form1.h"
#include "ui/form_fixture.h"

namespace quorvane::testing {
namespace {

// Compares the form's widgets with a table of how they are drawn, then checks how the layout
// scales and how it follows the window's size. The table test finds each widget by name and reads
// its text here, where kinds without a single text, such as frames, lists and trees, give an empty
// string. The scale tests build their own forms with a given scale or font. WindowResize records
// every named widget's place once the window is shown, and its tests compare the places after a
// resize with that record.
QString textOf(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  return {};
}

struct Control {
  const char* name;
  // Compared with the exact class name in Qt's meta-object, so a subclass that declares its own
  // meta-object would not match.
  const char* kind;  // Qt class
  const char* text;
  const char* container;
  QRect place;  // an empty size: a label, sized to its text
};

// Places are relative to the container: groupBox11 at (3, 4) inside panel1 at (12, 92) lies at
// (15, 96) in the form. A control moved to another container therefore needs new numbers even if
// it looks the same on screen.
const Control kControls[] = {
    {"label1", "QLabel", "Season name", "Form1", {37, 17, 0, 0}},
    {"textBox1", "QLineEdit", "", "Form1", {110, 14, 189, 20}},
    {"label2", "QLabel", "Season code", "Form1", {37, 43, 0, 0}},
    {"textBox2", "QLineEdit", "", "Form1", {110, 40, 189, 20}},
    {"label35", "QLabel", "Image file", "Form1", {37, 70, 0, 0}},
    {"textBox3", "QLineEdit", "", "Form1", {110, 66, 262, 20}},
    {"button6", "QPushButton", "Choose file..", "Form1", {378, 66, 87, 22}},
    {"button1", "QPushButton", "Generate GDB", "Form1", {378, 17, 87, 46}},
    {"panel1", "QFrame", "", "Form1", {12, 92, 474, 403}},
    {"panel2", "QFrame", "", "Form1", {492, 14, 496, 629}},
    {"groupBox13", "QGroupBox", "Debug info", "Form1", {492, 502, 483, 133}},
    {"richTextBox1", "QPlainTextEdit", "", "groupBox13", {6, 16, 471, 98}},
    {"groupBox11", "QGroupBox", "Car list", "panel1", {3, 4, 463, 195}},
    {"treeView1", "QTreeWidget", "", "groupBox11", {14, 20, 432, 169}},
    {"groupBox1", "QGroupBox", "Track list", "panel1", {3, 211, 463, 184}},
    {"groupBox2", "QGroupBox", "Tracks not added", "groupBox1", {14, 19, 139, 159}},
    {"nonaddedTracks", "QListWidget", "", "groupBox2", {5, 15, 128, 134}},
    {"button4", "QPushButton", "<-", "groupBox1", {159, 86, 35, 31}},
    {"button5", "QPushButton", "->", "groupBox1", {215, 86, 35, 31}},
    {"groupBox3", "QGroupBox", "Added tracks", "groupBox1", {256, 19, 139, 159}},
    {"addedTracks", "QListWidget", "", "groupBox3", {7, 15, 128, 134}},
    {"button2", "QPushButton", "Up", "groupBox1", {401, 66, 49, 31}},
    {"button3", "QPushButton", "Down", "groupBox1", {401, 104, 49, 31}},
    {"groupBox5", "QGroupBox", "Practice 1", "panel2", {2, 3, 233, 86}},
    {"groupBox6", "QGroupBox", "Practice 2", "panel2", {244, 3, 239, 86}},
    {"groupBox7", "QGroupBox", "Qualify 1", "panel2", {2, 95, 234, 106}},
    {"groupBox8", "QGroupBox", "Qualify 2", "panel2", {244, 95, 239, 106}},
    {"groupBox9", "QGroupBox", "Warmup", "panel2", {2, 207, 234, 86}},
    {"groupBox10", "QGroupBox", "Race", "panel2", {244, 207, 239, 124}},
    {"groupBox12", "QGroupBox", "Season scoring info", "panel2", {2, 299, 234, 183}},
    {"groupBox4", "QGroupBox", "Pit speed", "panel2", {244, 334, 239, 65}},
    {"label36", "QLabel", "Quorvane public beta 1", "panel2", {250, 421, 0, 0}},
    {"label5", "QLabel", "Practice 1 day ", "groupBox5", {12, 16, 0, 0}},
    {"label6", "QLabel", "Practice 1 start time", "groupBox5", {12, 38, 0, 0}},
    {"label7", "QLabel", "Practice 1 duration", "groupBox5", {12, 59, 0, 0}},
    {"label8", "QLabel", "Practice 2 day ", "groupBox6", {12, 16, 0, 0}},
    {"label9", "QLabel", "Practice 2 start time", "groupBox6", {12, 38, 0, 0}},
    {"label10", "QLabel", "Practice 2 duration", "groupBox6", {12, 59, 0, 0}},
    {"label11", "QLabel", "Qualify 1 day ", "groupBox7", {12, 16, 0, 0}},
    {"label13", "QLabel", "Qualify 1 start time", "groupBox7", {12, 38, 0, 0}},
    {"label15", "QLabel", "Qualify 1 duration", "groupBox7", {12, 59, 0, 0}},
    {"label33", "QLabel", "Qualify 1 laps", "groupBox7", {12, 81, 0, 0}},
    {"label12", "QLabel", "Qualify 2 day ", "groupBox8", {12, 16, 0, 0}},
    {"label14", "QLabel", "Qualify 2 start time", "groupBox8", {12, 38, 0, 0}},
    {"label16", "QLabel", "Qualify 2 duration", "groupBox8", {12, 59, 0, 0}},
    {"label34", "QLabel", "Qualify 2 laps", "groupBox8", {12, 81, 0, 0}},
    {"label17", "QLabel", "Warmup day ", "groupBox9", {12, 16, 0, 0}},
    {"label19", "QLabel", "Warmup start time", "groupBox9", {12, 38, 0, 0}},
    {"label21", "QLabel", "Warmup duration", "groupBox9", {12, 59, 0, 0}},
    {"label18", "QLabel", "Race day ", "groupBox10", {12, 16, 0, 0}},
    {"label20", "QLabel", "Race start time", "groupBox10", {12, 38, 0, 0}},
    {"label22", "QLabel", "Race duration", "groupBox10", {12, 59, 0, 0}},
    {"label23", "QLabel", "Race timescaled", "groupBox10", {12, 80, 0, 0}},
    {"label24", "QLabel", "Race laps", "groupBox10", {12, 101, 0, 0}},
    {"label25", "QLabel", "First place", "groupBox12", {11, 14, 0, 0}},
    {"label26", "QLabel", "Second place", "groupBox12", {11, 35, 0, 0}},
    {"label27", "QLabel", "Third place", "groupBox12", {11, 56, 0, 0}},
    {"label28", "QLabel", "Fourth place", "groupBox12", {11, 77, 0, 0}},
    {"label29", "QLabel", "Fifth place", "groupBox12", {11, 98, 0, 0}},
    {"label30", "QLabel", "Sixth place", "groupBox12", {11, 119, 0, 0}},
    {"label31", "QLabel", "Seventh place", "groupBox12", {11, 140, 0, 0}},
    {"label32", "QLabel", "Eighth place", "groupBox12", {11, 161, 0, 0}},
    {"label3", "QLabel", "Maximum pit speed race", "groupBox4", {12, 16, 0, 0}},
    {"label4", "QLabel", "Maximum pit speed practice", "groupBox4", {12, 36, 0, 0}},
};

using WindowLayout = FormTest;

TEST_F(WindowLayout, EveryControlHasItsKindTextContainerAndPlace) {
  for (const Control& c : kControls) {
    SCOPED_TRACE(c.name);
    // The search goes through all levels below the form, so it finds a control in the wrong
    // container too; the parent's name is checked separately for that.
    auto* w = form->findChild<QWidget*>(c.name);
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->metaObject()->className(), c.kind);
    EXPECT_EQ(textOf(w), QString::fromUtf8(c.text));
    EXPECT_EQ(w->parentWidget()->objectName(), c.container);
    if (c.place.isEmpty()) {
      EXPECT_EQ(w->pos(), c.place.topLeft());
      // The width of a text depends on the font in use, so labels have no fixed size in the table.
      EXPECT_EQ(w->size(), w->sizeHint());  // sized to its text
    } else {
      EXPECT_EQ(w->geometry(), c.place);
    }
  }
}

TEST_F(WindowLayout, TitleSizesFontsAndCredit) {
  EXPECT_EQ(form->windowTitle(), "Quorvane");
  EXPECT_EQ(form->size(), QSize(1000, 497));
  EXPECT_EQ(form->minimumSize(), QSize(1000, 497));
  // Only the presence of a text is required; its wording may change without touching this test.
  EXPECT_FALSE(form->label37->text().isEmpty());
  EXPECT_EQ(form->label37->pos(), QPoint(313, 441));
  EXPECT_EQ(form->label37->parentWidget(), form->panel2);
  const QFont title = form->label36->font();
  const QFont credit = form->label37->font();
  EXPECT_TRUE(title.bold());
  EXPECT_TRUE(credit.bold());
  EXPECT_DOUBLE_EQ(title.pointSizeF(), 12.0);
  EXPECT_DOUBLE_EQ(credit.pointSizeF(), 8.25);
  // value(0) gives an empty string when the font names no family, so the check fails without
  // reading past the list.
  EXPECT_EQ(title.families().value(0), "Arial");
  // The debug group lies in front of panel2's empty lower part.
  EXPECT_GT(form->children().indexOf(form->groupBox13), form->children().indexOf(form->panel2));
}

TEST(WindowScale, EveryEdgeFollowsTheScale) {
  // The prefix must be in place before the form is built, so that start-up looks into an empty
  // directory and not into the user's own Wine prefix.
  TempDir prefix;
  ScopedEnv wine("WINEPREFIX", prefix.str());
  std::ostringstream console;
  // The two factors differ, so a width scaled by the height's factor would show.
  Form1 form(console, LayoutScale{1.5, 2.0});
  EXPECT_EQ(form.size(), QSize(1500, 994));
  EXPECT_EQ(form.minimumSize(), QSize(1500, 994));
  // The edges are scaled and the width is what lies between them: left 110 becomes 165, right 110
  // + 262 = 372 becomes 558, and 558 - 165 = 393.
  EXPECT_EQ(form.textBox3->geometry(), QRect(165, 132, 393, 40));
  EXPECT_EQ(form.label1->pos(), QPoint(56, 34));  // 37 x 1.5 = 55.5 rounds up
  EXPECT_EQ(form.prac1hour->geometry(), QRect(192, 68, 69, 40));
  // The left edge is 175 x 1.5 = 262.5, which rounds up to 263.
  EXPECT_EQ(form.prac1minute->geometry().left(), 263);
  // The right edge is 492 + 483 = 975, scaled to 1462.5 and rounded to 1463; less the left edge,
  // 738, that gives 725.
  EXPECT_EQ(form.groupBox13->geometry(), QRect(738, 1004, 725, 266));
}

TEST(WindowScale, FollowsTheDefaultFontsCharacterCell) {
  QFont small = QApplication::font();
  // Sizes are set in pixels so that the screen's resolution does not enter into the ratio.
  small.setPixelSize(12);
  QFont large = small;
  large.setPixelSize(24);
  const LayoutScale s = LayoutScale::forFont(small);
  const LayoutScale l = LayoutScale::forFont(large);
  // The limits are wide because the default font differs from one system to the next.
  EXPECT_GT(s.x, 0.5);
  EXPECT_LT(s.x, 2.0);
  // A font twice as large need not have characters exactly twice as wide or high, hence the
  // tolerance.
  EXPECT_NEAR(l.x / s.x, 2.0, 0.15);
  EXPECT_NEAR(l.y / s.y, 2.0, 0.15);

  TempDir prefix;
  ScopedEnv wine("WINEPREFIX", prefix.str());
  std::ostringstream console;
  const QFont saved = QApplication::font();
  // A form built without a scale takes it from the application's font, so the large font must be
  // set first. The old one is put back at once, because it is shared by every test in the program.
  QApplication::setFont(large);
  Form1 form(console);
  QApplication::setFont(saved);
  EXPECT_EQ(form.size(), l.size(1000, 497));
  EXPECT_EQ(form.treeView1->geometry(), l.rect(14, 20, 432, 169));
}

// Resizing needs the window on screen: hidden widgets get their resize events late.
class WindowResize : public FormTest {
 protected:
  void SetUp() override {
    form->show();
    // The record is made after show(), so whatever showing the window changes does not count as an
    // effect of the resize.
    before = geometries();
  }
  // Names are the keys, so two widgets with the same name would leave only the later one in the
  // map.
  std::map<QString, QRect> geometries() const {
    std::map<QString, QRect> all;
    for (QWidget* w : form->findChildren<QWidget*>()) {
      const QString name = w->objectName();
      if (!name.isEmpty() && !name.startsWith("qt_")) all[name] = w->geometry();  // not Qt's inner parts
    }
    return all;
  }
  // Every named control that moved or changed size, with its new place.
  std::map<QString, QRect> changed() const {
    std::map<QString, QRect> diff;
    for (const auto& [name, rect] : geometries()) {
      // at() throws for a name that is not in the record, so a named control that first appears
      // after SetUp fails the test.
      if (before.at(name) != rect) diff[name] = rect;
    }
    return diff;
  }
  std::map<QString, QRect> before;
};

// The window grows by 100 and so does the width of these three: 496 to 596, 483 to 583 and 471 to
// 571. Their left edges stay. The maps are compared whole, so any other control that moved would
// fail the test.
TEST_F(WindowResize, WiderStretchesTheSettingsPanelAndTheDebugLogOnly) {
  form->resize(1100, 497);
  const std::map<QString, QRect> expected = {
      {"panel2", {492, 14, 596, 629}},
      {"groupBox13", {492, 502, 583, 133}},
      {"richTextBox1", {6, 16, 571, 98}},
  };
  EXPECT_EQ(changed(), expected);
}

// The 200 extra pixels go to the car list and the two containers around it, for example 169 to 369
// for the tree. The track list keeps its height and moves from 211 to 411, while the debug group
// stays where it is.
TEST_F(WindowResize, TallerLengthensTheCarListAndMovesTheTrackListDown) {
  form->resize(1000, 697);
  const std::map<QString, QRect> expected = {
      {"panel1", {12, 92, 474, 603}},
      {"groupBox11", {3, 4, 463, 395}},
      {"treeView1", {14, 20, 432, 369}},
      {"groupBox1", {3, 411, 463, 184}},
  };
  EXPECT_EQ(changed(), expected);
}

TEST_F(WindowResize, DebugInfoComesIntoViewAt635AndTheWindowDoesNotShrink) {
  EXPECT_GE(form->groupBox13->y(), form->height());  // wholly below at the start
  form->resize(1000, 635);
  // QRect's bottom() is the last row inside the rectangle, 502 + 133 - 1 = 634, so one is added to
  // get the height of 635 that just shows the whole group.
  EXPECT_EQ(form->groupBox13->geometry().bottom() + 1, form->height());
  // Both sides are below the minimum, so the window must stop at 1000 x 497.
  form->resize(600, 300);
  EXPECT_EQ(form->size(), QSize(1000, 497));
  // Growing and coming back shows that repeated resizes leave no remainder in any control's place.
  form->resize(1300, 800);
  form->resize(1000, 497);
  EXPECT_EQ(changed(), (std::map<QString, QRect>{}));  // back where it started
}

}  // namespace
}  // namespace quorvane::testing
