// The season menu's commands, driven through a window of our own on a small installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sstream>

#include "catalogue/catalogue_support.h"
#include "form/fake_window.h"
#include "form/main_form.h"
#include "form/season_menu.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"

namespace quorvane::testing {
namespace {

using form::ControlId;
using form::MainForm;
using form::TrackList;

// The pairs are compared as one vector, so the order of the menu counts as well as the wording. An
// ampersand marks the letter that picks the item from the keyboard: O, P, M and U, and no two
// items share one. Remove is listed with an empty shortcut text, so it can't be started by a
// single key combination.
TEST(SeasonMenu, OffersTheFourCommandsWithTheShortcutsUsersExpect) {
  std::vector<std::pair<std::string, std::string>> items;
  for (const form::MenuItem& item : form::seasonMenu()) items.emplace_back(item.text, shortcutText(item.shortcut));
  EXPECT_EQ(items, (std::vector<std::pair<std::string, std::string>>{{"&Open season...", "Ctrl+O"},
                                                                     {"&Preview changes...", "Ctrl+R"},
                                                                     {"Re&move season...", ""},
                                                                     {"&Undo last change", "Ctrl+Z"}}));
}

#ifndef _WIN32  // the installation is put in place through a Wine prefix

// Each test gets a fresh prefix holding four car files in three teams, two tracks and the empty
// class 24H, with a form already started on it. The tests call the form's handlers as a window
// would, then look at what the fake window recorded and at the bytes on disk.
class SeasonCommands : public ::testing::Test {
 protected:
  SeasonCommands() {
    // The four files differ in line ends, in the letter case of the key and in whether the value
    // is quoted. A command that rewrites the line has to cope with each form and keep the file's
    // own line ends.
    writeBytes(gameData / "Teams/GT/M1/T1/a.car", "Name=A\r\nClasses=\"GT\"\r\n");
    writeBytes(gameData / "Teams/GT/M1/T1/b.car", "Name=B\nClasses=\"GT\"\n");
    writeBytes(gameData / "Teams/GT/M1/T2/c.car", "classes=GT\r\n");
    writeBytes(gameData / "Teams/NGT/N1/T9/n.car", "CLASSES=\"NGT\"\r\n");
    std::filesystem::create_directories(gameData / "Teams/24H");
    std::filesystem::create_directories(gameData / "Locations/Spa/GP");
    std::filesystem::create_directories(gameData / "Locations/Monza");
    writeBytes(prefix.driveC() / "icon.tga", "TGA");
    // The start-up reads the installation, so it has to follow the files above. A car file written
    // after it is not in this form's tree, and a test that needs one there starts a form of its
    // own.
    form.startUp();
  }
  // Sets every car node, not just the first ones: with four cars, a count of 3 ticks three and
  // explicitly unticks the fourth. The counter moves on car nodes alone, so classes, models and
  // teams in between don't use up the count.
  void tickCars(std::size_t count, MainForm& into) {
    std::size_t ticked = 0;
    for (form::NodeId n = 0; n < into.carTree().size(); ++n)
      if (into.carTree().level(n) == form::CarTree::Level::car) into.onCarTicked(n, ticked++ < count);
  }
  void tickCars(std::size_t count) { tickCars(count, form); }
  void enterSeason() { enterSeason(form); }
  // Index 0 is picked twice because adding a track takes it off the list of those not added, which
  // moves the next one up; two rounds empty the list. The ticks and tracks go into the given form,
  // while the texts and numbers go into the window, which the forms of a test share.
  void enterSeason(MainForm& into) {
    tickCars(4, into);
    for (int i = 0; i < 2; ++i) {
      into.onTrackSelected(TrackList::notAdded, 0);
      into.onAddTrack();
    }
    window.texts[ControlId::seasonCodeBox] = "ATR";
    window.texts[ControlId::seasonNameBox] = "Cup";
    window.texts[ControlId::iconPathBox] = "C:\\icon.tga";
    window.numbers[ControlId::raceLapsBox] = 33;
  }
  // Looks at nodes of every level, so a branch that was ticked by mistake would turn up here under
  // its label. A set drops order and duplicates, which is fine as the four car names differ.
  std::set<std::string> tickedCars() const {
    std::set<std::string> names;
    for (form::NodeId n = 0; n < form.carTree().size(); ++n)
      if (form.carTree().ticked(n)) names.insert(form.carTree().label(n));
    return names;
  }
  std::string bytes(const char* file) const { return readBytes(gameData / file); }

  // The declaration order matters here: gameData is worked out from prefix, and form is built on
  // window and console, so each must exist before the member that uses it and outlive it.
  WinePrefix prefix{"C:\\Games\\GTR"};
  std::filesystem::path gameData = prefix.driveC() / "Games/GTR/GameData";
  std::ostringstream console;
  FakeWindow window;
  MainForm form{window, {&window, &window, &window}, console};
};

TEST_F(SeasonCommands, OpenBringsBackTheSeasonAGenerateWrote) {
  enterSeason();
  form.onGenerate();
  // The streamed part is evaluated only when the check fails, which means the list has an entry;
  // otherwise front() would be called on an empty list. The same pattern recurs below.
  ASSERT_TRUE(window.warnings.empty()) << window.warnings.front().text;
  // The window is changed, then the season opened again.
  tickCars(1);
  // Name, laps, ticks and tracks are all moved away from what was generated, so the values checked
  // later can only have come from the opened season and not from leftovers in the window.
  window.texts[ControlId::seasonNameBox] = "Other";
  window.numbers[ControlId::raceLapsBox] = 1;
  form.onTrackSelected(TrackList::added, 0);
  form.onRemoveTrack();
  window.chosenFile = (gameData / "ATR.GDB").string();
  form.onOpenSeason();

  EXPECT_EQ(window.requests.back(), form::seasonDialogRequest("C:\\Games\\GTR"));
  EXPECT_EQ(window.texts.at(ControlId::seasonNameBox), "Cup");
  EXPECT_EQ(window.texts.at(ControlId::seasonCodeBox), "ATR");
  // The icon box names the copy that Generate installed in GameData, not the C:\icon.tga it was
  // made from.
  EXPECT_EQ(window.texts.at(ControlId::iconPathBox), "C:\\Games\\GTR\\GameData\\ATRIcon.tga");
  EXPECT_EQ(window.numbers.at(ControlId::raceLapsBox), 33);
  EXPECT_EQ(window.tracks.at(TrackList::added), (std::vector<std::string>{"Monza", "GP"}));
  EXPECT_EQ(window.tracks.at(TrackList::notAdded), std::vector<std::string>{});
  EXPECT_EQ(tickedCars(), (std::set<std::string>{"a.car", "b.car", "c.car", "n.car"}));
  // The reopened ticks reach the window in one go, not car by car.
  EXPECT_EQ(window.ticksShown, 1);
  EXPECT_TRUE(window.warnings.empty()) << window.warnings.front().text;
}

TEST_F(SeasonCommands, PreviewShowsTheChangesAndWritesNothing) {
  enterSeason();
  form.onPreviewChanges();
  ASSERT_EQ(window.textsShown.size(), 1u);
  EXPECT_EQ(window.textsShown[0].caption, "Preview Changes");
  // The new code goes in front of the class already there, and the key is written in lower case
  // although this file has Classes.
  EXPECT_NE(window.textsShown[0].text.find("    + classes=\"ATR, GT\"\n"), std::string::npos) << window.textsShown[0].text;
  EXPECT_EQ(bytes("Teams/GT/M1/T1/a.car"), "Name=A\r\nClasses=\"GT\"\r\n");
  EXPECT_FALSE(std::filesystem::exists(gameData / "ATR.GDB"));
}

TEST_F(SeasonCommands, RemoveAsksFirstAndUndoBringsItBack) {
  enterSeason();
  form.onGenerate();
  // Taken after Generate and before Remove, since this tagged state is what undoing the removal
  // must restore.
  const std::string tagged = bytes("Teams/GT/M1/T1/b.car");
  form.onRemoveSeason();  // answered No
  ASSERT_EQ(window.questions.size(), 1u);
  EXPECT_EQ(window.questions[0].caption, "Remove Season");
  EXPECT_TRUE(std::filesystem::exists(gameData / "ATR.GDB"));

  window.answer = true;
  form.onRemoveSeason();
  // Removal takes the code out of the line that Generate wrote, so GT is left but the key stays in
  // lower case. It does not bring back the original Classes; the line ends are kept.
  EXPECT_EQ(bytes("Teams/GT/M1/T1/a.car"), "Name=A\r\nclasses=\"GT\"\r\n");
  EXPECT_FALSE(std::filesystem::exists(gameData / "ATR.GDB"));
  EXPECT_FALSE(std::filesystem::exists(gameData / "ATRIcon.tga"));
  EXPECT_EQ(window.informed.back(), (Message{"The season ATR was removed.", "Remove Season"}));

  // Undo asks first, listing what it does; No leaves every file as it is.
  window.answer = false;
  form.onUndoLastChange();
  ASSERT_EQ(window.questions.back().caption, "Undo Last Change");
  EXPECT_TRUE(window.questions.back().text.starts_with("Undo the last change to this installation: Remove ATR."))
      << window.questions.back().text;
  EXPECT_NE(window.questions.back().text.find("These files are put back, as the change deleted them:"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(gameData / "ATR.GDB"));

  window.answer = true;
  form.onUndoLastChange();
  // Undo goes back one change only: the file carries the season's code again, as it did before
  // Remove, and not the bytes it had before Generate.
  EXPECT_EQ(bytes("Teams/GT/M1/T1/b.car"), tagged);
  EXPECT_TRUE(std::filesystem::exists(gameData / "ATR.GDB"));
  EXPECT_EQ(window.informed.back().caption, "Undo Last Change");
  EXPECT_TRUE(window.informed.back().text.starts_with("Undone: Remove ATR.")) << window.informed.back().text;
}

TEST_F(SeasonCommands, JournalFailuresSayThatNothingWasWritten) {
  enterSeason();
  form.onGenerate();
  const std::string tagged = bytes("Teams/GT/M1/T1/a.car");
  // A journal folder below a file can never be written: a full or unwritable disk.
  writeBytes(prefix.driveC() / "a-file", "");
  const std::string blocked = (prefix.driveC() / "a-file" / "journal").string();
  // The fourth entry replaces the way the form gets its journal. The lambda refers to blocked,
  // which is declared first so that it outlives the form.
  MainForm unjournaled{window, {&window, &window, &window, [&] { return Result<UndoJournal>(UndoJournal(blocked)); }},
                       console};
  unjournaled.startUp();
  window.texts[ControlId::seasonCodeBox] = "ATR";
  // With the question answered Yes, a refusal can come only from the journal and not from the
  // user.
  window.answer = true;
  window.warnings.clear();

  unjournaled.onRemoveSeason();
  ASSERT_EQ(window.warnings.size(), 1u);
  EXPECT_TRUE(window.warnings[0].text.starts_with("Nothing was removed: Could not ")) << window.warnings[0].text;
  EXPECT_EQ(window.warnings[0].text.find("Undo last change"), std::string::npos)
      << "nothing changed, so following that advice would undo the Generate before";
  EXPECT_EQ(bytes("Teams/GT/M1/T1/a.car"), tagged);

  // The second form has its own ticks and tracks, which are still unset, so the season has to be
  // entered again before Generate can get as far as the journal.
  enterSeason(unjournaled);
  window.warnings.clear();
  unjournaled.onGenerate();
  ASSERT_EQ(window.warnings.size(), 1u);
  EXPECT_NE(window.warnings[0].text.find("\n\nNothing was written: the undo journal could not keep the old bytes"),
            std::string::npos)
      << window.warnings[0].text;
  // That sentence belongs to a run that broke off partway. Here the old bytes are kept before the
  // first write, so nothing is half done.
  EXPECT_EQ(window.warnings[0].text.find("Generation stopped at this point."), std::string::npos);
}

// A car file Remove could not read, or leaves alone as UTF-16 text, may still carry the code:
// the last box names it instead of a plain success.
TEST_F(SeasonCommands, RemoveNamesTheFilesItLeftAsTheyWere) {
  enterSeason();
  form.onGenerate();
  ASSERT_TRUE(window.warnings.empty()) << window.warnings.front().text;
  // The length is given because the text holds zero bytes, at which a plain C string would end: 2
  // bytes of byte order mark and 11 characters of 2 bytes make 24. The literal is split after
  // \xFE, as the c that follows would otherwise be read as another hex digit.
  const std::string utf16("\xFF\xFE" "c\0l\0a\0s\0s\0e\0s\0=\0A\0T\0R\0", 24);  // classes=ATR
  writeBytes(gameData / "Teams/GT/M1/T1/a.car", utf16);
  window.answer = true;
  {
    // The fault lasts for this block, so it hits Remove but not the Generate before it, which had
    // to tag c.car.
    ScopedFault unreadable("open", "/T2/c.car");
    form.onRemoveSeason();
  }
  // Two car files that can't be dealt with do not stop the removal; the season file still goes.
  EXPECT_FALSE(std::filesystem::exists(gameData / "ATR.GDB"));
  EXPECT_TRUE(window.informed.empty() || window.informed.back().text.find("was removed") == std::string::npos);
  ASSERT_FALSE(window.warnings.empty());
  EXPECT_EQ(window.warnings.back(), (Message{"The season ATR was removed, except from these files, which were left as "
                                             "they are:\n"
                                             "C:\\Games\\GTR\\GameData\\Teams\\GT\\M1\\T1\\a.car\n"
                                             "C:\\Games\\GTR\\GameData\\Teams\\GT\\M1\\T2\\c.car",
                                             "Remove Season"}));
}

// A car file another program held when the window started is in no list of the tree, yet
// it may carry the season's code: Remove looks at it all the same.
TEST_F(SeasonCommands, RemoveReachesACarFileTheStartUpCouldNotRead) {
  // The code is in the file from the start, since Generate tags just the ticked cars and this one
  // never gets into the tree.
  writeBytes(gameData / "Teams/GT/M1/T2/held.car", "classes=\"ATR, GT\"\r\n");
  MainForm started{window, {&window, &window, &window}, console};
  {
    // The file can be read again once the start-up is over, so Remove is able to open it. A fault
    // that lasted longer would put it among the files left as they were.
    ScopedFault held("open", "/T2/held.car");
    started.startUp();
  }
  enterSeason(started);
  started.onGenerate();
  window.answer = true;
  window.warnings.clear();
  started.onRemoveSeason();
  EXPECT_TRUE(window.warnings.empty()) << window.warnings.front().text;
  EXPECT_EQ(bytes("Teams/GT/M1/T2/held.car"), "classes=\"GT\"\r\n");
  EXPECT_EQ(window.informed.back(), (Message{"The season ATR was removed.", "Remove Season"}));
}

// Every action ends with one sentence on the status line, so a Generate that went well is
// confirmed without a box.
TEST_F(SeasonCommands, TheStatusLineSaysHowTheLastActionEnded) {
  // The tracks are Monza, which has no layout folder, and the GP layout of Spa.
  EXPECT_EQ(window.status, "Installation C:\\Games\\GTR: 4 car files, 2 tracks.");
  enterSeason();
  window.texts[ControlId::seasonNameBox] = "";
  form.onGenerate();
  EXPECT_EQ(window.status, "Nothing was written: You must enter a season name.");
  window.texts[ControlId::seasonNameBox] = "Cup";
  form.onGenerate();
  EXPECT_EQ(window.status, "Season ATR generated: 4 car files tagged, ATR.GDB written, icon installed.");
  form.onPreviewChanges();
  // Generate has just written this very season, so running it again would change nothing.
  EXPECT_EQ(window.status, "Preview of season ATR: 0 files would change; nothing was written.");
  form.onRemoveSeason();  // answered No
  EXPECT_EQ(window.status, "Nothing was removed.");
  window.answer = true;
  form.onUndoLastChange();
  // The four files are the tagged cars, and the two deleted ones are ATR.GDB and the icon, which
  // did not exist before. The refused Generate, the preview and the Remove answered No left
  // nothing to undo, so this step reaches the Generate and the next one finds nothing.
  EXPECT_EQ(window.status, "Undone: Generate ATR, 4 files put back, 2 deleted.");
  form.onUndoLastChange();
  EXPECT_EQ(window.status, "There is no change to undo.");
}

TEST_F(SeasonCommands, AGenerateWithFewerCarsOffersToTakeTheCodeOffTheOthers) {
  enterSeason();
  form.onGenerate();
  // Ticks three of the four cars and so drops n.car, the last in the tree, which still carries the
  // code from the first Generate.
  tickCars(3);
  window.answer = true;
  form.onGenerate();
  ASSERT_TRUE(window.warnings.empty()) << window.warnings.front().text;
  // The first Generate asked nothing, as no car outside the selection had the code yet.
  ASSERT_EQ(window.questions.size(), 1u);
  EXPECT_EQ(window.questions[0].caption, "Cars Dropped From The Season");
  EXPECT_NE(window.questions[0].text.find("NGT\\N1\\T9\\n.car"), std::string::npos) << window.questions[0].text;
  EXPECT_EQ(bytes("Teams/NGT/N1/T9/n.car"), "classes=\"NGT\"\r\n");
  // A car that stays in the season has the code once, not a second time in front of the first.
  EXPECT_EQ(bytes("Teams/GT/M1/T1/a.car"), "Name=A\r\nclasses=\"ATR, GT\"\r\n");
}

#endif

}  // namespace
}  // namespace quorvane::testing
