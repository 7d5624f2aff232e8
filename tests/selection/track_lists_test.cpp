// The two track lists and their debug texts.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QWidget>

#include "diagnostics/debug_log.h"
#include "selection/track_lists.h"

namespace quorvane::selection {
namespace {

using Names = std::vector<std::string>;

class TrackLists : public ::testing::Test {
 protected:
  TrackLists() {
    for (QListWidget* box : {&nonadded, &added}) box->setSelectionMode(QAbstractItemView::SingleSelection);
  }
  // The added list as the user builds it: select each name in turn and press "->".
  void add(const Names& names) {
    for (const std::string& name : names) {
      // Stops at the first row with the name, so of two equal names the upper one is selected.
      for (int i = 0; i < nonadded.count(); ++i) {
        if (nonadded.item(i)->text() == QString::fromStdString(name)) {
          nonadded.setCurrentRow(i);
          break;
        }
      }
      addNonTrack(nonadded, added);
    }
  }
  void select(QListWidget& box, int row) { box.setCurrentRow(row); }

  QWidget window;  // the lists are shown inside a window, never as windows of their own
  // The lists are members, not heap objects, so they must be declared after window. They are then
  // destroyed first and leave their parent, which would otherwise try to delete them as its
  // children.
  QListWidget nonadded{&window};
  QListWidget added{&window};
  TextDebugLog log;
};

TEST_F(TrackLists, RefillReplacesTheContentAndReports) {
  addTracks2(nonadded, {"Old"}, log);
  addTracks2(nonadded, {"Monza", "Spa", "Monza"}, log);
  // The earlier "Old" is gone, while the repeated Monza is kept: a refill replaces everything but
  // does not remove duplicates.
  EXPECT_EQ(entries(nonadded), (Names{"Monza", "Spa", "Monza"}));
  EXPECT_EQ(log.text(), "\nrefreshed\nshow\nrefreshed\nshow");
  // An empty refill still clears the list and writes the same two log lines.
  addTracks2(nonadded, {}, log);
  EXPECT_EQ(entries(nonadded), Names{});
  EXPECT_EQ(log.text(), "\nrefreshed\nshow\nrefreshed\nshow\nrefreshed\nshow");
}

TEST_F(TrackLists, AddingGoesToTheEndWhateverThePlaceItCameFrom) {
  addTracks2(nonadded, {"C", "A", "X", "B"}, log);
  log.set("");
  add({"A", "B"});
  // After A and B have moved, C and X are left, so row 0 is C. It lands behind A and B although it
  // stood first in its own list.
  select(nonadded, 0);  // the first entry moves like any other
  addNonTrack(nonadded, added);
  EXPECT_EQ(entries(added), (Names{"A", "B", "C"}));
  EXPECT_EQ(entries(nonadded), Names{"X"});
  EXPECT_EQ(selectedIndex(nonadded), -1);
  EXPECT_EQ(log.text(), "");
}

TEST_F(TrackLists, ADuplicateNameLeavesFromTheTop) {
  addTracks2(nonadded, {"X", "Dup", "Y", "Dup"}, log);
  // Row 3 is the lower Dup, but the entry is taken out by name and the upper one at row 1 goes: X,
  // Y, Dup remain. The lower one is then at row 2 and leaves next.
  select(nonadded, 3);
  addNonTrack(nonadded, added);
  EXPECT_EQ(entries(added), Names{"Dup"});
  EXPECT_EQ(entries(nonadded), (Names{"X", "Y", "Dup"}));
  select(nonadded, 2);
  addNonTrack(nonadded, added);
  EXPECT_EQ(entries(added), (Names{"Dup", "Dup"}));
  EXPECT_EQ(entries(nonadded), (Names{"X", "Y"}));
}

TEST_F(TrackLists, UpOnTheLastOfThreeWritesTheRebuiltListAndClearsTheSelection) {
  addTracks2(nonadded, {"A", "B", "C"}, log);
  add({"A", "B", "C"});
  log.set("");
  select(added, 2);
  moveTrackUp(added, log);
  EXPECT_EQ(entries(added), (Names{"A", "C", "B"}));
  EXPECT_EQ(selectedIndex(added), -1);
  // The first line names the track that was selected, while the al lines already show the order
  // after the swap, with C at index 1. The last two lines are those of a refill, which is also why
  // the selection is gone.
  EXPECT_EQ(log.text(),
            "\naddedTracks->Items[addedTracks->SelectedIndex]->ToString() = C"
            "\nstarten av writeArrayList()"
            "\nal[0] = A"
            "\nal[1] = C"
            "\nal[2] = B"
            "\nrefreshed"
            "\nshow");
}

TEST_F(TrackLists, DownOnTheFirstOfThree) {
  addTracks2(nonadded, {"A", "B", "C"}, log);
  add({"A", "B", "C"});
  log.set("");
  select(added, 0);
  moveTrackDown(added, log);
  EXPECT_EQ(entries(added), (Names{"B", "A", "C"}));
  EXPECT_EQ(selectedIndex(added), -1);
  // The same sequence as for a move up: A is named as selected, then listed at index 1 behind B.
  EXPECT_EQ(log.text(),
            "\naddedTracks->Items[addedTracks->SelectedIndex]->ToString() = A"
            "\nstarten av writeArrayList()"
            "\nal[0] = B"
            "\nal[1] = A"
            "\nal[2] = C"
            "\nrefreshed"
            "\nshow");
}

TEST_F(TrackLists, MovesWithoutANeighbourDoNothing) {
  addTracks2(nonadded, {"A", "B"}, log);
  add({"A", "B"});
  log.set("");
  select(added, 0);
  moveTrackUp(added, log);
  select(added, 1);
  moveTrackDown(added, log);
  // Clearing the selection leaves Qt's current row at 1. The moves must therefore go by the
  // selection; going by the current row, the call to moveTrackUp would swap B with A.
  added.clearSelection();
  moveTrackUp(added, log);
  moveTrackDown(added, log);
  EXPECT_EQ(entries(added), (Names{"A", "B"}));
  // A move that is turned down leaves no trace, so the check for a neighbour comes before the
  // first log line.
  EXPECT_EQ(log.text(), "");
}

TEST_F(TrackLists, RemovingAnAddedTrackPutsItAtTheEndOfTheOthers) {
  addTracks2(nonadded, {"A", "B", "C", "D", "E"}, log);
  add({"A", "B", "C"});
  log.set("");
  // Taking A, B and C leaves D, E. Row 2 is C, which goes behind E, and row 0 is then A, which
  // goes behind C: D, E, C, A.
  for (int row : {2, 0}) {  // the last, then the first
    select(added, row);
    removeAddedTrack(added, nonadded);
  }
  EXPECT_EQ(entries(added), Names{"B"});
  EXPECT_EQ(entries(nonadded), (Names{"D", "E", "C", "A"}));
  EXPECT_EQ(selectedIndex(added), -1);
  added.clearSelection();
  removeAddedTrack(added, nonadded);
  EXPECT_EQ(entries(added), Names{"B"});
  EXPECT_EQ(log.text(), "");
}

TEST_F(TrackLists, RaceOrderIsWrittenBetweenLineBreaks) {
  EXPECT_EQ(getCheckedTracks2(added, log), Names{});
  EXPECT_EQ(log.text(), "");
  addTracks(added, {"A", "B"}, log);
  // addTracks writes its own lines to the log, which would otherwise stand before the text checked
  // here.
  log.set("");
  EXPECT_EQ(getCheckedTracks2(added, log), (Names{"A", "B"}));
  // Each name has a break on both sides, so two neighbours are separated by an empty line. An
  // empty list, as above, writes nothing.
  EXPECT_EQ(log.text(), "\nA\n\nB\n");
}

TEST_F(TrackLists, NamesThatAreNotUtf8SurviveTheRoundTrip) {
  // FC alone is not valid UTF-8, so converting it to a QString and back would lose the byte.
  const std::string latin1 = "N\xFCrburgring";
  addTracks2(nonadded, {latin1, "Spa"}, log);
  select(nonadded, 0);
  addNonTrack(nonadded, added);
  select(added, 0);
  moveTrackDown(added, log);  // no neighbour: stays
  addTracks2(nonadded, {"Spa"}, log);
  select(nonadded, 0);
  addNonTrack(nonadded, added);
  select(added, 1);
  // Moves Spa from row 1 above the Latin-1 name. This rebuilds the added list, so the exact bytes
  // have to survive the rebuild as well as the move between the lists.
  moveTrackUp(added, log);
  EXPECT_EQ(getCheckedTracks2(added, log), (Names{"Spa", latin1}));
}

}  // namespace
}  // namespace quorvane::selection
