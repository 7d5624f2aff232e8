// The window's controls as the layout draws them: kind, name, text, container, place and
// size at the 1:1 scale, then scaling and anchoring.
#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <map>

#include "qt/layout_scale.h"
#include "qt/main_window.h"
#include "qt/window_fixture.h"

namespace quorvane::testing {
using namespace quorvane::qt;  // the window under test
namespace {

// Tries each class that shows a text of its own; qobject_cast gives null for the others. Panels,
// lists, the tree and the log pane fall through to a null QString, which compares equal to the
// empty text in their table rows.
QString textOf(const QWidget* w) {
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  return {};
}

// One expected control. The place is relative to the container, as Qt's geometry() is relative to
// the parent widget, so a child's numbers stay the same when its container moves.
struct Control {
  const char* name;
  const char* kind;  // Qt class
  const char* text;
  const char* container;
  QRect place;  // an empty size: a label, sized to its text
};

// Texts must match to the character, including the space at the end of "Practice 1 day ". Some
// controls reach below the form area's 497 pixels on purpose of the layout: settingsPanel ends at
// 14 + 629 = 643 and debugInfoGroup at 502 + 133 = 635. The credit label is checked in a test of
// its own.
const Control kControls[] = {
    {"seasonNameLabel", "QLabel", "Season name", "formArea", {37, 17, 0, 0}},
    {"seasonNameBox", "QLineEdit", "", "formArea", {110, 14, 189, 20}},
    {"seasonCodeLabel", "QLabel", "Season code", "formArea", {37, 43, 0, 0}},
    {"seasonCodeBox", "QLineEdit", "", "formArea", {110, 40, 189, 20}},
    {"iconPathLabel", "QLabel", "Image file", "formArea", {37, 70, 0, 0}},
    {"iconPathBox", "QLineEdit", "", "formArea", {110, 66, 262, 20}},
    {"chooseIconButton", "QPushButton", "Choose file..", "formArea", {378, 66, 87, 22}},
    {"generateButton", "QPushButton", "Generate GDB", "formArea", {378, 17, 87, 46}},
    {"selectionPanel", "QFrame", "", "formArea", {12, 92, 474, 403}},
    {"settingsPanel", "QFrame", "", "formArea", {492, 14, 496, 629}},
    {"debugInfoGroup", "QGroupBox", "Debug info", "formArea", {492, 502, 483, 133}},
    {"debugLogPane", "quorvane::qt::LogView", "", "debugInfoGroup", {6, 16, 471, 98}},
    {"carListGroup", "QGroupBox", "Car list", "selectionPanel", {3, 4, 463, 195}},
    {"carTree", "QTreeView", "", "carListGroup", {14, 20, 432, 169}},
    {"trackListGroup", "QGroupBox", "Track list", "selectionPanel", {3, 211, 463, 184}},
    {"notAddedTracksGroup", "QGroupBox", "Tracks not added", "trackListGroup", {14, 19, 139, 159}},
    {"notAddedTracksList", "QListWidget", "", "notAddedTracksGroup", {5, 15, 128, 134}},
    {"removeTrackButton", "QPushButton", "<-", "trackListGroup", {159, 86, 35, 31}},
    {"addTrackButton", "QPushButton", "->", "trackListGroup", {215, 86, 35, 31}},
    {"addedTracksGroup", "QGroupBox", "Added tracks", "trackListGroup", {256, 19, 139, 159}},
    {"addedTracksList", "QListWidget", "", "addedTracksGroup", {7, 15, 128, 134}},
    {"moveTrackUpButton", "QPushButton", "Up", "trackListGroup", {401, 66, 49, 31}},
    {"moveTrackDownButton", "QPushButton", "Down", "trackListGroup", {401, 104, 49, 31}},
    {"practice1Group", "QGroupBox", "Practice 1", "settingsPanel", {2, 3, 233, 86}},
    {"practice2Group", "QGroupBox", "Practice 2", "settingsPanel", {244, 3, 239, 86}},
    {"qualify1Group", "QGroupBox", "Qualify 1", "settingsPanel", {2, 95, 234, 106}},
    {"qualify2Group", "QGroupBox", "Qualify 2", "settingsPanel", {244, 95, 239, 106}},
    {"warmupGroup", "QGroupBox", "Warmup", "settingsPanel", {2, 207, 234, 86}},
    {"raceGroup", "QGroupBox", "Race", "settingsPanel", {244, 207, 239, 124}},
    {"scoringGroup", "QGroupBox", "Season scoring info", "settingsPanel", {2, 299, 234, 183}},
    {"pitSpeedGroup", "QGroupBox", "Pit speed", "settingsPanel", {244, 334, 239, 65}},
    {"titleLabel", "QLabel", "Quorvane public beta 1", "settingsPanel", {250, 421, 0, 0}},
    {"practice1DayLabel", "QLabel", "Practice 1 day ", "practice1Group", {12, 16, 0, 0}},
    {"practice1StartLabel", "QLabel", "Practice 1 start time", "practice1Group", {12, 38, 0, 0}},
    {"practice1DurationLabel", "QLabel", "Practice 1 duration", "practice1Group", {12, 59, 0, 0}},
    {"practice2DayLabel", "QLabel", "Practice 2 day ", "practice2Group", {12, 16, 0, 0}},
    {"practice2StartLabel", "QLabel", "Practice 2 start time", "practice2Group", {12, 38, 0, 0}},
    {"practice2DurationLabel", "QLabel", "Practice 2 duration", "practice2Group", {12, 59, 0, 0}},
    {"qualify1DayLabel", "QLabel", "Qualify 1 day ", "qualify1Group", {12, 16, 0, 0}},
    {"qualify1StartLabel", "QLabel", "Qualify 1 start time", "qualify1Group", {12, 38, 0, 0}},
    {"qualify1DurationLabel", "QLabel", "Qualify 1 duration", "qualify1Group", {12, 59, 0, 0}},
    {"qualify1LapsLabel", "QLabel", "Qualify 1 laps", "qualify1Group", {12, 81, 0, 0}},
    {"qualify2DayLabel", "QLabel", "Qualify 2 day ", "qualify2Group", {12, 16, 0, 0}},
    {"qualify2StartLabel", "QLabel", "Qualify 2 start time", "qualify2Group", {12, 38, 0, 0}},
    {"qualify2DurationLabel", "QLabel", "Qualify 2 duration", "qualify2Group", {12, 59, 0, 0}},
    {"qualify2LapsLabel", "QLabel", "Qualify 2 laps", "qualify2Group", {12, 81, 0, 0}},
    {"warmupDayLabel", "QLabel", "Warmup day ", "warmupGroup", {12, 16, 0, 0}},
    {"warmupStartLabel", "QLabel", "Warmup start time", "warmupGroup", {12, 38, 0, 0}},
    {"warmupDurationLabel", "QLabel", "Warmup duration", "warmupGroup", {12, 59, 0, 0}},
    {"raceDayLabel", "QLabel", "Race day ", "raceGroup", {12, 16, 0, 0}},
    {"raceStartLabel", "QLabel", "Race start time", "raceGroup", {12, 38, 0, 0}},
    {"raceDurationLabel", "QLabel", "Race duration", "raceGroup", {12, 59, 0, 0}},
    {"raceTimescaledLabel", "QLabel", "Race timescaled", "raceGroup", {12, 80, 0, 0}},
    {"raceLapsLabel", "QLabel", "Race laps", "raceGroup", {12, 101, 0, 0}},
    {"firstPlaceLabel", "QLabel", "First place", "scoringGroup", {11, 14, 0, 0}},
    {"secondPlaceLabel", "QLabel", "Second place", "scoringGroup", {11, 35, 0, 0}},
    {"thirdPlaceLabel", "QLabel", "Third place", "scoringGroup", {11, 56, 0, 0}},
    {"fourthPlaceLabel", "QLabel", "Fourth place", "scoringGroup", {11, 77, 0, 0}},
    {"fifthPlaceLabel", "QLabel", "Fifth place", "scoringGroup", {11, 98, 0, 0}},
    {"sixthPlaceLabel", "QLabel", "Sixth place", "scoringGroup", {11, 119, 0, 0}},
    {"seventhPlaceLabel", "QLabel", "Seventh place", "scoringGroup", {11, 140, 0, 0}},
    {"eighthPlaceLabel", "QLabel", "Eighth place", "scoringGroup", {11, 161, 0, 0}},
    {"racePitSpeedLabel", "QLabel", "Maximum pit speed race", "pitSpeedGroup", {12, 16, 0, 0}},
    {"practicePitSpeedLabel", "QLabel", "Maximum pit speed practice", "pitSpeedGroup", {12, 36, 0, 0}},
};

using WindowLayout = WindowTest;

// Looks up each row by object name at any depth, then checks the direct parent, so a control with
// the right place in the wrong container still fails.
TEST_F(WindowLayout, EveryControlHasItsKindTextContainerAndPlace) {
  for (const Control& c : kControls) {
    SCOPED_TRACE(c.name);
    auto* w = window->findChild<QWidget*>(c.name);
    // An ASSERT, because the lines below use the pointer. It ends the whole test at the first
    // missing control, while a failed EXPECT lets the remaining rows be checked.
    ASSERT_NE(w, nullptr);
    // className() gives the object's own class with its namespace, not a base class, which is why
    // the log pane's row says quorvane::qt::LogView.
    EXPECT_STREQ(w->metaObject()->className(), c.kind);
    EXPECT_EQ(textOf(w), QString::fromUtf8(c.text));
    EXPECT_EQ(w->parentWidget()->objectName(), c.container);
    // QRect::isEmpty() is true for a width or height of 0, so {37, 17, 0, 0} gives only a
    // position. A label's size depends on the font, so it is compared with its own size hint
    // instead of fixed numbers.
    if (c.place.isEmpty()) {
      EXPECT_EQ(w->pos(), c.place.topLeft());
      EXPECT_EQ(w->size(), w->sizeHint());  // sized to its text
    } else {
      EXPECT_EQ(w->geometry(), c.place);
    }
  }
}

// Checks what the table leaves out: the window itself, the two bold labels and the stacking of the
// debug group.
TEST_F(WindowLayout, TitleSizesFontsAndCredit) {
  EXPECT_EQ(window->windowTitle(), "Quorvane");
  // The form area keeps the layout's size below the season menu's bar.
  EXPECT_EQ(window->findChild<QWidget*>("formArea")->size(), QSize(1000, 497));
  EXPECT_EQ(window->size(), QSize(1000, 497 + barsHeight(*window)));
  // The minimum equals the starting size, so the user can enlarge the window but never make it
  // smaller than the layout.
  EXPECT_EQ(window->minimumSize(), QSize(1000, 497 + barsHeight(*window)));
  auto* creditLabel = qobject_cast<QLabel*>(window->widget(form::ControlId::creditLabel));
  ASSERT_NE(creditLabel, nullptr);
  EXPECT_FALSE(creditLabel->text().isEmpty());
  EXPECT_EQ(creditLabel->pos(), QPoint(313, 441));
  EXPECT_EQ(creditLabel->parentWidget(), window->widget(form::ControlId::settingsPanel));
  const QFont title = window->widget(form::ControlId::titleLabel)->font();
  const QFont credit = creditLabel->font();
  EXPECT_TRUE(title.bold());
  EXPECT_TRUE(credit.bold());
  EXPECT_DOUBLE_EQ(title.pointSizeF(), 12.0);
  EXPECT_DOUBLE_EQ(credit.pointSizeF(), 8.25);
  // families() holds the names asked for, not the font the system found, so this passes on a
  // machine without Arial. value(0) gives an empty string if the list is empty, where an index
  // would be out of range.
  EXPECT_EQ(title.families().value(0), "Arial");
  // The debug group lies in front of the settings panel's empty lower part.
  const QObjectList& inForm = window->findChild<QWidget*>("formArea")->children();
  // Qt keeps child widgets in stacking order, later ones on top. The two overlap from y = 502 to
  // 635, so with the order reversed the settings panel would lie over the debug log.
  EXPECT_GT(inForm.indexOf(window->widget(form::ControlId::debugInfoGroup)),
            inForm.indexOf(window->widget(form::ControlId::settingsPanel)));
}

// Builds its own window, since the fixture's is fixed at 1:1. The prefix must be in the
// environment before the window is constructed. The two factors differ, so a mix-up of x and y
// would show.
TEST(WindowScale, EveryEdgeFollowsTheScale) {
  TempDir prefix;
  ScopedEnv wine("WINEPREFIX", prefix.str());
  std::ostringstream console;
  MainWindow window(console, form::Scale{1.5, 2.0});
  // 1000 x 1.5 = 1500 and 497 x 2 = 994. The bars' height is added unscaled, as it comes from
  // their own size hints.
  EXPECT_EQ(window.size(), QSize(1500, 994 + barsHeight(window)));
  EXPECT_EQ(window.minimumSize(), QSize(1500, 994 + barsHeight(window)));
  // From {110, 66, 262, 20}: left 165, top 132, right edge 372 x 1.5 = 558, which leaves a width
  // of 393, and height 40.
  EXPECT_EQ(window.findChild<QLineEdit*>("iconPathBox")->geometry(), QRect(165, 132, 393, 40));
  EXPECT_EQ(window.widget(form::ControlId::seasonNameLabel)->pos(), QPoint(56, 34));  // 37 x 1.5 = 55.5 rounds up
  EXPECT_EQ(window.numberBox(form::ControlId::practice1HourBox)->geometry(), QRect(192, 68, 69, 40));
  // The hour box above ends at 192 + 69 = 261, so a gap of two pixels remains between the boxes.
  EXPECT_EQ(window.numberBox(form::ControlId::practice1MinuteBox)->geometry().left(), 263);
  // The right edge (492 + 483) x 1.5 = 1462.5 rounds up to 1463; less the left edge at 738 that is
  // a width of 725.
  EXPECT_EQ(window.widget(form::ControlId::debugInfoGroup)->geometry(), QRect(738, 1004, 725, 266));
}

// First compares the scales of two fonts, then checks that a window built without a scale takes it
// from the application's font.
TEST(WindowScale, FollowsTheDefaultFontsCharacterCell) {
  QFont small = QApplication::font();
  // Pixel sizes, unlike point sizes, do not depend on the screen's resolution, so the ratio of the
  // two fonts is 2 everywhere.
  small.setPixelSize(12);
  QFont large = small;
  large.setPixelSize(24);
  const form::Scale s = scaleForFont(small);
  const form::Scale l = scaleForFont(large);
  EXPECT_GT(s.x, 0.5);
  EXPECT_LT(s.x, 2.0);
  // Font measures do not grow in exact proportion to the size, so the ratio may miss 2 by up to
  // 0.15.
  EXPECT_NEAR(l.x / s.x, 2.0, 0.15);
  EXPECT_NEAR(l.y / s.y, 2.0, 0.15);

  TempDir prefix;
  ScopedEnv wine("WINEPREFIX", prefix.str());
  std::ostringstream console;
  const QFont saved = QApplication::font();
  // The font is set before the window is constructed, as the scale is taken then. It is put back
  // straight afterwards, because it belongs to the whole application and would carry over into
  // later tests.
  QApplication::setFont(large);
  MainWindow window(console);
  QApplication::setFont(saved);
  // The expected size uses the same scale and rounding helpers as the program, so this checks
  // which scale was chosen, not the arithmetic. The bars are measured after the old font is back.
  EXPECT_EQ(window.size(), toQSize(l.size({1000, 497})) + QSize(0, barsHeight(window)));
  EXPECT_EQ(window.findChild<QTreeView*>("carTree")->geometry(), toQRect(l.rect({14, 20, 432, 169})));
}

// Resizing needs the window on screen: hidden widgets get their resize events late.
class WindowResize : public WindowTest {
 protected:
  // The snapshot is taken after show(), so that changes made by showing the window do not count as
  // effects of a resize.
  void SetUp() override {
    window->show();
    before = geometries();
  }
  // Places are relative to the parent, so a control carried along by its container does not count
  // as moved. The map is keyed by name and would keep only one of two controls with the same name.
  std::map<QString, QRect> geometries() const {
    std::map<QString, QRect> all;
    for (QWidget* w : window->findChildren<QWidget*>()) {
      const QString name = w->objectName();
      if (!name.isEmpty() && !name.startsWith("qt_")) all[name] = w->geometry();  // not Qt's inner parts
    }
    return all;
  }
  // Every named control that moved or changed size, with its new place.
  std::map<QString, QRect> changed() const {
    std::map<QString, QRect> diff;
    for (const auto& [name, rect] : geometries()) {
      // at() throws if a named control has appeared since the snapshot, so a new one cannot slip
      // through unnoticed.
      if (before.at(name) != rect) diff[name] = rect;
    }
    return diff;
  }
  // The window made as large as the form area plus the menu and tool bars above it and
  // the status line below.
  void resizeFormArea(int width, int height) { window->resize(width, height + barsHeight(*window)); }
  // Set once by SetUp and not updated by resizeFormArea, so changed() compares with the starting
  // layout even after several resizes.
  std::map<QString, QRect> before;
};

// The extra 100 pixels go in full to the settings panel (496 to 596), the debug group (483 to 583)
// and its pane (471 to 571). The whole map is compared, so any other named control that moves
// fails the test too.
TEST_F(WindowResize, WiderStretchesTheSettingsPanelAndTheDebugLogOnly) {
  resizeFormArea(1100, 497);
  const std::map<QString, QRect> expected = {
      {"toolBar", {0, menuBarHeight(*window), 1100, toolBarHeight(*window)}},
      {"formArea", {0, menuBarHeight(*window) + toolBarHeight(*window), 1100, 497}},
      {"settingsPanel", {492, 14, 596, 629}},
      {"debugInfoGroup", {492, 502, 583, 133}},
      {"debugLogPane", {6, 16, 571, 98}},
      {"statusLine", {0, menuBarHeight(*window) + toolBarHeight(*window) + 497, 1100, statusLineHeight(*window)}},
      {"tickedCount", before.at("tickedCount").translated(100, 0)},  // at the line's right end
  };
  EXPECT_EQ(changed(), expected);
}

// The extra 200 pixels lengthen the selection panel (403 to 603), the car list (195 to 395) and
// its tree (169 to 369). The track list keeps its height and moves from 211 to 411; the lists and
// buttons inside it are not expected here, as their places in the group stay the same.
TEST_F(WindowResize, TallerLengthensTheCarListAndMovesTheTrackListDown) {
  resizeFormArea(1000, 697);
  const std::map<QString, QRect> expected = {
      {"formArea", {0, menuBarHeight(*window) + toolBarHeight(*window), 1000, 697}},
      {"selectionPanel", {12, 92, 474, 603}},
      {"carListGroup", {3, 4, 463, 395}},
      {"carTree", {14, 20, 432, 369}},
      {"installationNotice", {24, 310, 412, 48}},      // stays over the tree's empty lower part
      {"chooseGameFolderButton", {24, 361, 150, 23}},  // and its button below it
      {"trackListGroup", {3, 411, 463, 184}},
      {"statusLine", {0, menuBarHeight(*window) + toolBarHeight(*window) + 697, 1000, statusLineHeight(*window)}},
  };
  EXPECT_EQ(changed(), expected);
}

TEST_F(WindowResize, DebugInfoComesIntoViewAt635AndTheWindowDoesNotShrink) {
  QWidget& area = *window->findChild<QWidget*>("formArea");
  // 502 is not less than 497, so no row of the debug group shows. area is a reference, so later
  // calls see its current size.
  EXPECT_GE(window->widget(form::ControlId::debugInfoGroup)->y(), area.height());  // wholly below at the start
  resizeFormArea(1000, 635);
  // QRect::bottom() is top + height - 1, here 634, hence the + 1 to reach the edge at 635.
  EXPECT_EQ(window->widget(form::ControlId::debugInfoGroup)->geometry().bottom() + 1, area.height());
  // Asks for less than the minimum in both directions; Qt holds the window at its minimum size.
  resizeFormArea(600, 300);
  EXPECT_EQ(area.size(), QSize(1000, 497));
  resizeFormArea(1300, 800);
  // Growing and coming back must restore each place exactly; anchoring that gathered rounding
  // errors or lost a margin on the way would leave entries in changed().
  resizeFormArea(1000, 497);
  EXPECT_EQ(changed(), (std::map<QString, QRect>{}));  // back where it started
}

}  // namespace
}  // namespace quorvane::testing
