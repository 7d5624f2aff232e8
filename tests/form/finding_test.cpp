// Finding, ticking whole branches, the live count and a car's seasons, driven through a
// window of our own on a small installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "form/fake_window.h"
#include "form/main_form.h"
#include "form/selection_menus.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"

namespace quorvane::testing {
namespace {

#ifndef _WIN32  // the installation is put in place through a Wine prefix

namespace fs = std::filesystem;
using form::ControlId;
using form::NodeId;
using form::SelectionCommand;
using form::TrackList;
using Names = std::vector<std::string>;

// Menu items built by hand, so a command can be sent without opening a menu. The last field names
// a season for openSeason and stays empty here.
const form::SelectionMenuItem kTickAll{SelectionCommand::tickAllBelow, "Tick all cars below", {'T'}, {}};
const form::SelectionMenuItem kUntickAll{SelectionCommand::untickAllBelow, "Untick all cars below", {'U'}, {}};
const form::SelectionMenuItem kAddAllShown{SelectionCommand::addAllShown, "Add all shown", {'A'}, {}};

// GT: M1 (T1: a, b; T2: c), M2 (Red: r); NGT: N1 (Red: n); three locations.
class Installation {
 public:
  // The files have to be in place before startUp(), which is why it comes last. The class lines
  // differ in case and quoting on purpose of coverage: Classes, classes and CLASSES, with and
  // without quotes. 24H exists but holds no cars.
  Installation() {
    writeBytes(gameData / "Teams/GT/M1/T1/a.car", "Name=A\r\nClasses=\"GT\"\r\n");
    writeBytes(gameData / "Teams/GT/M1/T1/b.car", "Name=B\r\nClasses=\"GT, XYZ\"\r\n");
    writeBytes(gameData / "Teams/GT/M1/T2/c.car", "classes=GT\r\n");
    writeBytes(gameData / "Teams/GT/M2/Red/r.car", "Classes=\"GT\"\r\n");
    writeBytes(gameData / "Teams/NGT/N1/Red/n.car", "CLASSES=\"NGT\"\r\n");
    fs::create_directories(gameData / "Teams/24H");
    for (const char* location : {"Locations/Spa/GP", "Locations/Monza", "Locations/Monaco"})
      fs::create_directories(gameData / location);
    // The file that enterEntries() names as C:\icon.tga.
    writeBytes(prefix.driveC() / "icon.tga", "TGA");
    form.startUp();
  }
  // The car node of that label (labels are unique among the cars here).
  NodeId car(const std::string& label) const {
    // Node labels may repeat on other levels, so the level is checked along with the label. An
    // unknown label throws with its text.
    for (NodeId n = 0; n < form.carTree().size(); ++n)
      if (form.carTree().level(n) == form::CarTree::Level::car && form.carTree().label(n) == label) return n;
    throw std::out_of_range(label);
  }
  Names labels(const std::vector<NodeId>& nodes) const {
    Names out;
    for (NodeId n : nodes) out.push_back(form.carTree().label(n));
    return out;
  }
  // Lists the cars in order of node id, whatever the order of ticking.
  Names tickedCars() const {
    Names out;
    for (NodeId n = 0; n < form.carTree().size(); ++n)
      if (form.carTree().level(n) == form::CarTree::Level::car && form.carTree().ticked(n))
        out.push_back(form.carTree().label(n));
    return out;
  }
  // Fills the window's boxes directly; the form sees the values when it next reads them.
  void enterEntries(const std::string& code) {
    window.texts[ControlId::seasonCodeBox] = code;
    window.texts[ControlId::seasonNameBox] = "Cup";
    window.texts[ControlId::iconPathBox] = "C:\\icon.tga";
  }
  // Every file below GameData, by its path there.
  std::map<std::string, std::string> gameDataFiles() const {
    std::map<std::string, std::string> files;
    // Paths are taken relative to GameData so that two installations in different temporary
    // folders can be compared.
    for (const auto& entry : fs::recursive_directory_iterator(gameData))
      if (entry.is_regular_file()) files[fs::relative(entry.path(), gameData).string()] = readBytes(entry.path());
    return files;
  }

  // The order of these members matters: gameData is built from prefix, and form holds on to window
  // and console. Destruction runs backwards, so the form goes first.
  WinePrefix prefix{"C:\\Games\\GTR"};
  fs::path gameData = prefix.driveC() / "Games/GTR/GameData";
  std::ostringstream console;
  FakeWindow window;
  // One object plays the view and all three of the other roles, so everything the form does ends
  // up in window.
  form::MainForm form{window, {&window, &window, &window}, console};
};

TEST(Finding, NarrowsBothListsAndATickOnABranchTakesOnlyWhatIsShown) {
  Installation i;
  EXPECT_EQ(i.window.tickedCount, "0 car files ticked in 0 teams");

  // Two steps up from the car: its team T1, then the model M1.
  const NodeId m1 = i.form.carTree().parent(i.form.carTree().parent(i.car("a.car")));
  i.form.onBranchOpened(m1, true);  // the user's own, before finding
  i.form.onBranchOpened(form::CarTree::classNode(1), true);
  // Case does not matter: RED finds the two teams called Red, one below M2 and one below N1.
  i.form.onFindChanged("RED");
  EXPECT_EQ(i.window.foundShown, 1);
  // The find's own branches and the user's where they show (M1 does not).
  EXPECT_EQ(i.labels(i.window.opened), (Names{"All cars", "GT", "NGT", "M2", "N1"}));
  EXPECT_EQ(i.labels(i.form.shownTree().carsBelow(form::CarTree::kRoot)), (Names{"r.car", "n.car"}));
  EXPECT_EQ(i.window.tracks.at(TrackList::notAdded), Names{}) << "no track holds \"red\"";
  // Sent to the root, yet a.car, b.car and c.car stay unticked because the find hides them.
  i.form.onSelectionCommand(kTickAll, form::CarTree::kRoot);
  EXPECT_EQ(i.tickedCars(), (Names{"r.car", "n.car"}));
  EXPECT_EQ(i.labels(i.window.ticksRefreshed), (Names{"r.car", "n.car"}));
  EXPECT_EQ(i.window.tickedCount, "2 car files ticked in 2 teams");

  i.form.onFindChanged("");
  EXPECT_EQ(i.labels(i.window.opened), (Names{"NGT", "M1"})) << "what the find opened closes again";
  // The location Spa/GP is listed as GP and still comes after Monza, so the list is not sorted by
  // the names shown.
  EXPECT_EQ(i.window.tracks.at(TrackList::notAdded), (Names{"Monaco", "Monza", "GP"}));
  EXPECT_EQ(i.tickedCars(), (Names{"r.car", "n.car"})) << "finding never ticks";
  i.form.onCarTicked(i.car("a.car"), true);
  i.form.onCarTicked(form::CarTree::classNode(1), true);  // a class node: not counted
  // a.car adds team T1. The two teams named Red lie in different classes and count separately.
  EXPECT_EQ(i.window.tickedCount, "3 car files ticked in 3 teams");
  i.form.onSelectionCommand(kUntickAll, form::CarTree::classNode(0));
  EXPECT_EQ(i.tickedCars(), Names{"n.car"});
  EXPECT_EQ(i.labels(i.window.ticksRefreshed), (Names{"a.car", "r.car"})) << "only what changed";
  EXPECT_EQ(i.window.tickedCount, "1 car file ticked in 1 team");

  // After the untick above, n.car is the one ticked car left, so its branches are all that remain.
  i.form.onShowOnlyTicked(true);
  EXPECT_EQ(i.labels(i.form.shownTree().carsBelow(form::CarTree::kRoot)), Names{"n.car"});
  EXPECT_EQ(i.labels(i.window.opened), (Names{"All cars", "NGT", "N1", "Red"}));  // M1 is not shown
  i.form.onShowOnlyTicked(false);
  EXPECT_FALSE(i.form.shownTree().narrowed());

  i.form.onFindChanged("mon");
  EXPECT_EQ(i.window.tracks.at(TrackList::notAdded), (Names{"Monaco", "Monza"}));
  // Moves the two tracks the find shows; GP is hidden and stays behind.
  i.form.onSelectionCommand(kAddAllShown);
  EXPECT_EQ(i.window.tracks.at(TrackList::added), (Names{"Monaco", "Monza"}));
  EXPECT_EQ(i.form.trackLists().entries(TrackList::notAdded), Names{"GP"});
  EXPECT_EQ(i.window.tickedCount, "1 car file ticked in 1 team");
}

// The names a class line lists count as seasons where GameData holds their season file;
// a Generate and the removal of a season are seen at once, without a new start-up.
TEST(Finding, ACarNamesTheSeasonsItRacesInAndOpensOneOfThem) {
  Installation i;
  // The class line of b.car names GT and XYZ, but GameData holds no season file for either yet.
  EXPECT_EQ(i.form.seasonsOf(i.car("b.car")), Names{}) << "no XYZ.GDB";
  for (const char* car : {"a.car", "b.car", "r.car"}) i.form.onCarTicked(i.car(car), true);
  for (int t = 0; t < 2; ++t) {
    // Index 0 both times: an added track leaves this list, so the next one moves up. This adds
    // Monaco, then Monza.
    i.form.onTrackSelected(TrackList::notAdded, 0);
    i.form.onAddTrack();
  }
  i.enterEntries("ATR");
  i.form.onGenerate();
  // The streamed text is evaluated only on failure, when there is a first warning to show.
  ASSERT_TRUE(i.window.warnings.empty()) << i.window.warnings.front().text;
  // Puts a second season file in place behind the form's back; b.car already names XYZ, so it must
  // now count without a new start-up.
  writeBytes(i.gameData / "XYZ.GDB", readBytes(i.gameData / "ATR.GDB"));

  // GT is on the class line too, but without a GT.GDB it is no season.
  EXPECT_EQ(i.form.seasonsOf(i.car("a.car")), Names{"ATR"});
  EXPECT_EQ(i.form.seasonsOf(i.car("b.car")), (Names{"ATR", "XYZ"}));
  EXPECT_EQ(i.form.seasonsOf(i.car("c.car")), Names{});
  EXPECT_EQ(i.form.seasonsOf(form::CarTree::classNode(0)), Names{}) << "no car";
  EXPECT_EQ(form::seasonsToolTip(i.form.seasonsOf(i.car("b.car"))), "In seasons ATR, XYZ");
  EXPECT_EQ(form::seasonsToolTip({"ATR"}), "In season ATR");

  const std::vector<form::SelectionMenuItem> menu = form::carTreeMenu(i.form.seasonsOf(i.car("a.car")));
  ASSERT_EQ(menu.size(), 3u);
  EXPECT_EQ(menu[2], (form::SelectionMenuItem{SelectionCommand::openSeason, "Open season ATR", {}, "ATR"}));

  // Moves the ticks and the name away from the season's state, so that what is checked below can
  // only come from opening it.
  i.form.onSelectionCommand(kUntickAll, form::CarTree::kRoot);
  i.form.onCarTicked(i.car("n.car"), true);
  i.window.texts[ControlId::seasonNameBox] = "";
  i.form.onSelectionCommand(menu[2], i.car("a.car"));
  EXPECT_EQ(i.tickedCars(), (Names{"a.car", "b.car", "r.car"})) << "as Open season ticks them";
  EXPECT_EQ(i.window.texts.at(ControlId::seasonNameBox), "Cup");
  // a.car and b.car share team T1; r.car is in Red.
  EXPECT_EQ(i.window.tickedCount, "3 car files ticked in 2 teams");
  EXPECT_EQ(i.window.status, "Season ATR opened: 3 car files ticked, 2 in the race order.");

  // The window answers no unless told otherwise, and the season would then stay.
  i.window.answer = true;  // yes, remove it
  i.form.onRemoveSeason();
  EXPECT_EQ(i.form.seasonsOf(i.car("b.car")), Names{"XYZ"}) << "ATR is gone, from its file and from the car";
}

// Generate cannot tell a season made by finding and whole branches from one clicked car
// by car: the same files, byte for byte, and the same log.
TEST(Finding, ASeasonMadeByFindingWritesWhatClickingEachCarWrites) {
  // Filled inside two separate blocks: each block's installation is gone at its end, so files and
  // log are copied out for the comparison.
  std::map<std::string, std::string> clicked, found;
  std::string clickedLog, foundLog;
  {
    Installation i;
    for (const char* car : {"a.car", "b.car", "c.car", "r.car"}) i.form.onCarTicked(i.car(car), true);
    for (const char* track : {"Monaco", "Monza"}) {
      // Looked up anew for each track, since adding the previous one shifts the positions.
      const Names& all = i.form.trackLists().entries(TrackList::notAdded);
      i.form.onTrackSelected(TrackList::notAdded,
                             static_cast<int>(std::find(all.begin(), all.end(), track) - all.begin()));
      i.form.onAddTrack();
    }
    i.enterEntries("ATR");
    i.form.onGenerate();
    ASSERT_TRUE(i.window.warnings.empty()) << i.window.warnings.front().text;
    clicked = i.gameDataFiles();
    clickedLog = i.window.pane;
  }
  {
    Installation i;
    // Matches the model's name, which shows all cars below it: a, b and c. The next find adds
    // r.car to those ticks and does not replace them.
    i.form.onFindChanged("m1");
    i.form.onSelectionCommand(kTickAll, form::CarTree::kRoot);
    i.form.onFindChanged("r.car");
    i.form.onSelectionCommand(kTickAll, form::CarTree::classNode(0));
    i.form.onFindChanged("mon");
    i.form.onSelectionCommand(kAddAllShown);
    // Shows the full lists again; the ticks and added tracks are kept.
    i.form.onFindChanged("");
    EXPECT_EQ(i.tickedCars(), (Names{"a.car", "b.car", "c.car", "r.car"}));
    i.enterEntries("ATR");
    i.form.onGenerate();
    ASSERT_TRUE(i.window.warnings.empty()) << i.window.warnings.front().text;
    found = i.gameDataFiles();
    foundLog = i.window.pane;
  }
  EXPECT_EQ(found, clicked);
  EXPECT_EQ(foundLog, clickedLog);
  // The new code joins the codes already there, and the key is written in lower case with quotes.
  // The Name line is left alone.
  EXPECT_EQ(found.at("Teams/GT/M1/T1/a.car"), "Name=A\r\nclasses=\"ATR, GT\"\r\n");
  EXPECT_EQ(found.at("Teams/GT/M1/T1/b.car"), "Name=B\r\nclasses=\"ATR, GT, XYZ\"\r\n");
  EXPECT_EQ(found.at("Teams/GT/M2/Red/r.car"), "classes=\"ATR, GT\"\r\n");
  // Even the upper-case key is unchanged, so an unticked car's file is not rewritten in the new
  // form.
  EXPECT_EQ(found.at("Teams/NGT/N1/Red/n.car"), "CLASSES=\"NGT\"\r\n") << "not ticked";
  EXPECT_NE(found.at("ATR.GDB").find("Monaco"), std::string::npos);
}

#endif

}  // namespace
}  // namespace quorvane::testing
