// The start-up sequence and the button handlers, driven through a window of our own.
#include "form/main_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "form/fake_window.h"
#include "form/installation_notice.h"
#include "form/start_up_steps.h"
#include "platform/filesystem.h"
#include "platform/registry.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"

namespace quorvane::testing {
namespace {

using form::ControlId;
using form::MainForm;
using form::TrackList;

// Tests of MainForm from start-up to Generate, run against a FakeWindow that keeps what it is
// given and a string stream that takes the log. The fixtures prepare the place where the
// installation is looked up before they build their Form; a test then fills boxes and lists and
// reads back the window, the log or the files on disk. Several tests use the window's during hook
// to change the registry while an action runs, which shows whether the action keeps to its first
// lookup. Write faults come from platform::setFaultHook, which stays set until it is cleared.
struct Form {
  explicit Form(std::ostream& console) : logic(window, {&window, &window, &window}, console) {}
  FakeWindow window;
  MainForm logic;
};

// The member order matters: the folder exists before WINEPREFIX names it, the variable is set
// before the form is built, and the log stream is constructed before f and destroyed after it, as
// f keeps writing to it.
class NoInstallation : public ::testing::Test {
 protected:
  TempDir emptyPrefix;
  ScopedEnv wine{"WINEPREFIX", emptyPrefix.str()};  // a prefix without system.reg
  std::ostringstream console;
  Form f{console};
};

// Off Windows an empty prefix is sure to hold no installation; on Windows the key is one
// per machine, and the registry tests set it while these run.
#ifndef _WIN32
TEST_F(NoInstallation, StartUpPutsTheDefaultsInAndSaysWhereItLooked) {
  f.logic.startUp();
  // One line and nothing after it: the scans would have added their own lines and ended with
  // "refreshed" and "show".
  EXPECT_EQ(f.window.pane, "installed in \n");
  EXPECT_EQ(console.str(), "");
  EXPECT_EQ(f.window.treesShown, 0);
  EXPECT_TRUE(f.window.tracks.empty());  // no refill: the scans did not run

  SeasonSettings defaults;
  // Read back from the window's boxes, so these checks cover both the writing of the defaults and
  // the reading of the settings.
  const SeasonSettings shown = f.logic.seasonSettings();
  EXPECT_EQ(shown.practice1.day, "Friday");
  EXPECT_EQ(shown.race.day, "Sunday");
  EXPECT_EQ(shown.qualify1.laps, 999);
  EXPECT_EQ(shown.pitSpeed.practice, 60);
  EXPECT_EQ(shown.points.eighth, 1);
  // The exact count catches a number box that was added or lost without its default; the loop
  // below then compares each one with the control table.
  EXPECT_EQ(f.window.numbers.size(), 32u);
  for (const form::Control& c : form::controls()) {
    // A control has a number function, a day function or neither; those with neither have no
    // default to compare here.
    if (c.number) {
      EXPECT_EQ(f.window.numbers.at(c.id), c.number(defaults)) << c.name;
    } else if (c.day) {
      EXPECT_EQ(f.window.texts.at(c.id), c.day(defaults)) << c.name;
    }
  }

  const std::string notice = f.window.texts.at(ControlId::installationNotice);
  EXPECT_TRUE(notice.starts_with("No GTR installation was found")) << notice;
  // The notice has to name the very file that was looked for, so the user can see which prefix was
  // meant.
  EXPECT_NE(notice.find(emptyPrefix.str() + "/system.reg"), std::string::npos) << notice;
  EXPECT_TRUE(f.window.warnings.empty());  // told in the window, not in a box
}

TEST_F(NoInstallation, GenerateSpeaksOnceAndStillCollectsBothLists) {
  f.logic.startUp();
  // Code, name, icon and tracks are all missing, yet one box appears: the check stops at the first
  // thing that lacks.
  f.logic.onGenerate();
  ASSERT_EQ(f.window.warnings.size(), 1u);
  EXPECT_EQ(f.window.warnings[0], (Message{"You must enter a season code.", "GDB Code Entry Error"}));
  // The pane showed what led to the box while it was open.
  EXPECT_EQ(f.window.paneAtWarning, "installed in \n");

  // With the three boxes filled the run gets as far as the tracks, of which there are none without
  // an installation.
  f.window.texts[ControlId::seasonCodeBox] = "ATR";
  f.window.texts[ControlId::seasonNameBox] = "Cup";
  f.window.texts[ControlId::iconPathBox] = "x.tga";
  f.logic.onGenerate();
  ASSERT_EQ(f.window.warnings.size(), 2u);
  EXPECT_EQ(f.window.warnings[1], (Message{"You must add at least two tracks.", "Track Selection Error"}));
}
#endif

TEST_F(NoInstallation, TheIconDialogIsSetUpAfreshAndItsAnswerReplacesThePath) {
  // Serves as the user's answer to the dialog; an empty optional stands for a cancel.
  f.window.chosenFile = "/home/u/icons/cup.tga";
  f.logic.onChooseIcon();
  EXPECT_EQ(f.window.texts.at(ControlId::iconPathBox), "/home/u/icons/cup.tga");

  f.window.chosenFile.reset();  // cancelled: the earlier path is cleared
  f.logic.onChooseIcon();
  EXPECT_EQ(f.window.texts.at(ControlId::iconPathBox), "");

  ASSERT_EQ(f.window.requests.size(), 2u);
  // The second request, made after a path had already been chosen and cleared again.
  const form::FileDialogRequest& r = f.window.requests[1];
  EXPECT_EQ(r.filterLabel, "tga files (*.tga)");
  EXPECT_EQ(r.filterPattern, "*.tga");
  EXPECT_EQ(r.fileName, "");
  EXPECT_EQ(r.title, "Select season icon file");
  EXPECT_TRUE(r.restoreDirectory);
#ifdef _WIN32
  EXPECT_EQ(r.initialDirectory, "c:\\");
#else
  EXPECT_FALSE(r.initialDirectory.empty());
#endif
  // Both requests must be alike, so the file picked the first time does not leak into the next
  // dialog as its name or folder.
  EXPECT_EQ(f.window.requests[0], r);
}

TEST_F(NoInstallation, SettingsAreReadFromTheirOwnBoxes) {
  // Puts in the defaults without a whole start-up, so no installation is looked up and the test
  // also runs on Windows.
  form::StartUpSteps(f.logic).applyDefaults();
  // The values differ from one another and from the defaults, so a setting read from a neighbour's
  // box would show.
  f.window.numbers[ControlId::practicePitSpeedBox] = 77;
  f.window.numbers[ControlId::racePitSpeedBox] = 150;
  f.window.numbers[ControlId::qualify2LapsBox] = 5;
  f.window.texts[ControlId::raceDayBox] = "Race weekend";
  const SeasonSettings s = f.logic.seasonSettings();
  EXPECT_EQ(s.pitSpeed.practice, 77);
  EXPECT_EQ(s.pitSpeed.race, 150);
  EXPECT_EQ(s.qualify2.laps, 5);
  // The neighbouring box keeps its default of 999 although the second qualifying was set to 5.
  EXPECT_EQ(s.qualify1.laps, 999);
  // The day is taken as free text and need not be a weekday.
  EXPECT_EQ(s.race.day, "Race weekend");
}

// The first argument holds the folder found, the record it came from and the places searched; the
// second tells whether that folder can be opened.
TEST(InstallationNotice, SaysNothingWhenFoundAndListsEveryPlaceOtherwise) {
  EXPECT_EQ(form::installationNotice({"C:\\GTR", "/p/system.reg", {"/p/system.reg"}}), "");
  EXPECT_EQ(form::installationNotice({std::nullopt, "", {"/a/system.reg", "/b/pfx/system.reg"}}),
            "No GTR installation was found, so there are no cars or tracks to choose from. Quorvane looked in:"
            "\n/a/system.reg\n/b/pfx/system.reg");
  // With no place searched, the sentence about where Quorvane looked is left out instead of ending
  // in an empty list.
  EXPECT_EQ(form::installationNotice({std::nullopt, "", {}}),
            "No GTR installation was found, so there are no cars or tracks to choose from.");
  EXPECT_EQ(form::installationNotice({"D:\\GTR", "/p/system.reg", {"/p/system.reg"}}, true), "");
  // Found but not openable is told apart from not found: the text names the record and the folder,
  // so the user knows which entry to correct.
  EXPECT_EQ(form::installationNotice({"D:\\GTR", "/p/system.reg", {"/p/system.reg"}}, false),
            "The GTR installation recorded in /p/system.reg is \"D:\\GTR\", which is no folder Quorvane can open, "
            "so there are no cars or tracks to choose from.");
}

#ifndef _WIN32  // the installation is put in place through a Wine prefix

// Three cars and two locations, in a prefix whose registry the tests can change mid-action.
class Installed : public ::testing::Test {
 protected:
  // The form already exists when these files are written, which does no harm because it reads them
  // in startUp, not in its constructor.
  Installed() {
    writeBytes(gameData / "Teams/GT/M1/T1/a.car", "Name=A\r\nClasses=\"GT\"\r\n");
    writeBytes(gameData / "Teams/GT/M1/T1/b.car", "Name=B\r\nClasses=\"GT\"\r\n");
    // This one has no Name line and spells CLASSES in capitals, unlike the two others.
    writeBytes(gameData / "Teams/NGT/N1/T9/n.car", "CLASSES=\"NGT\"\r\n");
    std::filesystem::create_directories(gameData / "Teams/24H");
    // Spa has a layout folder below it and Monza has none; the track list shows GP for the first
    // and Monza for the second.
    std::filesystem::create_directories(gameData / "Locations/Spa/GP");
    std::filesystem::create_directories(gameData / "Locations/Monza");
    writeBytes(prefix.driveC() / "icon.tga", "TGA");
  }
  // What a lookup says now, and after the registry names another installation: the
  // same within an action, which answers every lookup with its first one.
  std::pair<std::optional<std::string>, std::optional<std::string>> lookUpMovingTheInstallation() {
    // Must be read before the registry changes: the pair is equal only if the second lookup still
    // gives the earlier answer. Outside an action the second value would be "C:\Elsewhere".
    std::optional<std::string> before = platform::readInstallDir();
    prefix.setInstallDir("C:\\Elsewhere");
    return {before, platform::readInstallDir()};
  }
  void tickAllCars() {
    // Only nodes at car level are ticked, so the test does not depend on a group passing its tick
    // down to its cars.
    for (form::NodeId n = 0; n < f.logic.carTree().size(); ++n)
      if (f.logic.carTree().level(n) == form::CarTree::Level::car) f.logic.onCarTicked(n, true);
  }
  // Start-up, every car ticked, two tracks added, and the three boxes filled in.
  void enterSeason() {
    // Has to come first: it fills the tree and the track list that the next steps tick and pick
    // from.
    f.logic.startUp();
    tickAllCars();
    addTracks(2);
    f.window.texts[ControlId::seasonCodeBox] = "ATR";
    f.window.texts[ControlId::seasonNameBox] = "Cup";
    f.window.texts[ControlId::iconPathBox] = "C:\\icon.tga";
  }
  void addTracks(int count) {
    for (int i = 0; i < count; ++i) {
      // Index 0 each time, because an added track leaves this list and the next one moves up. Two
      // rounds add Monza and then GP.
      f.logic.onTrackSelected(TrackList::notAdded, 0);
      f.logic.onAddTrack();
    }
  }

  // The Windows path "C:\Games\GTR" is the folder Games/GTR below driveC(), which is where
  // gameData points. The prefix comes first since gameData is built from it and f looks it up.
  WinePrefix prefix{"C:\\Games\\GTR"};
  std::filesystem::path gameData = prefix.driveC() / "Games/GTR/GameData";
  std::ostringstream console;
  Form f{console};
};

TEST_F(Installed, StartUpFillsTheTreeAndTheTracksFromOneLookup) {
  bool moved = false;
  f.window.during = [&] {
    // The directory is reported; before the track scan looks it up again, move it.
    if (!moved && f.window.texts.count(ControlId::installationNotice)) {
      moved = true;
      prefix.setInstallDir("C:\\Elsewhere");
    }
  };
  f.logic.startUp();
  // Without this the test could pass with the registry never changed, and so prove nothing.
  EXPECT_TRUE(moved);
  EXPECT_EQ(f.window.texts.at(ControlId::installationNotice), "");
  EXPECT_EQ(f.window.treesShown, 1);
  // The 4 are the root and the folders 24H, GT and NGT; with M1 and N1, T1 and T9, and three cars
  // that makes 11. The empty 24H counts as well.
  EXPECT_EQ(f.window.shownTreeSize, 4u + 2 + 2 + 3);  // two models, two teams, three cars
  // Had the track scan looked up the directory again, it would have searched C:\Elsewhere and
  // found no tracks.
  EXPECT_EQ(f.window.tracks.at(TrackList::notAdded), (std::vector<std::string>{"Monza", "GP"}));
  EXPECT_TRUE(f.window.pane.starts_with("installed in C:\\Games\\GTR\nkey = a.car\n")) << f.window.pane;
  EXPECT_TRUE(f.window.pane.ends_with("\nrefreshed\nshow")) << f.window.pane;
  EXPECT_NE(console.str().find("streng = M1\n"), std::string::npos);  // flushed at the end
}

TEST_F(Installed, AnInstallationThatIsNotThereIsToldAndTheScansStillRun) {
  const std::string file = "C:\\icon.tga";
  // A drive that does not exist, a folder that does not exist, and a path that is there but is a
  // file.
  for (const std::string& dir : {std::string("D:\\No drive"), std::string("C:\\Games\\Gone"), file}) {
    SCOPED_TRACE(dir);
    prefix.setInstallDir(dir);
    // A new form and log for each path, so the pane can be compared whole.
    std::ostringstream out;
    Form again{out};
    again.logic.startUp();
    // The last lines show that the scans ran and found nothing, whereas with no installation at
    // all the pane ends after its first line.
    EXPECT_EQ(again.window.pane, "installed in " + dir + "\n\nrefreshed\nshow");
    const std::string notice = again.window.texts.at(ControlId::installationNotice);
    EXPECT_NE(notice.find("\"" + dir + "\""), std::string::npos) << notice;
    EXPECT_NE(notice.find(prefix.systemReg().string()), std::string::npos) << notice;
  }
}

TEST_F(Installed, AWholeGenerateTakesOneLookupForAllItsPaths) {
  enterSeason();
  // Traced to the season file, where the hour 7 has to come out as "Practice1Start = 7:00".
  f.window.numbers[ControlId::practice1HourBox] = 7;
  std::optional<std::pair<std::optional<std::string>, std::optional<std::string>>> probe;
  f.window.during = [&] {
    // Only the first call of the hook probes. A later one would read the moved registry as its
    // starting point and overwrite the answer.
    if (!probe) probe = lookUpMovingTheInstallation();
  };
  f.logic.onGenerate();

  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->first, "C:\\Games\\GTR");
  // The registry already names C:\Elsewhere by now, yet the lookup within the action still answers
  // with the first folder.
  EXPECT_EQ(probe->second, "C:\\Games\\GTR");
  EXPECT_TRUE(f.window.warnings.empty()) << f.window.warnings.front().text;
  // The code goes in front of the classes already there, and the key is written in lower case.
  EXPECT_EQ(readBytes(gameData / "Teams/GT/M1/T1/a.car"), "Name=A\r\nclasses=\"ATR, GT\"\r\n");
  EXPECT_EQ(readBytes(gameData / "ATRIcon.tga"), "TGA");
  const std::string season = readBytes(gameData / "ATR.GDB");
  EXPECT_NE(season.find("Game Name = Cup\r\n"), std::string::npos);
  EXPECT_NE(season.find(" Practice1Start = 7:00\r\n"), std::string::npos) << season;

  // The next action looks up afresh.
  f.window.during = [] {};
  f.logic.onGenerate();
  ASSERT_EQ(f.window.warnings.size(), 1u);
  // The second run works in the folder the registry names now, which does not exist, so it fails
  // and its message shows the new path.
  EXPECT_NE(f.window.warnings[0].text.find("Elsewhere"), std::string::npos) << f.window.warnings[0].text;
}

// A run that stops leaves no warning box: its failure box names the earlier car files
// that were not tagged as well.
TEST_F(Installed, AStoppedGenerateNamesTheCarFilesBeforeTheStopThatWereNotTagged) {
  enterSeason();
  // The tree still holds b.car with its tick, so Generate only learns that the file is gone when
  // it reads it.
  std::filesystem::remove(gameData / "Teams/GT/M1/T1/b.car");  // gone since start-up
  platform::setFaultHook([](std::string_view step, std::string_view native, std::string* reason) {
    // Returning false lets a step go ahead. Only writing the temporary file for ATR.GDB fails, so
    // the car files are still written as usual.
    if (step != "write" || !native.ends_with(platform::temporaryNameFor("ATR.GDB"))) return false;
    *reason = "No space left on device";
    return true;
  });
  f.logic.onGenerate();
  // Cleared before the checks, because a failing ASSERT leaves the test at once and the hook would
  // stay set for the tests after it.
  platform::setFaultHook(nullptr);

  ASSERT_EQ(f.window.warnings.size(), 1u);
  EXPECT_EQ(f.window.warnings[0].caption, "GDB Generation Error");
  EXPECT_EQ(f.window.warnings[0].text,
            "Could not write 'C:\\Games\\GTR\\GameData\\ATR.GDB': No space left on device\n\n"
            "Generation stopped at this point.\n\n"
            "Before it, these ticked car files could not be read, so they were not tagged:\n"
            "C:\\Games\\GTR\\GameData\\Teams\\GT\\M1\\T1\\b.car");
  // The stop does not undo what was done before it: a.car keeps the new code although no season
  // file was written.
  EXPECT_EQ(readBytes(gameData / "Teams/GT/M1/T1/a.car"), "Name=A\r\nclasses=\"ATR, GT\"\r\n");
}

TEST_F(Installed, EveryTrackAndIconHandlerHoldsOneLookup) {
  f.logic.startUp();
  addTracks(1);
  using Handler = void (MainForm::*)();
  struct Case {
    const char* name;
    TrackList list;
    int selected;
    Handler handler;
  };
  // The rows build on each other. Monza is added at first; "->" adds GP, "Up" moves GP to the
  // front, "Down" moves it back and "<-" removes Monza. Changing the order would leave a handler
  // with nothing to act on, and its probe would never run.
  const Case cases[] = {
      {"->", TrackList::notAdded, 0, &MainForm::onAddTrack},
      {"Up", TrackList::added, 1, &MainForm::onMoveTrackUp},
      {"Down", TrackList::added, 0, &MainForm::onMoveTrackDown},
      {"<-", TrackList::added, 0, &MainForm::onRemoveTrack},
      {"Choose file..", TrackList::added, -1, &MainForm::onChooseIcon},
  };
  for (const Case& c : cases) {
    // The probe of the row before moved the installation, so it is put back for this one.
    prefix.setInstallDir("C:\\Games\\GTR");
    f.logic.onTrackSelected(c.list, c.selected);
    std::optional<std::pair<std::optional<std::string>, std::optional<std::string>>> probe;
    f.window.during = [&] {
      if (!probe) probe = lookUpMovingTheInstallation();
    };
    (f.logic.*c.handler)();
    // The hook refers to this pass's probe, which is gone at the end of the pass, and the next
    // onTrackSelected must not set it off.
    f.window.during = [] {};
    ASSERT_TRUE(probe) << c.name << " never reached the window";
    EXPECT_EQ(probe->first, probe->second) << c.name;
  }
}

// One car file that cannot be replaced: the box names it, and no file is touched, the car
// files before it included.
TEST_F(Installed, ACarFileThatCannotBeReplacedStopsGenerateBeforeAnyWrite) {
  enterSeason();
  const std::filesystem::path b = gameData / "Teams/GT/M1/T1/b.car";
  std::filesystem::permissions(b, std::filesystem::perms(0444));
  f.logic.onGenerate();

  ASSERT_EQ(f.window.warnings.size(), 1u);
  EXPECT_EQ(f.window.warnings[0],
            (Message{"Could not replace 'C:\\Games\\GTR\\GameData\\Teams\\GT\\M1\\T1\\b.car': the file is "
                     "read-only\n\nNothing was written. Press \"Generate GDB\" again once the file can be changed.",
                     "GDB Generation Error"}));
  EXPECT_EQ(f.window.status,
            "Nothing was written: Could not replace 'C:\\Games\\GTR\\GameData\\Teams\\GT\\M1\\T1\\b.car': the "
            "file is read-only");
  // This car comes before b.car and would have been tagged if files were written as they are
  // checked; it is unchanged, so the check of all of them comes first.
  EXPECT_EQ(readBytes(gameData / "Teams/GT/M1/T1/a.car"), "Name=A\r\nClasses=\"GT\"\r\n");
  EXPECT_EQ(readBytes(b), "Name=B\r\nClasses=\"GT\"\r\n");
  EXPECT_FALSE(std::filesystem::exists(gameData / "ATR.GDB"));
  EXPECT_FALSE(std::filesystem::exists(gameData / "ATRIcon.tga"));
}

class FakeElevation final : public form::Elevation {
 public:
  bool available() override { return canHelp; }
  // The comma counts the call and then gives true, the answer for a restart that worked.
  bool restartAsAdministrator() override { return ++restarts, true; }
  bool canHelp = true;
  int restarts = 0;
};

// A folder this user may not change: where starting again as administrator can help, the
// box asks whether to, and only a Yes starts it.
TEST_F(Installed, AProtectedInstallationOffersToStartAgainAsAdministrator) {
  const std::string told =
      "Quorvane may not change the game's files in C:\\Games\\GTR\\GameData\\Teams\\GT\\M1\\T1, as this user "
      "may not create files in it (see its permissions).\n\nNothing was written.";
  // The question is the plain message with an offer added, so either way the user reads the same
  // reason.
  const std::string asked = told + "\n\nStart Quorvane again as administrator? Windows asks you to allow it first.";
  struct Case {
    const char* what;
    bool seam, canHelp, yes;
    std::vector<std::string> warnings, questions;
    int restarts;
  };
  // The seam alone is not enough: it must also say that it can help before a question replaces the
  // warning, and the restart count goes up only on a yes.
  const Case cases[] = {
      {"no elevation here", false, false, false, {told}, {}, 0},
      {"administrator already", true, false, false, {told}, {}, 0},
      {"the user says no", true, true, false, {}, {asked}, 0},
      {"the user says yes", true, true, true, {}, {asked}, 1},
  };
  enterSeason();
  // The reason is filled in for each step but counts only where true is returned, at the step
  // "probe". The text shown is the form's own and does not contain "refused".
  platform::setFaultHook([](std::string_view step, std::string_view, std::string* reason) {
    *reason = "refused";
    return step == "probe";
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeElevation elevation;
    elevation.canHelp = c.canHelp;
    // The form holds a bare pointer to an object that lives for one pass of the loop, so it is set
    // again on each pass and cleared after the last.
    f.logic.setElevation(c.seam ? &elevation : nullptr);
    // Emptied on each pass, so a case is compared with its own boxes and not with those of the
    // cases before it.
    f.window.warnings.clear();
    f.window.questions.clear();
    f.window.answer = c.yes;
    f.logic.onGenerate();
    std::vector<std::string> warnings, questions;
    for (const Message& m : f.window.warnings) warnings.push_back(m.text);
    for (const Message& m : f.window.questions) questions.push_back(m.text);
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(questions, c.questions);
    EXPECT_EQ(elevation.restarts, c.restarts);
    for (const Message& m : f.window.questions) EXPECT_EQ(m.caption, "GDB Generation Error");
    // Even the yes case writes nothing here: this run ends and leaves the work to the restarted
    // program.
    EXPECT_FALSE(std::filesystem::exists(gameData / "ATR.GDB"));
  }
  f.logic.setElevation(nullptr);
  platform::setFaultHook(nullptr);
}

TEST_F(Installed, TheLogReachesThePaneWhenAnActionEnds) {
  f.logic.startUp();
  addTracks(2);
  // Replaces the start-up's text with some of the user's own, which shows that the end of an
  // action adds to the pane and does not rewrite it.
  f.window.pane = "typed by the user ";
  // The added list is Monza, GP, so index 1 is GP, and moving it up gives the GP, Monza that the
  // log and the list show.
  f.logic.onTrackSelected(TrackList::added, 1);
  f.logic.onMoveTrackUp();
  EXPECT_EQ(f.window.pane,
            "typed by the user "
            "\naddedTracks->Items[addedTracks->SelectedIndex]->ToString() = GP"
            "\nstarten av writeArrayList()\nal[0] = GP\nal[1] = Monza\nrefreshed\nshow");
  EXPECT_EQ(f.window.tracks.at(TrackList::added), (std::vector<std::string>{"GP", "Monza"}));
}

#endif

}  // namespace
}  // namespace quorvane::testing
