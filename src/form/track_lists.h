#pragma once
// The two track lists: "Tracks not added", filled once from the track catalogue, and
// "Added tracks", whose order top to bottom is the race order; one selection each. The
// model holds the entries and the selections; the window shows them through
// TrackListsView and forwards the user's selections to select().
#include <cstddef>
#include <string>
#include <vector>

#include "diagnostics/debug_log.h"

namespace quorvane::form {

enum class TrackList { notAdded, added };

// How the window follows the lists. Every change to a list comes through here, in the
// order it happens; a list never changes otherwise.
class TrackListsView {
 public:
  virtual ~TrackListsView() = default;
  // The list now holds `names`, in this order, and nothing is selected in it.
  virtual void refillTracks(TrackList list, const std::vector<std::string>& names) = 0;
  // `name` is the new last entry.
  virtual void appendTrack(TrackList list, const std::string& name) = 0;
  // The entry at `index` is gone; the list's selection is now selectedTrack(list).
  virtual void removeTrack(TrackList list, std::size_t index) = 0;
};

class TrackLists {
 public:
  explicit TrackLists(TrackListsView& view);

  const std::vector<std::string>& entries(TrackList list) const;
  // The selected entry's index, or -1 when none is selected.
  int selected(TrackList list) const;
  // The user selected the entry at `index` (-1 or any index out of range: none).
  void select(TrackList list, int index);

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

  TrackListsView& view_;
  List notAdded_;
  List added_;
};

// The log texts of a reorder: "\nstarten av writeArrayList()", then "\nal[i] = " + entry.
void writeArrayList(const std::vector<std::string>& names, DebugLog& log);

}  // namespace quorvane::form
