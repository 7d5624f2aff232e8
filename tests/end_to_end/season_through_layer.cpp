// The Linux side of the end-to-end comparison: the window layer run as the Linux window
// runs it, with an in-memory view in place of the widgets, on the installation that
// WINEPREFIX names. Does what drive_window does through the Win32 window:
//
//   season_through_layer startup                  the start-up's console trace
//   season_through_layer season CODE NAME ICON    the same season, generated
//
// Exit status 1 when a message box was shown.
#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include "form/main_form.h"

namespace {

using namespace quorvane;
using form::ControlId;

class MemoryView final : public form::FormView {
 public:
  std::string text(ControlId box) override { return texts[box]; }
  void setText(ControlId box, std::string_view utf8) override { texts[box] = std::string(utf8); }
  int number(ControlId box) override { return numbers[box]; }
  void setNumber(ControlId box, int value) override { numbers[box] = value; }
  void showCarTree(const form::CarTree&) override {}
  void refillTracks(form::TrackList, const std::vector<std::string>&) override {}
  void appendTrack(form::TrackList, const std::string&) override {}
  void removeTrack(form::TrackList, std::size_t) override {}

  std::map<ControlId, std::string> texts;
  std::map<ControlId, int> numbers;
};

class Boxes final : public form::MessageBoxes {
 public:
  void warning(const Message& m) override {
    std::cerr << "message box: " << m.caption << ": " << m.text << "\n";
    shown = true;
  }
  bool shown = false;
};

class NoDialog final : public form::FileDialog {
 public:
  std::string chooseFile(const form::FileDialogRequest&) override { return {}; }
};

class Pane final : public form::DebugLogPane {
 public:
  void replace(std::string_view utf8) override { text_ = utf8; }
  void append(std::string_view utf8) override { text_ += utf8; }
  std::string text() override { return text_; }

 private:
  std::string text_;
};

// The first car node below `node`, depth first, `depth` levels down.
std::optional<form::NodeId> firstCar(const form::CarTree& tree, form::NodeId node, int depth) {
  if (depth == 0) return node;
  for (form::NodeId child : tree.children(node))
    if (auto car = firstCar(tree, child, depth - 1)) return car;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (!(mode == "startup" && argc == 2) && !(mode == "season" && argc == 5)) {
    std::cerr << "usage: season_through_layer startup | season CODE NAME ICON\n";
    return 2;
  }
  MemoryView view;
  Boxes boxes;
  NoDialog dialog;
  Pane pane;
  form::MainForm form(view, {&boxes, &dialog, &pane}, std::cout);
  form.startUp();
  if (mode == "season") {
    view.texts[ControlId::seasonCodeBox] = argv[2];
    view.texts[ControlId::seasonNameBox] = argv[3];
    view.texts[ControlId::iconPathBox] = argv[4];
    for (std::size_t c = 0; c < 3; ++c)
      if (auto car = firstCar(form.carTree(), form::CarTree::classNode(c), 3)) form.onCarTicked(*car, true);
    for (int i = 0; i < 2; ++i) {
      form.onTrackSelected(form::TrackList::notAdded, 0);
      form.onAddTrack();
    }
    form.onGenerate();
  }
  return boxes.shown ? 1 : 0;
}
