// "Generate GDB" and "Choose file.." driven through the window, on an installation made by
// the installation generator, with the message boxes and the file dialog answered by a seam.
#include <QFileDialog>
#include <QTest>
#include <filesystem>
#include <map>

#include "installgen/installgen.h"
#include "platform/filesystem.h"
#include "qt/main_window.h"
#include "qt/qt_seams.h"
#include "qt/window_fixture.h"
#include "support/temp_dir.h"

namespace quorvane::testing {
using namespace quorvane::qt;  // the window under test
namespace {

namespace fs = std::filesystem;

// Stores each message instead of showing it, so a test can check how many boxes came up and what
// they said.
class RecordingBoxes final : public form::MessageBoxes {
 public:
  explicit RecordingBoxes(std::vector<Message>& shown) : shown_(shown) {}
  void warning(const Message& message) override { shown_.push_back(message); }

 private:
  // The window owns this object, so the messages go into a vector of the fixture, where the test
  // can read them.
  std::vector<Message>& shown_;
};

// The three cars cover different forms of the class line and of line ends. This one has a single
// quoted list and mixes CRLF with a final bare LF.
constexpr std::string_view kCar5 = "// Alpha 1\r\nClasses=\"GT, Alpha\"\r\nMass=1200\n";
// Two class lines, of which only the one without blanks around the equals sign gets rewritten.
// That list is unquoted and holds the season code in lower case, an empty entry and a trailing
// comma.
constexpr std::string_view kCar8 = "CLASSES = \"GT\"\r\nclasses=gt,atr,,Beta,\r\n";
// Starts with a UTF-8 byte order mark, ends its lines with a bare CR and has an empty class list.
constexpr std::string_view kCar11 = "\xEF\xBB\xBFName=N\rclasses=\"\"\r";
// The explicit length keeps the bytes after the NUL: 3 letters, the NUL, one control byte and 11
// characters of text make 16. Without it the view would stop after "TGA".
constexpr std::string_view kIcon = std::string_view("TGA\0\x01 icon bytes", 16);

// Builds a generated installation, overwrites three of its cars with known bytes and opens a
// window on it. Warnings land in shown, and the file dialog returns answer, so a test sets answer
// before it clicks anything that opens the dialog. The helpers then fill the window as a user
// would, and the tests compare the files, the log and the boxes.
class GenerateFromWindow : public ::testing::Test {
 protected:
  GenerateFromWindow() {
    installgen::Options options;
    // Two models of two teams of two cars make 8 cars a class, which fits the car numbers in the
    // paths below. Other counts can move those files.
    options.models = 2;
    options.teams = 2;
    options.cars = 2;
    options.locations = 4;
    options.layouts = 2;
    summary = installgen::generate(tmp.path() / "prefix", options);
    // The prefix path is known only after the generator has run, hence the optional. The variable
    // has to be set before the window is made, since the window finds the installation through it.
    wine.emplace("WINEPREFIX", summary.prefix.string());
    gameData = summary.gameData;
    // Written before the window exists, so it never sees the generated contents of these cars.
    writeBytes(car5(), kCar5);
    writeBytes(car8(), kCar8);
    writeBytes(car11(), kCar11);
    icon = tmp.path() / "icon.tga";
    writeBytes(icon, kIcon);
    window = std::make_unique<MainWindow>(console, form::Scale{});
    window->setMessageBoxes(std::make_unique<RecordingBoxes>(shown));
    // The window's own dialog, set up as for the user; the test answers in the user's place.
    window->setFileDialog(std::make_unique<QtFileDialog>(*window, [this](QFileDialog& dialog) {
      // The dialog's settings are copied out here for the tests to check. The returned text is the
      // chosen path, and an empty one stands for Cancel.
      title = dialog.windowTitle();
      filter = dialog.nameFilters().join(";;");
      dir = dialog.directory().absolutePath();
      return answer;
    }));
  }

  fs::path car5() const { return gameData / "Teams/GT/Model 002/Team 01/car_0005.car"; }
  fs::path car8() const { return gameData / "Teams/GT/Model 002/Team 02/car_0008.car"; }
  fs::path car11() const { return gameData / "Teams/NGT/Model 001/Team 02/car_0011.car"; }

  void tick(std::initializer_list<const char*> labels) { setTick(*window, carNode(*window, labels), true); }
  void tickThreeCars() {
    // Ticked in the reverse of the tree's order, so the log can show that cars are collected by
    // their place in the tree and not by when they were ticked.
    tick({"NGT", "Model 001", "Team 02", "car_0011.car"});
    tick({"GT", "Model 002", "Team 02", "car_0008.car"});
    tick({"GT", "Model 002", "Team 01", "car_0005.car"});
  }
  void addTrack(const char* name) {
    // An exact match is needed, because one track's name can be the beginning of another's, as
    // with a location and its layouts.
    const auto found =
        window->findChild<QListWidget*>("notAddedTracksList")->findItems(QString::fromUtf8(name), Qt::MatchExactly);
    // A failed assertion leaves only this helper, and the calling test carries on.
    ASSERT_FALSE(found.isEmpty()) << name;
    window->findChild<QListWidget*>("notAddedTracksList")->setCurrentItem(found.first());
    QTest::mouseClick(window->findChild<QPushButton*>("addTrackButton"), Qt::LeftButton);
  }
  // The default code has a blank on each side, so tests that use it also cover the trimming.
  void fillBoxes(const QString& code = " ATR ") {
    QTest::keyClicks(window->findChild<QLineEdit*>("seasonNameBox"), "Autumn Trophy");
    QTest::keyClicks(window->findChild<QLineEdit*>("seasonCodeBox"), code);
    // Set before the click, because the dialog reads it while the click is being handled.
    answer = QString::fromStdString(icon.string());
    QTest::mouseClick(window->findChild<QPushButton*>("chooseIconButton"), Qt::LeftButton);
  }
  std::map<std::string, std::string> gameDataFiles() const {
    // Maps each path to its bytes, so comparing two of these maps reveals any file added, removed
    // or changed below GameData.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(gameData))
      if (e.is_regular_file()) files[e.path().string()] = readBytes(e.path());
    return files;
  }
  void generate() { QTest::mouseClick(window->findChild<QPushButton*>("generateButton"), Qt::LeftButton); }
  // A season of three cars and two tracks, generated as the user would.
  void generateASeason() {
    fillBoxes();
    tickThreeCars();
    addTrack("National");
    addTrack("Location 01");
    generate();
  }

  TempDir tmp;
  installgen::Summary summary;
  std::optional<ScopedEnv> wine;
  fs::path gameData, icon;
  std::ostringstream console;
  std::unique_ptr<MainWindow> window;
  std::vector<Message> shown;
  QString answer, title, filter, dir;
};

TEST_F(GenerateFromWindow, AWholeSeasonFromTheWindow) {
  fillBoxes();
  EXPECT_EQ(window->findChild<QLineEdit*>("iconPathBox")->text().toStdString(), icon.string());
  tickThreeCars();
  addTrack("Location 03 Layout 2");
  addTrack("National");
  addTrack("Location 01");
  // Rows count from 0, so this is the track added last.
  window->findChild<QListWidget*>("addedTracksList")->setCurrentRow(2);
  QTest::mouseClick(window->findChild<QPushButton*>("moveTrackUpButton"),
                    Qt::LeftButton);  // Location 01 moves above National

  // Starting the window has already written to both outputs, so only what follows these positions
  // is compared.
  const std::string logBefore = window->form().debugLog().text();
  const std::size_t consoleBefore = console.str().size();
  generate();
  // The streamed text is evaluated only when the assertion fails, that is when shown has an entry
  // to read.
  ASSERT_EQ(shown.size(), 0u) << shown[0].text;

  // The season code goes to the front, the names already there keep their order and spelling, and
  // every line end becomes CRLF.
  EXPECT_EQ(readBytes(car5()), "// Alpha 1\r\nclasses=\"ATR, GT, Alpha\"\r\nMass=1200\r\n");
  // From gt,atr,,Beta, the entry atr is dropped because it equals the code apart from case, and
  // the empty entries go too. That leaves gt and Beta behind the new ATR. The line with blanks
  // around its equals sign stays as it was.
  EXPECT_EQ(readBytes(car8()), "CLASSES = \"GT\"\r\nclasses=\"ATR, gt, Beta\"\r\n");
  // The byte order mark is gone, the bare CRs have become CRLF, and the empty list holds just the
  // code.
  EXPECT_EQ(readBytes(car11()), "Name=N\r\nclasses=\"ATR\"\r\n");
  // The icon is copied byte for byte, NUL included, under a name built from the trimmed code.
  EXPECT_EQ(readBytes(gameData / "ATRIcon.tga"), kIcon);
  EXPECT_FALSE(fs::exists(gameData / " ATR .GDB"));  // the season file takes the trimmed code too
  // Compared whole, so a change to any default, blank or line end shows up here. The name and code
  // come from the boxes, and SceneOrder follows the added list after the move.
  EXPECT_EQ(readBytes(gameData / "ATR.GDB"),
            "// GDB Generated by Quorvane - free software for GTR season builders\r\n"
            "Game Name = Autumn Trophy\r\n"
            "Game Filter = AND: ATR\r\n"
            "\r\n"
            "Drafting\r\n{\r\n}\r\n"
            "\r\n"
            "DefaultScoring\r\n{\r\n"
            " RacePitKPH = 60\r\n NormalPitKPH = 60\r\n"
            " Practice1Day = Friday\r\n Practice1Start = 11:00\r\n Practice1Duration = 180\r\n"
            " Practice2Day = Friday\r\n Practice2Start = 15:00\r\n Practice2Duration = 180\r\n"
            " Qualify1Day = Saturday\r\n Qualify1Start = 11:00\r\n Qualify1Duration = 45\r\n Qualify1Laps = 999\r\n"
            " Qualify2Day = Saturday\r\n Qualify2Start = 13:00\r\n Qualify2Duration = 45\r\n Qualify2Laps = 999\r\n"
            " WarmupDay = Sunday\r\n WarmupStart = 9:00\r\n WarmupDuration = 45\r\n"
            " RaceDay = Sunday\r\n RaceStart = 11:00\r\n RaceLaps = 120\r\n RaceTime = 180\r\n RaceTimeScaled = 180\r\n"
            "}\r\n"
            "\r\n"
            "SeasonScoringInfo\r\n{\r\n"
            " FirstPlace = 10\r\n SecondPlace = 8\r\n ThirdPlace = 6\r\n FourthPlace = 5\r\n"
            " FifthPlace = 4\r\n SixthPlace = 3\r\n SeventhPlace = 2\r\n EighthPlace = 1\r\n"
            "}\r\n"
            "\r\n"
            "CategoryLists = 1\r\nCategory\r\n{\r\nATR = ATR\r\n}\r\n"
            "SceneOrder\r\n{\r\n Location 03 Layout 2\r\n Location 01\r\n National\r\n}\r\n"
            "\r\n"
            "PitOrder\r\n{\r\n}\r\n"
            "\r\n"
            "NumberSharingPit\r\n{\r\n}\r\n");

  // The log names cars by their Windows paths, although the files lie inside the prefix on disk.
  const std::string teams = "C:\\Games\\GTR\\GameData\\Teams\\";
  // Tracks come first in the order of the added list, then the cars in tree order, then a trace
  // for each car. A comma closes an entry in that trace: GT for the first car, and gt, atr, an
  // empty one and Beta for the second. Alpha has no comma after it and so no line of its own. "in
  // for loop" follows the entries that are kept, and is absent after atr and the empty one.
  EXPECT_EQ(window->form().debugLog().text().substr(logBefore.size()),
            "\nLocation 03 Layout 2\n"
            "\nLocation 01\n"
            "\nNational\n" +
                teams + "GT\\Model 002\\Team 01\\car_0005.car\n" + teams + "GT\\Model 002\\Team 02\\car_0008.car\n" +
                teams +
                "NGT\\Model 001\\Team 02\\car_0011.car\n"
                "\nadded to filter at start"
                "\ntempostring[i] == ',' ts = GT"
                "\nin for loop"
                "\nadded to filter at start"
                "\ntempostring[i] == ',' ts = gt"
                "\nin for loop"
                "\ntempostring[i] == ',' ts = atr"
                "\ntempostring[i] == ',' ts = "
                "\ntempostring[i] == ',' ts = Beta"
                "\nin for loop"
                "\nadded to filter at start"
                "\n" +
                icon.string() + "\nC:\\Games\\GTR\\GameData\\ATRIcon.tga");
  // The pane has to show the entire log, including what was there before this run.
  EXPECT_EQ(window->findChild<LogView*>("debugLogPane")->toPlainText().toStdString(),
            window->form().debugLog().text());
  // Each car is echoed line by line without its carriage returns. The class line to be replaced
  // appears after "line = ", followed by its new form.
  EXPECT_EQ(console.str().substr(consoleBefore),
            "// Alpha 1\n"
            "line = Classes=\"GT, Alpha\"\n"
            "classes=\"ATR, GT, Alpha\"\n"
            "Mass=1200\n"
            "CLASSES = \"GT\"\n"
            "line = classes=gt,atr,,Beta,\n"
            "classes=\"ATR, gt, Beta\"\n"
            "Name=N\n"
            "line = classes=\"\"\n"
            "classes=\"ATR\"\n"
            "The second Copy operation succeeded, which was expected.\n");

  // Said on the status line, without a box.
  EXPECT_EQ(window->statusBar()->currentMessage(),
            "Season ATR generated: 3 car files tagged, ATR.GDB written, icon installed.");

  // Again with the same entries: every car still carries the code once.
  generate();
  // A second run finds ATR already in the lists and must not add it twice, nor warn about it.
  EXPECT_EQ(shown.size(), 0u);
  EXPECT_EQ(readBytes(car8()), "CLASSES = \"GT\"\r\nclasses=\"ATR, gt, Beta\"\r\n");
}

TEST_F(GenerateFromWindow, AnOpenedSeasonShowsItsCars) {
  generateASeason();
  ASSERT_EQ(shown.size(), 0u) << shown[0].text;
  // Rows left open by the ticking would hide a failure, so any row open later was opened by the
  // season.
  window->findChild<QTreeView*>("carTree")->collapseAll();
  // Edited by hand: a day of its own, which the day box shows as it stands.
  std::string season = readBytes(gameData / "ATR.GDB");
  const std::size_t at = season.find(" Practice1Day = Friday\r\n");
  ASSERT_NE(at, std::string::npos);
  // 24 is the length of the line being replaced, with its leading blank and its CRLF, so the lines
  // around it stay intact.
  season.replace(at, 24, " Practice1Day = Fri\r\n");
  writeBytes(gameData / "ATR.GDB", season);

  // Opening a season goes through the same dialog as the icon, so the answer now has to be the
  // season file.
  answer = QString::fromStdString((gameData / "ATR.GDB").string());
  window->menuBar()->actions()[0]->menu()->actions()[0]->trigger();  // Season > Open season...
  ASSERT_EQ(shown.size(), 0u) << shown[0].text;
  // Looks the node up anew on every call, so no index from before the opening is used.
  const auto open = [&](std::initializer_list<const char*> labels) {
    return window->findChild<QTreeView*>("carTree")->isExpanded(carNode(*window, labels));
  };
  // Every folder on the way to a ticked car must be open. The first two cars share a model but sit
  // in different teams, so both teams are checked.
  EXPECT_TRUE(open({"GT"}) && open({"GT", "Model 002"}) && open({"GT", "Model 002", "Team 01"}) &&
              open({"GT", "Model 002", "Team 02"}));
  EXPECT_TRUE(open({"NGT"}) && open({"NGT", "Model 001"}) && open({"NGT", "Model 001", "Team 02"}));
  EXPECT_TRUE(window->findChild<QTreeView*>("carTree")->isExpanded(
      window->findChild<QTreeView*>("carTree")->model()->index(0, 0)))
      << "All cars";
  EXPECT_EQ(window->findChild<QComboBox*>("practice1DayBox")->currentText(), "Fri") << "a day of its own";
  EXPECT_FALSE(window->findChild<QTreeView*>("carTree")->isExpanded(carNode(*window, {"GT", "Model 001"})))
      << "no ticked car below it";
}

TEST_F(GenerateFromWindow, CtrlZInTheTreeAsksBeforeItUndoes) {
  generateASeason();
  ASSERT_EQ(shown.size(), 0u) << shown[0].text;
  // Taken after the run, so it holds the rewritten cars, the season file and the icon.
  const auto generated = gameDataFiles();

  // The key as the user presses it, in the tree: the question comes first, and the boxes
  // here answer No, as a window without them would.
  window->show();
  window->activateWindow();
  // The key reaches the tree only if the window is active and the tree can take the focus.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  window->findChild<QTreeView*>("carTree")->setFocus();
  QTest::keyClick(window->findChild<QTreeView*>("carTree"), Qt::Key_Z, Qt::ControlModifier);
  // These boxes override only the warning, so the question's message must have arrived through it,
  // and the answer is then No.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Undo Last Change");
  // Only the beginning is fixed, as the text goes on to name the files it would change back.
  EXPECT_TRUE(shown[0].text.starts_with("Undo the last change to this installation: Generate ATR.")) << shown[0].text;
  EXPECT_NE(shown[0].text.find(car5().filename().string()), std::string::npos) << "it names what it changes back";
  // After the No, all files must still be as the run left them.
  EXPECT_EQ(gameDataFiles(), generated);
}

TEST_F(GenerateFromWindow, TheIconDialogAndItsCancel) {
  // The path does not exist, which is fine here: the box takes what the dialog returns without
  // looking for the file.
  answer = "/somewhere/icon.tga";
  QTest::mouseClick(window->findChild<QPushButton*>("chooseIconButton"), Qt::LeftButton);
  EXPECT_EQ(window->findChild<QLineEdit*>("iconPathBox")->text(), "/somewhere/icon.tga");
  EXPECT_EQ(title, "Select season icon file");
  EXPECT_EQ(filter, "tga files (*.tga)");
  EXPECT_EQ(dir, QDir::homePath());
  answer.clear();  // cancelled
  QTest::mouseClick(window->findChild<QPushButton*>("chooseIconButton"), Qt::LeftButton);
  // Cancelling empties the box and does not keep the path chosen before.
  EXPECT_EQ(window->findChild<QLineEdit*>("iconPathBox")->text(), "");
  // The cast holds because the fixture installed a QtFileDialog itself.
  auto& dialogs = static_cast<QtFileDialog&>(window->fileDialog());
  QFileDialog* first = dialogs.dialog();
  ASSERT_NE(first, nullptr);
  QTest::mouseClick(window->findChild<QPushButton*>("chooseIconButton"), Qt::LeftButton);
  EXPECT_EQ(dialogs.dialog(), first);  // one dialog, reused
}

// One refusal: what the user has entered, and the box that must answer it.
struct CheckCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits only.
  const char* what;
  const char* code;
  const char* name;
  bool icon;
  // How many names to take from the front of the test's track list, which has three.
  int tracks;
  int cars;
  const char* caption;
  const char* text;  // nullptr: any text of ours
};

// GoogleTest finds this by argument type and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }

class GenerateChecks : public GenerateFromWindow, public ::testing::WithParamInterface<CheckCase> {};

// The checks run in a fixed order of code, name, icon, tracks and cars, and stop at the first that
// fails. An entirely empty window therefore gets one box, about the code.
TEST_P(GenerateChecks, RefuseWithOneBoxAndWriteNothing) {
  const CheckCase& c = GetParam();
  window->findChild<QLineEdit*>("seasonCodeBox")->setText(QString::fromUtf8(c.code));
  window->findChild<QLineEdit*>("seasonNameBox")->setText(QString::fromUtf8(c.name));
  if (c.icon) window->findChild<QLineEdit*>("iconPathBox")->setText(QString::fromStdString(icon.string()));
  const char* tracks[] = {"Location 01", "National", "Shared"};
  for (int i = 0; i < c.tracks; ++i) addTrack(tracks[i]);
  if (c.cars >= 1) tick({"GT", "Model 002", "Team 01", "car_0005.car"});
  if (c.cars >= 2) tick({"GT", "Model 002", "Team 02", "car_0008.car"});
  // Ticks the model folder itself. If folders counted, the case with two cars would reach three
  // and no longer be refused.
  tick({"GT", "Model 002"});  // only car ticks count
  const auto before = gameDataFiles();
  const std::size_t logBefore = window->form().debugLog().text().size();

  generate();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, c.caption);
  // With a null text only the caption is checked, so the wording of those messages can change
  // freely.
  if (c.text) {
    EXPECT_EQ(shown[0].text, c.text);
  }
  EXPECT_EQ(gameDataFiles(), before);
  // The two collections ran all the same, and nothing of the writing stages did.
  std::string collected;
  // Rebuilds the log the collections leave: each track with an empty line before it, then each
  // car's path on a line.
  for (int i = 0; i < c.tracks; ++i) collected += std::string("\n") + tracks[i] + "\n";
  const std::string teams = "C:\\Games\\GTR\\GameData\\Teams\\GT\\Model 002\\";
  if (c.cars >= 1) collected += teams + "Team 01\\car_0005.car\n";
  if (c.cars >= 2) collected += teams + "Team 02\\car_0008.car\n";
  // The comparison is exact, so a single line from a later stage would fail it.
  EXPECT_EQ(window->form().debugLog().text().substr(logBefore), collected);
}

// Several cases break more than one rule to show which is reported. "A/B" comes with only two
// cars, yet the box is about the code. A code of blanks is trimmed to nothing and gets the same
// message as an empty one, while a name of one blank passes, so that case ends at its single
// track. A comma would split the code in a car's class list, and "con" is a reserved device name
// on Windows.
INSTANTIATE_TEST_SUITE_P(
    Cases, GenerateChecks,
    ::testing::Values(CheckCase{"AllEmpty", "", "", false, 0, 0, "GDB Code Entry Error",
                                "You must enter a season code."},
                      CheckCase{"NameAndIconEmpty", "ATR", "", false, 2, 3, "Season Name Entry Error",
                                "You must enter a season name."},
                      CheckCase{"IconEmpty", "ATR", "Autumn", false, 2, 3, "Season Icon Selection Error",
                                "You must choose a season icon."},
                      CheckCase{"OneTrackNoCar", "ATR", "Autumn", true, 1, 0, "Track Selection Error",
                                "You must add at least two tracks."},
                      CheckCase{"TwoCars", "ATR", "Autumn", true, 2, 2, "Car Selection Error",
                                "You must select at least three cars."},
                      CheckCase{"BlanksOnlyCode", "   ", "Autumn", true, 2, 2, "GDB Code Entry Error",
                                "You must enter a season code."},
                      CheckCase{"NameBlanksStillPasses", "ATR", " ", true, 1, 0, "Track Selection Error", nullptr},
                      CheckCase{"CodeWithSeparator", "A/B", "Autumn", true, 2, 2, "GDB Code Entry Error", nullptr},
                      CheckCase{"CodeWithComma", "A,B", "Autumn", true, 2, 2, "GDB Code Entry Error", nullptr},
                      CheckCase{"DeviceName", "con", "Autumn", true, 2, 2, "GDB Code Entry Error", nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(GenerateFromWindow, AMissingGameDataIsReportedBeforeAnythingIsWritten) {
  fillBoxes("ATR");
  tickThreeCars();
  addTrack("Location 01");
  addTrack("National");
  // Moved only after the ticks and tracks are set, so the window's entries are complete and the
  // missing folder is the one thing left to stop the run.
  const fs::path moved = gameData.parent_path() / "GameData.away";
  fs::rename(gameData, moved);
  generate();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "GDB Generation Error");
  EXPECT_NE(shown[0].text.find("C:\\Games\\GTR\\GameData"), std::string::npos) << shown[0].text;
  // Moved back before the checks, because car5() points into the original place and the season
  // file could not be found in a missing folder anyway.
  fs::rename(moved, gameData);
  EXPECT_EQ(readBytes(car5()), kCar5);
  EXPECT_FALSE(fs::exists(gameData / "ATR.GDB"));
}

// The hook is a plain function and can capture nothing, so the name it should fail on is passed
// through this global.
std::string g_failPath;
// Returning true makes the step fail with the given reason, and false lets it go ahead.
bool failRenameOf(std::string_view step, std::string_view native, std::string* reason) {
  // The name is looked for anywhere in the path. An empty one would match every rename, so it must
  // be set before the hook is installed.
  if (step != "rename" || native.find(g_failPath) == std::string_view::npos) return false;
  *reason = "the disk refused it";
  return true;
}

TEST_F(GenerateFromWindow, AFailedCarFileWriteStopsTheRunWithABox) {
  fillBoxes("ATR");
  tickThreeCars();
  addTrack("Location 01");
  addTrack("National");
  // The second of the three cars is chosen so that one file is written before the failure and one
  // is still to come.
  g_failPath = platform::temporaryNameFor("car_0008.car");  // the rename moves the temporary
  platform::setFaultHook(failRenameOf);
  generate();
  // Removed before the first assertion, since a failed ASSERT would leave the test with the hook
  // still in place for the tests after it.
  platform::setFaultHook(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "GDB Generation Error");
  // The box names the car file by its Windows path and not the temporary file whose rename failed.
  EXPECT_NE(shown[0].text.find("C:\\Games\\GTR\\GameData\\Teams\\GT\\Model 002\\Team 02\\car_0008.car"),
            std::string::npos)
      << shown[0].text;
  EXPECT_NE(shown[0].text.find("the disk refused it"), std::string::npos);
  EXPECT_EQ(readBytes(car5()), "// Alpha 1\r\nclasses=\"ATR, GT, Alpha\"\r\nMass=1200\r\n");  // stays rewritten
  // The new text only reaches the car through the rename, so the failed one keeps its old bytes.
  // The last car was never started.
  EXPECT_EQ(readBytes(car8()), kCar8);
  EXPECT_EQ(readBytes(car11()), kCar11);
  // The season file and the icon are written after the cars, so a run that stops there leaves
  // neither.
  EXPECT_FALSE(fs::exists(gameData / "ATR.GDB"));
  EXPECT_FALSE(fs::exists(gameData / "ATRIcon.tga"));
}

TEST_F(GenerateFromWindow, WhatWouldStaySilentIsSummedUpInOneWarning) {
  fillBoxes("ATR");
  tickThreeCars();
  addTrack("Location 01");
  addTrack("National");
  fs::remove(car8());                                    // ticked, then gone
  // The blank before Classes is what keeps this line from being recognised.
  writeBytes(car11(), "Name=N\r\n Classes=\"GT\"\r\n");  // no class line the rewrite knows
  fs::permissions(icon, fs::perms(0444));                // a read-only icon is refused
  generate();
  // None of the three problems stops the run, and they share one box at the end instead of raising
  // one each.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "GDB Generation Warning");
  for (const char* part : {"Team 02\\car_0008.car", "Team 02\\car_0011.car", "icon"})
    EXPECT_NE(shown[0].text.find(part), std::string::npos) << part << " in " << shown[0].text;
  // The season is still written, and only the refused icon is left out.
  EXPECT_TRUE(fs::exists(gameData / "ATR.GDB"));
  EXPECT_FALSE(fs::exists(gameData / "ATRIcon.tga"));
  // A car without a recognised class line is left untouched, with no new class line added to it.
  EXPECT_EQ(readBytes(car11()), "Name=N\r\n Classes=\"GT\"\r\n");
}

}  // namespace
}  // namespace quorvane::testing
