/*
 * Plays one seeded user session against the form and leaves a record of it in files. `runWindow`
 * starts the form, ticks cars, writes the ticks out, adds tracks and fills the text boxes. It then
 * reports over one descriptor and blocks on the other before generating. Afterwards the recorded
 * boxes and the pane's text are saved. `readTicks` and `readBoxes` parse the same length-prefixed
 * fields, so writer and reader must keep one field order.
 */
#include "hostile/window_run.h"

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>

#include "form/fake_window.h"
#include "form/main_form.h"
#include "installgen/random.h"

namespace quorvane::hostile {

namespace {

using form::CarTree;
using form::ControlId;
using form::TrackList;

void field(std::ostream& out, const std::string& bytes) { out << bytes.size() << '\n' << bytes << '\n'; }

// The length decides where a field ends, so its bytes may hold line breaks: "a\nb" is stored under
// the length 3. A field cut short fails at the closing newline and gives false.
bool readField(std::istream& in, std::string& bytes) {
  std::size_t size = 0;
  if (!(in >> size) || in.get() != '\n') return false;
  bytes.assign(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  return in.get() == '\n';
}

// About half of the car files, and now and then all of them.
std::vector<Tick> tickCars(form::MainForm& form, installgen::Random& random) {
  std::vector<Tick> ticks;
  const bool all = random.oneIn(8);
  const CarTree& tree = form.carTree();
  for (std::size_t k = 0; k < 3; ++k)
    for (form::NodeId model : tree.children(CarTree::classNode(k)))
      for (form::NodeId team : tree.children(model))
        for (form::NodeId car : tree.children(team)) {
          // When `all` is set, the short circuit draws no number per car, so the draws that follow
          // for this seed shift too.
          if (!all && random.oneIn(2)) continue;
          form.onCarTicked(car, true);
          ticks.push_back({static_cast<int>(k), tree.label(model), tree.label(team), tree.label(car)});
        }
  return ticks;
}

void addTracks(form::MainForm& form, installgen::Random& random) {
  const auto count = [&](TrackList list) { return static_cast<std::uint32_t>(form.trackLists().entries(list).size()); };
  // Usually 2 to 4 tracks; about one run in sixteen wants only 0 or 1.
  const int wanted = random.oneIn(16) ? static_cast<int>(random.below(2)) : 2 + static_cast<int>(random.below(3));
  // The count is checked again each round because adding may empty the list, and `below` must not
  // be asked for an index into nothing.
  for (int i = 0; i < wanted && count(TrackList::notAdded) > 0; ++i) {
    form.onTrackSelected(TrackList::notAdded, static_cast<int>(random.below(count(TrackList::notAdded))));
    form.onAddTrack();
  }
  if (count(TrackList::added) > 1 && random.oneIn(2)) {
    form.onTrackSelected(TrackList::added, 1);
    form.onMoveTrackUp();
  }
}

}  // namespace

int runWindow(const WindowRunInput& in) {
  installgen::Random random(in.seed ^ 0x7469636B73ull);  // a stream of its own, apart from the generator's
  testing::FakeWindow window;
  std::ofstream boxes(in.boxFile, std::ios::binary);
  auto form = std::make_unique<form::MainForm>(window, form::FormSeams{&window, &window, &window}, std::cout);
  form->startUp();

  {
    // The block closes the file before "ticked" is sent, so the parent can read complete ticks by
    // then.
    std::ofstream out(in.tickFile, std::ios::binary);
    for (const Tick& t : tickCars(*form, random)) {
      field(out, std::to_string(t.klass));
      field(out, t.model);
      field(out, t.team);
      field(out, t.car);
    }
    if (!out.flush()) return 70;
  }
  addTracks(*form, random);
  window.setText(ControlId::seasonCodeBox, in.seasonCode);
  window.setText(ControlId::seasonNameBox, in.seasonName);
  window.setText(ControlId::iconPathBox, in.iconPath);

  if (::write(in.toParent, "ticked", 6) != 6) return 71;
  char go = 0;
  // A parent that closes its end without sending gives 0 here, and the run ends with 72 without
  // generating.
  if (::read(in.fromParent, &go, 1) != 1) return 72;
  form->onGenerate();
  std::cout.flush();
  // Warnings, then questions (answered "No") and notes: every box the user was shown.
  for (const auto* shown : {&window.warnings, &window.questions, &window.informed})
    for (const Message& m : *shown) {
      field(boxes, m.caption);
      field(boxes, m.text);
    }
  std::ofstream(in.debugLogFile, std::ios::binary) << window.pane;
  form.reset();
  return boxes.flush() ? 0 : 74;
}

std::vector<Tick> readTicks(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<Tick> ticks;
  std::string k, m, t, c;
  // A record counts only when all four fields are read; an incomplete last one is dropped.
  while (readField(in, k) && readField(in, m) && readField(in, t) && readField(in, c))
    ticks.push_back({std::stoi(k), m, t, c});
  return ticks;
}

std::vector<Box> readBoxes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<Box> boxes;
  std::string caption, text;
  while (readField(in, caption) && readField(in, text)) boxes.push_back({caption, text});
  return boxes;
}

}  // namespace quorvane::hostile
