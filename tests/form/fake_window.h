/*
 * Stands in for the real window with plain maps, strings and counters. What the form layer shows
 * is stored for the test to read, and what it asks for is answered from values the test set
 * beforehand. Most calls first run a hook, so a test can act while an action is still under way.
 * Boxes and dialogs return at once instead of waiting for a user.
 */
#pragma once
// A window for the layer's tests: it keeps what the layer shows, answers what the layer
// asks, and records the boxes and dialogs, so the flow runs without any toolkit.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "form/form_view.h"
#include "form/seams.h"

namespace quorvane::testing {

class FakeWindow final : public form::FormView,
                         public form::MessageBoxes,
                         public form::FileDialog,
                         public form::DebugLogPane {
 public:
  using ControlId = form::ControlId;
  using TrackList = form::TrackList;

  // Runs at every call the layer makes to the window, to act in the middle of an action.
  std::function<void()> during = [] {};

  // The comma runs the hook first, so a text the hook changes is already the one returned. A box
  // that was never set reads as empty.
  std::string text(ControlId box) override { return during(), texts[box]; }
  void setText(ControlId box, std::string_view utf8) override { during(), texts[box] = std::string(utf8); }
  // Unlike text(), this throws for a box that has no number yet.
  int number(ControlId box) override { return during(), numbers.at(box); }
  void setNumber(ControlId box, int value) override { during(), numbers[box] = value; }
  // Keeps a count and the tree's size, not the tree.
  void showCarTree(const form::CarTree& tree) override { during(), ++treesShown, shownTreeSize = tree.size(); }
  void showCarTicks(const form::CarTree&) override { during(), ++ticksShown; }
  // Does not run the hook; neither do setTickedCount() and the log pane's three methods.
  void setStatus(std::string_view utf8) override { status = std::string(utf8); }
  void setShown(ControlId control, bool isShown) override { during(), shown[control] = isShown; }
  void setTickedCount(std::string_view utf8) override { tickedCount = std::string(utf8); }
  void showFound(const form::ShownTree&, std::span<const form::NodeId> open) override {
    during();
    ++foundShown;
    // Copied, because a span does not own the nodes it points to.
    opened.assign(open.begin(), open.end());
  }
  void showTicks(std::span<const form::NodeId> cars) override {
    during(), ticksRefreshed.assign(cars.begin(), cars.end());
  }
  void refillTracks(TrackList list, const std::vector<std::string>& names) override { during(), tracks[list] = names; }
  void appendTrack(TrackList list, const std::string& name) override { during(), tracks[list].push_back(name); }
  void removeTrack(TrackList list, std::size_t index) override {
    during();
    // index must be below the list's size. The cast is there because iterator offsets are signed.
    tracks[list].erase(tracks[list].begin() + static_cast<std::ptrdiff_t>(index));
  }

  // Also keeps the log as it stood at this moment, so a test can tell what was logged before the
  // box appeared.
  void warning(const Message& message) override { during(), warnings.push_back(message), paneAtWarning = pane; }
  bool confirm(const Message& message) override { return during(), questions.push_back(message), answer; }
  void inform(const Message& message) override { during(), informed.push_back(message); }
  void showText(const Message& message) override { during(), textsShown.push_back(message); }
  std::string chooseFile(const form::FileDialogRequest& request) override {
    during();
    requests.push_back(request);
    // A cancel is told by getting the suggested name back unchanged.
    return chosenFile.value_or(request.fileName);  // nothing chosen: a cancel
  }
  std::string chooseFolder(const form::FolderDialogRequest& request) override {
    during();
    folderRequests.push_back(request);
    return chosenFolder;  // empty: a cancel
  }

  void replace(std::string_view utf8) override { pane = std::string(utf8); }
  void append(std::string_view utf8) override { pane += utf8; }
  std::string text() override { return pane; }

  std::map<ControlId, std::string> texts;
  std::map<ControlId, int> numbers;
  std::map<TrackList, std::vector<std::string>> tracks;
  int treesShown = 0;
  int ticksShown = 0;
  std::string status;  // the status line
  std::string tickedCount;
  int foundShown = 0;
  std::vector<form::NodeId> opened, ticksRefreshed;  // the last showFound's and showTicks' nodes
  std::vector<Message> questions, informed, textsShown;
  // No by default: a test that wants a question agreed to must set this first.
  bool answer = false;  // what confirm() answers
  std::size_t shownTreeSize = 0;
  std::vector<Message> warnings;
  std::string paneAtWarning;
  std::vector<form::FileDialogRequest> requests;
  std::optional<std::string> chosenFile;
  std::vector<form::FolderDialogRequest> folderRequests;
  std::string chosenFolder;
  std::map<ControlId, bool> shown;
  std::string pane;
};

}  // namespace quorvane::testing
