/*
 * Keeps the names and selection of the two track lists and tells the view about each change.
 * Selections are stored as indexes into the full name vectors, while the view counts only the rows
 * it shows. For the added list the two are equal; for the other, the find text hides entries, so
 * rowOf and indexOfRow translate. Changes to the race order go through refill, which clears the
 * selection and writes to the log.
 */
#include "form/track_lists.h"

#include <algorithm>

#include "diagnostics/fixed_texts.h"

namespace quorvane::form {

TrackLists::TrackLists(TrackListsView& view) : view_(view) {}

const std::vector<std::string>& TrackLists::entries(TrackList list) const { return of(list).names; }

int TrackLists::selected(TrackList list) const { return of(list).selected; }

int TrackLists::selectedRow(TrackList list) const {
  const int s = of(list).selected;
  return list == TrackList::added || s < 0 ? s : rowOf(static_cast<std::size_t>(s));
}

// Takes a row as the view counts it. A row outside the list clears the selection.
void TrackLists::select(TrackList list, int row) {
  List& l = of(list);
  if (list == TrackList::notAdded) row = indexOfRow(row);
  l.selected = row >= 0 && static_cast<std::size_t>(row) < l.names.size() ? row : -1;
}

// The shown entries before the index give the row; -1 for a hidden entry. With A1, B1, A2 and "A"
// typed, index 2 is row 1.
int TrackLists::rowOf(std::size_t index) const {
  if (!find_.foundIn(notAdded_.names[index])) return -1;
  int row = 0;
  for (std::size_t i = 0; i < index; ++i) row += find_.foundIn(notAdded_.names[i]);
  return row;
}

int TrackLists::indexOfRow(int row) const {
  if (row < 0) return -1;
  // The row counts down on matching names only: for row 1 in the same example, A1 lowers it to 0,
  // B1 is passed over and A2 returns index 2.
  for (std::size_t i = 0; i < notAdded_.names.size(); ++i)
    if (find_.foundIn(notAdded_.names[i]) && row-- == 0) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> TrackLists::shownNotAdded() const {
  std::vector<std::string> shown;
  for (const std::string& name : notAdded_.names)
    if (find_.foundIn(name)) shown.push_back(name);
  return shown;
}

void TrackLists::narrow(std::string_view text) {
  find_ = FindText(text);
  // The selected entry may be hidden by the new text, and the refilled box starts without a
  // selection.
  notAdded_.selected = -1;
  view_.refillTracks(TrackList::notAdded, shownNotAdded());
}

void TrackLists::addAllShown() {
  std::vector<std::string> kept;
  for (const std::string& name : notAdded_.names) {
    if (!find_.foundIn(name)) {
      kept.push_back(name);
      continue;
    }
    added_.names.push_back(name);
    view_.appendTrack(TrackList::added, name);
  }
  // The hidden names stay, in their old order.
  notAdded_ = {std::move(kept), -1};
  view_.refillTracks(TrackList::notAdded, {});  // it showed only what went
}

void TrackLists::refill(TrackList list, std::vector<std::string> names, DebugLog& log) {
  List& l = of(list);
  l.names = std::move(names);
  l.selected = -1;
  // The added list is never narrowed, so it goes to the view whole.
  view_.refillTracks(list, list == TrackList::added ? l.names : shownNotAdded());
  log.append(fixed::kRefreshed);
  log.append(fixed::kShown);
}

void TrackLists::append(TrackList list, const std::string& name) {
  of(list).names.push_back(name);
  // A name the find text hides is stored but not shown; it appears once the text no longer
  // excludes it.
  if (list == TrackList::added || find_.foundIn(name)) view_.appendTrack(list, name);
}

// The lists leave the box without a selection when the selected entry goes, so a second
// press does nothing until the user chooses again.
void TrackLists::remove(TrackList list, std::size_t index) {
  List& l = of(list);
  // Must come before the erase, since rowOf reads the name at this index. A hidden entry gives -1,
  // and the view is then not told.
  const int row = list == TrackList::added ? static_cast<int>(index) : rowOf(index);
  l.names.erase(l.names.begin() + static_cast<std::ptrdiff_t>(index));
  const int removed = static_cast<int>(index);
  // Keeps the selection on the same entry when one before it goes: with 3 selected, removing 1
  // leaves 2.
  if (l.selected == removed)
    l.selected = -1;
  else if (l.selected > removed)
    --l.selected;
  if (row >= 0) view_.removeTrack(list, static_cast<std::size_t>(row));
}

void TrackLists::fillNotAdded(const std::vector<std::string>& names, DebugLog& log) {
  refill(TrackList::notAdded, names, log);
}

void TrackLists::clear() {
  for (TrackList list : {TrackList::notAdded, TrackList::added}) {
    // The find text is kept, so it still applies to whatever is filled in next.
    of(list) = {};
    view_.refillTracks(list, {});
  }
}

void TrackLists::addSelected() {
  const int s = notAdded_.selected;
  if (s < 0) return;
  const std::string name = notAdded_.names[static_cast<std::size_t>(s)];
  append(TrackList::added, name);
  const auto first = std::find(notAdded_.names.begin(), notAdded_.names.end(), name);
  remove(TrackList::notAdded, static_cast<std::size_t>(first - notAdded_.names.begin()));
}

void TrackLists::removeSelected() {
  const int s = added_.selected;
  if (s < 0) return;
  // A copy, because remove erases the entry before append needs its name.
  const std::string name = added_.names[static_cast<std::size_t>(s)];
  remove(TrackList::added, static_cast<std::size_t>(s));
  append(TrackList::notAdded, name);
}

// The new order is logged before the refill logs its own texts.
void TrackLists::reorder(std::vector<std::string> names, DebugLog& log) {
  writeArrayList(names, log);
  refill(TrackList::added, std::move(names), log);
}

void TrackLists::moveSelectedUp(DebugLog& log) { moveSelected(-1, log); }

void TrackLists::moveSelectedDown(DebugLog& log) { moveSelected(+1, log); }

// The selected entry one place up (-1) or down (+1): taken out, put back there, and the
// list written out again with its texts. At either end nothing happens.
void TrackLists::moveSelected(int by, DebugLog& log) {
  const int s = added_.selected;
  const int to = s + by;
  if (s < 0 || to < 0 || static_cast<std::size_t>(to) >= added_.names.size()) return;
  std::vector<std::string> names = added_.names;
  const std::string chosen = names[static_cast<std::size_t>(s)];
  log.append(std::string(fixed::kSelectedTrack) + chosen);
  names.erase(names.begin() + s);
  // The index needs no correction after the erase. In A, B, C, moving A down erases it and inserts
  // at 1, giving B, A, C; moving C up also inserts at 1, giving A, C, B.
  names.insert(names.begin() + to, chosen);
  reorder(std::move(names), log);
}

// Pools both lists and takes out one entry for each name given, so earlier added tracks that are
// not named go back to the end of the other list. With A, B not added and C added, the order B, C
// leaves A. A name found in neither list still becomes part of the race order.
void TrackLists::setRaceOrder(const std::vector<std::string>& names) {
  std::vector<std::string> notAdded = notAdded_.names;
  notAdded.insert(notAdded.end(), added_.names.begin(), added_.names.end());
  for (const std::string& name : names)
    if (auto at = std::find(notAdded.begin(), notAdded.end(), name); at != notAdded.end()) notAdded.erase(at);
  notAdded_ = {std::move(notAdded), -1};
  added_ = {names, -1};
  view_.refillTracks(TrackList::notAdded, shownNotAdded());
  view_.refillTracks(TrackList::added, added_.names);
}

// Reading the order also writes each name to the log, so every call adds those texts again.
std::vector<std::string> TrackLists::raceOrder(DebugLog& log) const {
  for (const std::string& name : added_.names) log.append("\n" + name + "\n");
  return added_.names;
}

void writeArrayList(const std::vector<std::string>& names, DebugLog& log) {
  log.append(fixed::kRaceOrderStart);
  for (std::size_t i = 0; i < names.size(); ++i) log.append("\nal[" + std::to_string(i) + "] = " + names[i]);
}

}  // namespace quorvane::form
