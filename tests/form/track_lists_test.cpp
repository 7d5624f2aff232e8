// The two track lists, their debug texts, and what a window is told so that it shows them.
#include "form/track_lists.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "diagnostics/debug_log.h"

namespace quorvane::form {
namespace {

using Names = std::vector<std::string>;

// A window's lists, kept only from what the model tells it; a removal of the selected
// entry leaves no selection, and one above it moves the selection up with the entries.
class MirrorView final : public TrackListsView {
 public:
  // Replaces the whole list, so nothing of an earlier fill can linger in the mirror.
  void refillTracks(TrackList list, const Names& names) override { shown[list] = names; }
  void appendTrack(TrackList list, const std::string& name) override { shown[list].push_back(name); }
  void removeTrack(TrackList list, std::size_t index) override {
    Names& n = shown[list];
    // The index counts the rows this view shows, which under a narrowed list are fewer than the
    // model's entries. A bad index fails the test and returns here, before erase would run past
    // the end.
    ASSERT_LT(index, n.size());
    n.erase(n.begin() + static_cast<std::ptrdiff_t>(index));
  }
  // Reading a list nobody has filled creates it empty, so a test that leaves one list untouched
  // still compares equal in TearDown.
  std::map<TrackList, Names> shown;
};

class TrackListsTest : public ::testing::Test {
 protected:
  // The added list as the user builds it: select each name in turn and press "->".
  void add(const Names& names) {
    // The position is looked up anew for each name because every add shortens the list. It is a
    // position among all entries, while select takes a row of the window, so add is for use while
    // the list is not narrowed. A name that is not there gives the row past the end, which selects
    // nothing, and the add then does nothing.
    for (const std::string& name : names) {
      const Names& all = lists.entries(TrackList::notAdded);
      lists.select(TrackList::notAdded, static_cast<int>(std::find(all.begin(), all.end(), name) - all.begin()));
      lists.addSelected();
    }
  }
  // Returns a copy, so a result kept by a test does not change with later moves.
  Names added() const { return lists.entries(TrackList::added); }
  Names notAdded() const { return lists.entries(TrackList::notAdded); }
  // Runs after every test, so each sequence of fills, moves and removals is also checked for what
  // the window was told on the way.
  void TearDown() override {
    // The window shows exactly what the model holds, or of "Tracks not added" what it shows.
    EXPECT_EQ(view.shown[TrackList::added], added());
    EXPECT_EQ(view.shown[TrackList::notAdded], lists.shownNotAdded());
  }

  // Declared before lists, which takes a reference to it on construction: members are built in
  // this order and destroyed in reverse.
  MirrorView view;
  TrackLists lists{view};
  TextDebugLog log;
};

TEST_F(TrackListsTest, RefillReplacesTheContentAndReports) {
  lists.fillNotAdded({"Old"}, log);
  // Gives the second fill a selection to clear; without it the check for -1 would pass trivially.
  lists.select(TrackList::notAdded, 0);
  lists.fillNotAdded({"Monza", "Spa", "Monza"}, log);
  EXPECT_EQ(notAdded(), (Names{"Monza", "Spa", "Monza"}));
  EXPECT_EQ(lists.selected(TrackList::notAdded), -1);
  // The log grows with each fill: every one adds "refreshed" and "show", also the fill with no
  // tracks below.
  EXPECT_EQ(log.text(), "\nrefreshed\nshow\nrefreshed\nshow");
  lists.fillNotAdded({}, log);
  EXPECT_EQ(notAdded(), Names{});
  EXPECT_EQ(log.text(), "\nrefreshed\nshow\nrefreshed\nshow\nrefreshed\nshow");
}

TEST_F(TrackListsTest, AddingGoesToTheEndWhateverThePlaceItCameFrom) {
  lists.fillNotAdded({"C", "A", "X", "B"}, log);
  // Drops what the fill wrote, so the empty log at the end speaks for the adds alone.
  log.set("");
  add({"A", "B"});
  // After A and B have left, the list is C, X, so row 0 is C.
  lists.select(TrackList::notAdded, 0);  // the first entry moves like any other
  lists.addSelected();
  EXPECT_EQ(added(), (Names{"A", "B", "C"}));
  EXPECT_EQ(notAdded(), Names{"X"});
  EXPECT_EQ(lists.selected(TrackList::notAdded), -1);
  lists.addSelected();  // nothing selected: nothing happens
  EXPECT_EQ(added(), (Names{"A", "B", "C"}));
  EXPECT_EQ(log.text(), "");
}

TEST_F(TrackListsTest, ADuplicateNameLeavesFromTheTop) {
  lists.fillNotAdded({"X", "Dup", "Y", "Dup"}, log);
  // Row 3 is the lower "Dup". The entry is taken out by name from the top, so the one at 1 leaves
  // and the selected one slides from 3 to 2.
  lists.select(TrackList::notAdded, 3);
  lists.addSelected();
  EXPECT_EQ(added(), Names{"Dup"});
  EXPECT_EQ(notAdded(), (Names{"X", "Y", "Dup"}));
  // The upper entry left, not the selected one: the selection moves up with its entry.
  EXPECT_EQ(lists.selected(TrackList::notAdded), 2);
  // The selection is still on the remaining "Dup", so a second press moves that one too, and only
  // then is nothing selected.
  lists.addSelected();
  EXPECT_EQ(added(), (Names{"Dup", "Dup"}));
  EXPECT_EQ(notAdded(), (Names{"X", "Y"}));
  EXPECT_EQ(lists.selected(TrackList::notAdded), -1);
}

TEST_F(TrackListsTest, UpOnTheLastOfThreeWritesTheRebuiltListAndClearsTheSelection) {
  lists.fillNotAdded({"A", "B", "C"}, log);
  add({"A", "B", "C"});
  log.set("");
  // Row 2 is C, which changes places with B above it. The log names the moved track first, then
  // lists the order after the move.
  lists.select(TrackList::added, 2);
  lists.moveSelectedUp(log);
  EXPECT_EQ(added(), (Names{"A", "C", "B"}));
  EXPECT_EQ(lists.selected(TrackList::added), -1);
  EXPECT_EQ(log.text(),
            "\naddedTracks->Items[addedTracks->SelectedIndex]->ToString() = C"
            "\nstarten av writeArrayList()"
            "\nal[0] = A"
            "\nal[1] = C"
            "\nal[2] = B"
            "\nrefreshed"
            "\nshow");
}

TEST_F(TrackListsTest, DownOnTheFirstOfThree) {
  lists.fillNotAdded({"A", "B", "C"}, log);
  add({"A", "B", "C"});
  log.set("");
  // Row 0 is A, which changes places with B below it; C keeps its place. The log again shows the
  // new order, not the old one.
  lists.select(TrackList::added, 0);
  lists.moveSelectedDown(log);
  EXPECT_EQ(added(), (Names{"B", "A", "C"}));
  EXPECT_EQ(lists.selected(TrackList::added), -1);
  EXPECT_EQ(log.text(),
            "\naddedTracks->Items[addedTracks->SelectedIndex]->ToString() = A"
            "\nstarten av writeArrayList()"
            "\nal[0] = B"
            "\nal[1] = A"
            "\nal[2] = C"
            "\nrefreshed"
            "\nshow");
}

TEST_F(TrackListsTest, MovesWithoutANeighbourOrASelectionDoNothing) {
  lists.fillNotAdded({"A", "B"}, log);
  add({"A", "B"});
  log.set("");
  lists.select(TrackList::added, 0);
  lists.moveSelectedUp(log);
  lists.select(TrackList::added, 1);
  lists.moveSelectedDown(log);
  // With two entries, 2 is the first row past the end. Each such row must clear the selection left
  // by the moves before, so neither move has anything to act on.
  for (int none : {-1, 2, 99}) {
    lists.select(TrackList::added, none);
    EXPECT_EQ(lists.selected(TrackList::added), -1);
    lists.moveSelectedUp(log);
    lists.moveSelectedDown(log);
  }
  EXPECT_EQ(added(), (Names{"A", "B"}));
  EXPECT_EQ(log.text(), "");
}

TEST_F(TrackListsTest, RemovingAnAddedTrackPutsItAtTheEndOfTheOthers) {
  lists.fillNotAdded({"A", "B", "C", "D", "E"}, log);
  add({"A", "B", "C"});
  log.set("");
  // Row 2 is C, and once it has gone row 0 is still A. They join the others in the order of
  // removal, giving D, E, C, A, not their old places.
  for (int row : {2, 0}) {  // the last, then the first
    lists.select(TrackList::added, row);
    lists.removeSelected();
  }
  EXPECT_EQ(added(), Names{"B"});
  EXPECT_EQ(notAdded(), (Names{"D", "E", "C", "A"}));
  EXPECT_EQ(lists.selected(TrackList::added), -1);
  lists.removeSelected();
  EXPECT_EQ(added(), Names{"B"});
  EXPECT_EQ(log.text(), "");
}

TEST_F(TrackListsTest, RaceOrderIsWrittenBetweenLineBreaks) {
  EXPECT_EQ(lists.raceOrder(log), Names{});
  EXPECT_EQ(log.text(), "");
  lists.fillNotAdded({"A", "B"}, log);
  add({"A", "B"});
  log.set("");
  // Each name is written with a line break before and after it, which leaves an empty line between
  // two names. An empty order writes nothing at all.
  EXPECT_EQ(lists.raceOrder(log), (Names{"A", "B"}));
  EXPECT_EQ(log.text(), "\nA\n\nB\n");
}

// The window's rows are those it shows; the model keeps every entry behind them.
TEST_F(TrackListsTest, FindingNarrowsTracksNotAddedAndItsRowsFollow) {
  lists.fillNotAdded({"Monza", "Spa", "Monaco", "Brno", "MONTMELO"}, log);
  add({"Brno"});
  log.set("");
  // Row 1 is Spa, as Brno has already left. Spa does not contain "mon", so narrowing hides the
  // selected track.
  lists.select(TrackList::notAdded, 1);
  lists.narrow("mon");
  EXPECT_EQ(lists.shownNotAdded(), (Names{"Monza", "Monaco", "MONTMELO"}));
  EXPECT_EQ(view.shown[TrackList::notAdded], lists.shownNotAdded());
  EXPECT_EQ(lists.selected(TrackList::notAdded), -1);

  lists.select(TrackList::notAdded, 1);  // Monaco, the third entry
  EXPECT_EQ(lists.selected(TrackList::notAdded), 2);
  EXPECT_EQ(lists.selectedRow(TrackList::notAdded), 1);
  // Here the two counts differ: the model drops entry 2, while the window must be told to remove
  // row 1.
  lists.addSelected();
  EXPECT_EQ(added(), (Names{"Brno", "Monaco"}));
  EXPECT_EQ(view.shown[TrackList::notAdded], (Names{"Monza", "MONTMELO"}));

  lists.select(TrackList::added, 0);
  lists.removeSelected();  // Brno goes back, but is not shown
  EXPECT_EQ(notAdded(), (Names{"Monza", "Spa", "MONTMELO", "Brno"}));
  EXPECT_EQ(view.shown[TrackList::notAdded], (Names{"Monza", "MONTMELO"}));
  // Four entries remain but only two rows are shown, so row 5 lies outside both.
  lists.select(TrackList::notAdded, 5);
  EXPECT_EQ(lists.selected(TrackList::notAdded), -1) << "no such row";

  lists.narrow("");
  EXPECT_EQ(view.shown[TrackList::notAdded], notAdded());
  EXPECT_EQ(log.text(), "") << "finding writes nothing";
}

TEST_F(TrackListsTest, AddAllShownTakesTheShownTracksInTheirOrder) {
  lists.fillNotAdded({"Spa", "Monza", "Brno", "Monaco", "Monza"}, log);
  add({"Brno"});
  log.set("");
  // Letter case does not count in either direction: "MON" finds Monza here, as "mon" found
  // MONTMELO above. The duplicate Monza is shown twice and both go over.
  lists.narrow("MON");
  lists.addAllShown();
  EXPECT_EQ(added(), (Names{"Brno", "Monza", "Monaco", "Monza"}));
  EXPECT_EQ(notAdded(), Names{"Spa"});
  EXPECT_EQ(view.shown[TrackList::notAdded], Names{});
  lists.narrow("");
  lists.addAllShown();
  EXPECT_EQ(added(), (Names{"Brno", "Monza", "Monaco", "Monza", "Spa"}));
  EXPECT_EQ(notAdded(), Names{});
  lists.addAllShown();  // nothing left: nothing happens
  EXPECT_EQ(added().size(), 5u);
  EXPECT_EQ(log.text(), "");
}

TEST_F(TrackListsTest, NamesThatAreNotUtf8SurviveTheRoundTrip) {
  // The byte FC never occurs in UTF-8, so any conversion on the way through the lists would show
  // as a changed name.
  const std::string latin1 = "N\xFCrburgring";
  lists.fillNotAdded({latin1, "Spa"}, log);
  add({latin1, "Spa"});
  lists.select(TrackList::added, 1);
  lists.moveSelectedUp(log);
  EXPECT_EQ(lists.raceOrder(log), (Names{"Spa", latin1}));
}

}  // namespace
}  // namespace quorvane::form
