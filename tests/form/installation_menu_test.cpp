// The Installation menu and "Choose game folder…", driven through a window of our own: the
// installations found, switching between them, a game folder of the user's own, and the
// window starting up again on each as it starts at launch.
#include "form/installation_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "form/fake_window.h"
#include "form/main_form.h"
#include "platform/installation_choice.h"
#include "support/chosen_installation.h"
#include "support/temp_dir.h"
#include "support/two_installations.h"
#include "support/wine_prefix.h"

namespace quorvane::testing {
namespace {

namespace fs = std::filesystem;
using form::ControlId;
using form::InstallationEntry;
using form::MainForm;
using form::TrackList;
using platform::InstallationChoice;
using Kind = platform::InstallationChoice::Kind;

// Tests of choosing, switching and forgetting an installation, played against a FakeWindow that
// records what the form hands it. Form ties a window, a log stream and a MainForm together, and
// the window and log must be declared before the form that refers to them. The fixtures put game
// folders or Wine prefixes on disk, a test calls the form's handlers, and the recorded pane,
// texts, lists and boxes are checked. A choice passes from one Form to the next through the choice
// file, so a second Form started afterwards stands for a fresh launch, and expectSameStartUp
// compares the two.
struct Form {
  explicit Form(std::ostream* report = nullptr) : logic(window, seams(report), console) {}
  form::FormSeams seams(std::ostream* report) {
    form::FormSeams s{&window, &window, &window};
    // Stays null unless a test passes a stream, so a Form built without one has nowhere to report
    // a switch to.
    s.installationReport = report;
    return s;
  }
  FakeWindow window;
  std::ostringstream console;
  MainForm logic;
};

// What the window shows in a box or list; nothing shows until the layer says otherwise.
template <class Key, class Value>
Value shownIn(const std::map<Key, Value>& shown, Key key) {
  // A lookup with find, as the map is const and operator[] would have to insert. A key never set
  // counts as an empty value, so a box left alone equals one set to an empty text.
  const auto found = shown.find(key);
  return found == shown.end() ? Value{} : found->second;
}

// What a user sees of a start-up: everything the layer handed the window.
void expectSameStartUp(const Form& again, const Form& launched) {
  EXPECT_EQ(again.window.pane, launched.window.pane);
  EXPECT_EQ(again.console.str(), launched.console.str());
  EXPECT_EQ(again.window.status, launched.window.status);
  for (TrackList list : {TrackList::notAdded, TrackList::added})
    EXPECT_EQ(shownIn(again.window.tracks, list), shownIn(launched.window.tracks, list));
  // These two maps are compared whole, so a control set in one window and never touched in the
  // other is a difference. The texts further down are compared with shownIn, which forgives that.
  EXPECT_EQ(again.window.numbers, launched.window.numbers);
  EXPECT_EQ(again.window.shown, launched.window.shown);
  EXPECT_EQ(again.window.shownTreeSize, launched.window.shownTreeSize);
  for (const form::Control& c : form::controls()) {
    // Other kinds of control are left out of the comparison, so a text that differs there does not
    // fail the test.
    if (c.kind == form::Kind::textBox || c.kind == form::Kind::dayBox || c.kind == form::Kind::notice) {
      EXPECT_EQ(shownIn(again.window.texts, c.id), shownIn(launched.window.texts, c.id)) << c.name;
    }
  }
  // Looks at the restarted form alone: ticks set before the restart must not survive into its new
  // tree.
  for (form::NodeId n = 0; n < again.logic.carTree().size(); ++n) EXPECT_FALSE(again.logic.carTree().ticked(n));
}

TEST(InstallationMenu, SaysWhereEachInstallationIsAndKeepsPathsOutOfShortcuts) {
  // An ampersand in a path is doubled, because a menu reads a single one as the mark of a shortcut
  // letter, and a tab becomes a space, because a menu sets text after a tab apart as the shortcut.
  // So "C:\R&D<tab>GTR" is shown as "C:\R&&D GTR". A chosen folder is repeated in the brackets
  // when it differs from the installation's own path, and an empty path shows as a pair of quotes.
  const struct {
    platform::FoundInstallation found;
    std::string text;
  } cases[] = {
      {{{Kind::prefix, "/home/u/.wine"}, "C:\\Games\\GTR", "/home/u/.wine/system.reg"},
       "C:\\Games\\GTR (Wine prefix /home/u/.wine)"},
      {{{Kind::registryView, "32-bit"}, "C:\\Program Files (x86)\\GTR", "HKEY..."},
       "C:\\Program Files (x86)\\GTR (registry, 32-bit view)"},
      {{{Kind::folder, "Z:\\home\\deck\\GTR"}, "Z:\\home\\deck\\GTR", "choice"}, "Z:\\home\\deck\\GTR (chosen folder)"},
      {{{Kind::folder, "/home/u/.wine/drive_c/GTR"}, "C:\\GTR", "choice"},
       "C:\\GTR (chosen folder /home/u/.wine/drive_c/GTR)"},
      {{{Kind::prefix, "/home/u/Cars & Tracks"}, "C:\\R&D\tGTR", "x"},
       "C:\\R&&D GTR (Wine prefix /home/u/Cars && Tracks)"},
      {{{Kind::registryView, "64-bit"}, "", "x"}, "\"\" (registry, 64-bit view)"},
  };
  for (const auto& c : cases) EXPECT_EQ(form::installationText(c.found), c.text);

  // The commands' own ampersands stay single, since here they do mark the shortcut letters.
  std::vector<std::string> commands;
  for (const form::MenuItem& item : form::installationCommands()) commands.emplace_back(item.text);
  EXPECT_EQ(commands, (std::vector<std::string>{"&Choose game folder…", "&Forget chosen installation"}));
}

TEST(InstallationMenu, AGameFolderMustHoldGameDataWithTeamsOrLocations) {
  TempDir tmp;
  // One of Teams and Locations is enough: this folder has just Teams, the next one just locations.
  fs::create_directories(tmp.path() / "Game/GameData/Teams");
  fs::create_directories(tmp.path() / "Tracks only/gamedata/locations");  // letter case as Windows ignores it
  fs::create_directories(tmp.path() / "Bare/GameData");
  fs::create_directories(tmp.path() / "Other/Data");
  // A plain file named GameData is refused with the same words as a folder that has no GameData at
  // all.
  writeBytes(tmp.path() / "File/GameData", "");
  auto folder = [&](const char* name) { return (tmp.path() / name).string(); };
  const std::string lacksGameData =
      "\" holds no GameData folder, so it is no GTR installation. Choose the folder the game is installed in, the one "
      "that holds GameData.";
  const struct {
    std::string folder;
    std::optional<Message> refusal;
  } cases[] = {
      {folder("Game"), std::nullopt},
      {folder("Tracks only"), std::nullopt},
      {folder("Bare"),
       Message{"The GameData folder in \"" + folder("Bare") +
                   "\" holds neither Teams nor Locations, so there are no cars or tracks to choose from there.",
               "Choose Game Folder"}},
      {folder("Other"), Message{"The folder \"" + folder("Other") + lacksGameData, "Choose Game Folder"}},
      {folder("File"), Message{"The folder \"" + folder("File") + lacksGameData, "Choose Game Folder"}},
  };
  // An empty optional means the folder is accepted; otherwise the whole message is compared,
  // caption included.
  for (const auto& c : cases) EXPECT_EQ(form::gameFolderRefusal(c.folder), c.refusal) << c.folder;
}

// A game folder of the user's own, with one car and one track; on every system.
class GameFolder : public ::testing::Test {
 protected:
  // The members below are initialised before this body runs, so game already points into the
  // temporary folder here.
  GameFolder() {
    writeBytes(game / "GameData/Teams/GT/M1/T1/a.car", "Name=A\r\nClasses=\"GT\"\r\n");
    fs::create_directories(game / "GameData/Locations/Spa");
    fs::create_directories(tmp.path() / "Not a game");
  }
  // Declared first because game is built from its path and folder from game; members are
  // initialised in the order they are declared.
  TempDir tmp;
#ifndef _WIN32
  WinePrefix prefix{std::nullopt};  // no installation recorded
#endif
  // Comes after the prefix, so it is constructed once the prefix is in place and destroyed before
  // the prefix is taken down.
  ForgetsChoice reset;
  fs::path game = tmp.path() / "GTR";
  std::string folder = game.string();
};

TEST_F(GameFolder, IsRefusedWithWhatItLacksOrTakenAndTheWindowStartsUpOnIt) {
  Form f;
  f.logic.startUp();
  // Stands for something the user typed: the refusal below has to leave it alone, while the
  // restart further down must wipe it, which expectSameStartUp checks.
  f.window.texts[ControlId::seasonNameBox] = "Cup";

  // This folder exists but is empty, so it fails the GameData check rather than failing to open.
  f.window.chosenFolder = (tmp.path() / "Not a game").string();
  f.logic.onChooseGameFolder();
  ASSERT_EQ(f.window.warnings.size(), 1u);
  EXPECT_EQ(f.window.warnings[0].caption, "Choose Game Folder");
  EXPECT_FALSE(platform::choiceMade());
  EXPECT_EQ(f.window.texts[ControlId::seasonNameBox], "Cup") << "a refused folder changes nothing";
  ASSERT_EQ(f.window.folderRequests.size(), 1u);
  EXPECT_EQ(f.window.folderRequests[0].title, "Choose game folder");

  f.window.chosenFolder = folder;
  f.logic.onChooseGameFolder();
  // Still the one box from the refusal: an accepted folder starts up without a message.
  EXPECT_EQ(f.window.warnings.size(), 1u);
  // The pane begins with the new installation, so the restart replaced the earlier text instead of
  // adding to it.
  EXPECT_TRUE(f.window.pane.starts_with("installed in " + folder + "\nkey = a.car\n")) << f.window.pane;
  EXPECT_TRUE(f.window.pane.ends_with("\nrefreshed\nshow")) << f.window.pane;
  EXPECT_EQ(f.window.status, "Installation " + folder + ": 1 car file, 1 track.");
  EXPECT_FALSE(f.window.shown.at(ControlId::chooseGameFolderButton));
  // The choice file holds two lines, the kind of installation and then its path.
  EXPECT_EQ(readBytes(utf8Path(platform::choiceFile().value())), "folder\n" + folder + "\n");

  // The same as a launch with the folder chosen, but for what the first start-up wrote.
  Form launched;
  // This form is given no folder; it finds the one to use through the choice file checked just
  // above.
  launched.logic.startUp();
  // The log of f covers both of its start-ups, so its tail is cut to the length of the launched
  // form's log. With 300 characters in f and 200 in launched, the first 100 are dropped. This
  // needs f's log to be at least as long as the other.
  f.console.str(f.console.str().substr(f.console.str().size() - launched.console.str().size()));
  expectSameStartUp(f, launched);

  const std::vector<InstallationEntry> entries = f.logic.installationEntries();
  ASSERT_FALSE(entries.empty());
  // The chosen folder is looked for at the end, because a Windows machine may list recorded
  // installations before it.
  EXPECT_EQ(entries.back(), (InstallationEntry{folder + " (chosen folder)", true}));
  EXPECT_TRUE(f.logic.canForgetInstallation());

  // A cancel changes nothing; forgetting starts up again on the system's records.
  f.window.chosenFolder.clear();
  f.logic.onChooseGameFolder();
  EXPECT_EQ(readBytes(utf8Path(platform::choiceFile().value())), "folder\n" + folder + "\n");
  // Sent as a menu command rather than by calling onForgetInstallation, so the routing of the menu
  // is covered too.
  f.logic.onMenuCommand(form::MenuCommand::forgetInstallation);
  EXPECT_FALSE(platform::choiceMade());
  // Checks just that the folder is no longer used, since what the system has recorded instead
  // differs between machines.
  EXPECT_FALSE(f.window.pane.starts_with("installed in " + folder)) << f.window.pane;
  EXPECT_EQ(f.window.warnings.size(), 1u);
}

// The find box keeps its text when the window starts up again: the new tree is found in.
TEST_F(GameFolder, AFindGoesOnOverTheInstallationStartedUpAgain) {
  Form f;
  f.logic.startUp();
  // Typed before the folder is chosen, so the text must be applied again to a tree that did not
  // exist yet.
  f.logic.onFindChanged("a.c");
  f.window.chosenFolder = folder;
  f.logic.onChooseGameFolder();
  EXPECT_TRUE(f.logic.shownTree().narrowed());
  EXPECT_EQ(f.logic.shownTree().carsBelow(form::CarTree::kRoot).size(), 1u) << "a.car, of the new tree";
  EXPECT_EQ(f.window.tracks.at(form::TrackList::notAdded), std::vector<std::string>{}) << "Spa holds no \"a.c\"";
  // With the find box emptied, Spa is back in the list: the find hid it but did not drop it.
  f.logic.onFindChanged("");
  EXPECT_EQ(f.window.tracks.at(form::TrackList::notAdded), std::vector<std::string>{"Spa"});
}

TEST_F(GameFolder, AChoiceThatCannotBeRememberedIsUsedAndSaidSo) {
  // A plain file takes the place of the settings folder, so no choice file can be created below
  // it.
  writeBytes(tmp.path() / "file", "");
#ifdef _WIN32
  ScopedEnv config("APPDATA", (tmp.path() / "file").string());
#else
  ScopedEnv config("XDG_CONFIG_HOME", (tmp.path() / "file").string());
#endif
  // A second one besides the fixture's, declared after config so that it is constructed and
  // destroyed while the variable points at the file.
  ForgetsChoice resetHere;
  Form f;
  f.window.chosenFolder =
      folder + std::string(1, static_cast<char>(fs::path::preferred_separator));  // a trailing separator is dropped
  // There was no startUp before this call: the handler has to bring up the window by itself.
  f.logic.onChooseGameFolder();
  EXPECT_TRUE(f.window.pane.starts_with("installed in " + folder + "\n")) << f.window.pane;
  ASSERT_EQ(f.window.warnings.size(), 1u);
  EXPECT_EQ(f.window.warnings[0].caption, "Installation");
  // Compared by its beginning, as the reason that follows comes from the system and varies.
  EXPECT_TRUE(f.window.warnings[0].text.starts_with(
      "Quorvane uses this installation until it is closed, but could not remember it for the next start: "))
      << f.window.warnings[0].text;
}

#ifndef _WIN32  // the installations are put in place as Wine prefixes

TEST_F(GameFolder, TheNoticeOffersTheFolderDialog) {
  Form f;
  f.logic.startUp();
  EXPECT_FALSE(f.window.texts.at(ControlId::installationNotice).empty());
  EXPECT_TRUE(f.window.shown.at(ControlId::chooseGameFolderButton));
  // Goes through the button's click, which must open the same folder dialog as the menu command
  // does.
  f.logic.onButtonClicked(ControlId::chooseGameFolderButton);
  ASSERT_EQ(f.window.folderRequests.size(), 1u);
  // With no installation to begin from, the dialog opens in the user's home folder.
  EXPECT_EQ(f.window.folderRequests[0], (form::FolderDialogRequest{std::getenv("HOME"), "Choose game folder"}));
  EXPECT_EQ(f.window.pane, "installed in \n") << "cancelled: nothing started again";
  // An empty list is replaced by one line of text with both of its flags false, and there is no
  // choice to forget.
  EXPECT_EQ(f.logic.installationEntries(), (std::vector<InstallationEntry>{{"No installation found", false, false}}));
  EXPECT_FALSE(f.logic.canForgetInstallation());
}

// The prefixes wine and proton come from TwoInstallations; protected inheritance still lets the
// test classes derived from this one use them.
class TwoPrefixes : public ::testing::Test, protected TwoInstallations {};

TEST_F(TwoPrefixes, TheMenuListsBothAndSwitchingStartsUpAsALaunchOnTheOther) {
  std::ostringstream report;
  Form f(&report);
  f.logic.startUp();
  EXPECT_TRUE(f.window.pane.starts_with("installed in C:\\Games\\GTR\nkey = a.car\n")) << f.window.pane;
  // The position in this list is the index onSwitchInstallation takes: 0 is the Wine prefix in
  // use, 1 the other one.
  EXPECT_EQ(f.logic.installationEntries(),
            (std::vector<InstallationEntry>{{"C:\\Games\\GTR (Wine prefix " + wine.string() + ")", true},
                                            {"C:\\GTR2 (Wine prefix " + proton.string() + ")", false}}));
  EXPECT_FALSE(f.logic.canForgetInstallation());

  // What the user entered goes with the installation it was entered for.
  f.window.texts[ControlId::seasonNameBox] = "Cup";
  f.window.numbers[ControlId::racePitSpeedBox] = 80;
  f.logic.onTrackSelected(TrackList::notAdded, 0);
  f.logic.onAddTrack();
  // Ticks every node, groups included, so that a tick carried over to the new tree could not go
  // unnoticed.
  for (form::NodeId n = 0; n < f.logic.carTree().size(); ++n) f.logic.onCarTicked(n, true);
  // Marks where the log of the first start-up and of the edits ends; what is cut out from here on
  // belongs to the switch.
  const std::size_t before = f.console.str().size();
  f.logic.onSwitchInstallation(1);

  EXPECT_TRUE(f.window.pane.starts_with("installed in C:\\GTR2\nkey = p.car\n")) << f.window.pane;
  // The whole report is this one line, so the first start-up wrote nothing to it and only the
  // switch did.
  EXPECT_EQ(report.str(), "GTR installation \"C:\\GTR2\" recorded in " + (proton / "system.reg").string() + "\n");
  // A prefix is remembered by its own path and not by the game folder recorded in it, so a later
  // launch reads its registry again.
  EXPECT_EQ(readBytes(utf8Path(platform::choiceFile().value())), "prefix\n" + proton.string() + "\n");
  Form launched;
  launched.logic.startUp();
  f.console.str(f.console.str().substr(before));
  expectSameStartUp(f, launched);
  EXPECT_EQ(f.window.treesShown, 3) << "filled, emptied, filled again";

  // The one in use again: remembered, and nothing the user entered is lost.
  f.window.texts[ControlId::seasonNameBox] = "Cup";
  // Entry 1 is now the one in use, so switching to it must not start up again, which would clear
  // the season name.
  EXPECT_EQ(f.logic.installationEntries()[1].inUse, true);
  f.logic.onSwitchInstallation(1);
  EXPECT_EQ(f.window.texts[ControlId::seasonNameBox], "Cup");
  // The list has two entries, so 7 is past its end and the call has to do nothing.
  f.logic.onSwitchInstallation(7);  // no such entry
  EXPECT_EQ(f.window.texts[ControlId::seasonNameBox], "Cup");

  // With the choice file gone, the window is back on the Wine prefix, the one it used before a
  // choice was made.
  f.logic.onForgetInstallation();
  EXPECT_TRUE(f.window.pane.starts_with("installed in C:\\Games\\GTR\n")) << f.window.pane;
  EXPECT_FALSE(fs::exists(utf8Path(platform::choiceFile().value())));

  // Both prefixes with the game in the same folder, as installers put it: only the one
  // the window started on is in use.
  writeBytes(proton / "system.reg", systemRegText("C:\\Games\\GTR", WinePrefix::Arch::win64));
  EXPECT_EQ(f.logic.installationEntries(),
            (std::vector<InstallationEntry>{{"C:\\Games\\GTR (Wine prefix " + wine.string() + ")", true},
                                            {"C:\\Games\\GTR (Wine prefix " + proton.string() + ")", false}}));
}

#endif

}  // namespace
}  // namespace quorvane::testing
