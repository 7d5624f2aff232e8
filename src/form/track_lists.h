#pragma once
// The two track lists: "Tracks not added", filled once from the track catalogue, and
// "Added tracks", whose order top to bottom is the race order; one selection each. The
// model holds the entries and the selections; the window shows them through
// TrackListsView and forwards the user's selections to select(). While the user finds,
// "Tracks not added" shows only the entries that hold the find box's text.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/debug_log.h"
#include "form/find_text.h"

namespace quorvane::form {

enum class TrackList { notAdded, added };

// How the window follows the lists. Every change to what a list shows comes through
// here, in the order it happens; a list never changes otherwise. Indices are rows of what
// the window shows, which for a narrowed "Tracks not added" are its shown entries only.
class TrackListsView {
 public:
  virtual ~TrackListsView() = default;
  // The list now holds `names`, in this order, and nothing is selected in it.
  virtual void refillTracks(TrackList list, const std::vector<std::string>& names) = 0;
  // `name` is the new last entry.
  virtual void appendTrack(TrackList list, const std::string& name) = 0;
  // The entry at `index` is gone; the list's selection is now selectedRow(list).
  virtual void removeTrack(TrackList list, std::size_t index) = 0;
};

class TrackLists {
 public:
  explicit TrackLists(TrackListsView& view);

  const std::vector<std::string>& entries(TrackList list) const;
  // The selected entry's index in entries(), or -1 when none is selected.
  int selected(TrackList list) const;
  // The same as a row of what the window shows.
  int selectedRow(TrackList list) const;
  // The user selected the entry shown at `row` (-1 or any row out of range: none).
  void select(TrackList list, int row);

  // Finding: "Tracks not added" shows only the entries that contain `text`, letter case
  // ignored (all of them for an empty text), and nothing is selected in it. The race order
  // and the entries themselves stay as they are.
  void narrow(std::string_view text);
  // What "Tracks not added" shows, top to bottom.
  std::vector<std::string> shownNotAdded() const;

  // "Add all shown": every entry "Tracks not added" shows goes, top to bottom, to the end
  // of "Added tracks", and leaves "Tracks not added". Writes nothing to the log.
  void addAllShown();

  // Start-up: "Tracks not added" holds `names`; then "\nrefreshed" and "\nshow" go to the log.
  void fillNotAdded(const std::vector<std::string>& names, DebugLog& log);

  // Both lists empty, as the window is made; writes nothing to the log.
  void clear();

  // "->": the selected entry of "Tracks not added" goes to the end of "Added tracks" and
  // the first entry of the same name (not necessarily the selected one) leaves "Tracks
  // not added". Nothing selected, nothing happens. Writes nothing to the log.
  void addSelected();

  // "<-": the selected added track leaves the season and goes to the end of "Tracks not
  // added". Nothing selected, nothing happens. Writes nothing to the log.
  void removeSelected();

  // "Up" / "Down": the selected added track changes places with the one above / below.
  // The list is rebuilt, so nothing is selected afterwards. Without such a neighbour (or
  // without a selection) nothing happens and nothing is written. The log gets the
  // selected entry's text, the new list (writeArrayList) and the refill's texts.
  void moveSelectedUp(DebugLog& log);
  void moveSelectedDown(DebugLog& log);

  // An opened season's race order: "Added tracks" holds `names`, each taken out of
  // "Tracks not added" (its first entry of that name, where there is one), and the tracks
  // added before go back to "Tracks not added". Nothing is selected; writes nothing.
  void setRaceOrder(const std::vector<std::string>& names);

  // The race order; each name is also written to the log as "\n" + name + "\n".
  std::vector<std::string> raceOrder(DebugLog& log) const;

 private:
  void refill(TrackList list, std::vector<std::string> names, DebugLog& log);
  void moveSelected(int by, DebugLog& log);
  void reorder(std::vector<std::string> names, DebugLog& log);
  void remove(TrackList list, std::size_t index);
  void append(TrackList list, const std::string& name);

  struct List {
    std::vector<std::string> names;
    int selected = -1;
  };
  List& of(TrackList list) { return list == TrackList::added ? added_ : notAdded_; }
  const List& of(TrackList list) const { return list == TrackList::added ? added_ : notAdded_; }

  // Where entry `index` of "Tracks not added" is shown, or -1; and back.
  int rowOf(std::size_t index) const;
  int indexOfRow(int row) const;

  TrackListsView& view_;
  List notAdded_;
  List added_;
  FindText find_{""};
};

// The log texts of a reorder: "\nstarten av writeArrayList()", then "\nal[i] = " + entry.
void writeArrayList(const std::vector<std::string>& names, DebugLog& log);

}  // namespace quorvane::form
