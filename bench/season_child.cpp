// The season menu's commands and Generate through the window, each timed from the
// handler's call to its return with its boxes answered at once, in the same rounds as
// the least file work each needs (floors.h).
#include <QAbstractItemModel>
#include <QApplication>
#include <QListWidget>
#include <memory>

#include "children.h"
#include "floors.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "qt/layout_scale.h"
#include "qt/main_window.h"

namespace quorvane::bench {
using namespace quorvane::qt;  // the window measured

namespace {

// Every question is answered Yes, every box closed at once; what they said is counted.
class AnsweringBoxes final : public form::MessageBoxes {
 public:
  void warning(const Message&) override { ++warnings; }
  bool confirm(const Message&) override { return ++questions, true; }
  void inform(const Message&) override {}
  void showText(const Message&) override {}
  int warnings = 0, questions = 0;
};

class ChosenFile final : public form::FileDialog {
 public:
  explicit ChosenFile(std::string path) : path_(std::move(path)) {}
  std::string chooseFile(const form::FileDialogRequest&) override { return path_; }

 private:
  std::string path_;
};

// The car nodes below "All cars", in tree order.
std::vector<QPersistentModelIndex> carNodes(const QAbstractItemModel& tree, const QModelIndex& parent, int depth) {
  std::vector<QPersistentModelIndex> cars;
  for (int row = 0; row < tree.rowCount(parent); ++row) {
    const QModelIndex child = tree.index(row, 0, parent);
    if (depth == 4) {
      cars.emplace_back(child);
      continue;
    }
    for (const QPersistentModelIndex& car : carNodes(tree, child, depth + 1)) cars.push_back(car);
  }
  return cars;
}

std::vector<std::string> native(const std::vector<std::string>& paths) {
  std::vector<std::string> out;
  for (const std::string& p : paths) out.push_back(platform::translatePath(p));
  return out;
}

// A journal entry's worth of bytes: every file's old content.
std::string entryOf(const std::vector<std::string>& contents) {
  std::string entry;
  for (const std::string& c : contents) entry += c;
  return entry;
}

}  // namespace

int seasonChild(const std::string& prefix, const std::string& iconPath, const std::string& stateDir, int runs) {
  NullStream null;
  usePrefix(prefix);
  auto window = std::make_unique<MainWindow>(null, scaleForFont(QApplication::font()));
  window->show();
  QCoreApplication::processEvents();
  auto boxes = std::make_unique<AnsweringBoxes>();
  AnsweringBoxes& answered = *boxes;
  window->setMessageBoxes(std::move(boxes));
  const std::string installDir = platform::readInstallDir().value_or("");
  const std::string seasonFile = installDir + "\\GameData\\BENCH.GDB";
  const std::string seasonIcon = installDir + "\\GameData\\BENCHIcon.tga";
  window->setFileDialog(std::make_unique<ChosenFile>(platform::translatePath(seasonFile)));

  QAbstractItemModel& tree = *window->findChild<QTreeView*>("carTree")->model();
  const std::vector<QPersistentModelIndex> cars = carNodes(tree, tree.index(0, 0), 1);
  constexpr std::size_t kTicked = 1000;
  if (cars.size() < kTicked) return 1;
  // As the user left the window: an opened season ticks only the cars that carry its code
  // and names the installed icon.
  const auto enterSeason = [&] {
    for (const QPersistentModelIndex& car : cars) tree.setData(car, Qt::Unchecked, Qt::CheckStateRole);
    for (std::size_t i = 0; i < kTicked; ++i)
      tree.setData(cars[i * cars.size() / kTicked], Qt::Checked, Qt::CheckStateRole);
    window->findChild<QLineEdit*>("seasonNameBox")->setText("Benchmark Season");
    window->findChild<QLineEdit*>("seasonCodeBox")->setText("BENCH");
    window->findChild<QLineEdit*>("iconPathBox")->setText(QString::fromStdString(iconPath));
  };
  enterSeason();
  for (int i = 0; i < 2; ++i) {
    window->findChild<QListWidget*>("notAddedTracksList")->setCurrentRow(0);
    window->form().onAddTrack();
  }
  form::MainForm& form = window->form();
  const std::vector<std::string> all = native(form.carTree().allCarFiles(installDir));
  // The car files the commands change, and with them the season file and the icon.
  const std::vector<std::string> tickedCars = native(form.checkedCarFiles());
  form.endAction();
  std::vector<std::string> ticked = tickedCars;
  ticked.push_back(platform::translatePath(seasonFile));
  ticked.push_back(platform::translatePath(seasonIcon));
  const std::string journal = stateDir + "/floor-entry";
  report("car_files", static_cast<double>(all.size()));
  report("ticked", static_cast<double>(tickedCars.size()));

  // Every car file read, and `files` rewritten behind a journal entry of their bytes.
  const auto journaledRewriteFloor = [&](const std::vector<std::string>& files) {
    readAllFloor(all);
    const std::vector<std::string> written = readAllFloor(files);
    journalFloor(journal, entryOf(written));
    batchWriteFloor(files, written);
  };

  // Each round starts from untagged files and ends there: Preview, Generate, Open, Remove,
  // Undo of the Remove, and an Undo of the Generate that is not timed.
  std::vector<double> generate, preview, open, remove, undo;
  std::vector<double> generateFloor, previewFloor, openFloor, removeFloor, undoFloor;
  std::vector<double> previewFloorOwnTables, openFloorOwnTables;
  for (int r = 0; r < runs; ++r) {
    preview.push_back(timed([&] { form.onPreviewChanges(); }));
    previewFloor.push_back(timed([&] { readAllFloor(all); }));
    previewFloorOwnTables.push_back(timed([&] { readAllFloor(all, true); }));
    generate.push_back(timed([&] { form.onGenerate(); }));
    generateFloor.push_back(timed([&] { journaledRewriteFloor(ticked); }));
    open.push_back(timed([&] { form.onOpenSeason(); }));
    openFloor.push_back(timed([&] {
      readAllFloor({platform::translatePath(seasonFile)});
      readAllFloor(all);
    }));
    openFloorOwnTables.push_back(timed([&] {
      readAllFloor({platform::translatePath(seasonFile)}, true);
      readAllFloor(all, true);
    }));
    enterSeason();
    remove.push_back(timed([&] { form.onRemoveSeason(); }));
    removeFloor.push_back(timed([&] { journaledRewriteFloor(tickedCars); }));  // the season file and the icon are gone
    undo.push_back(timed([&] { form.onUndoLastChange(); }));
    undoFloor.push_back(timed([&] {
      readAllFloor({journal});
      std::vector<std::string> written = readAllFloor(ticked);
      batchWriteFloor(ticked, written);
    }));
    form.onUndoLastChange();
  }
  report("generate", median(generate));
  report("generate_floor", median(generateFloor));
  report("preview", median(preview));
  report("preview_floor", median(previewFloor));
  report("open", median(open));
  report("open_floor", median(openFloor));
  report("preview_floor_own_tables", median(previewFloorOwnTables));
  report("open_floor_own_tables", median(openFloorOwnTables));
  report("remove", median(remove));
  report("remove_floor", median(removeFloor));
  report("undo", median(undo));
  report("undo_floor", median(undoFloor));
  report("warnings", answered.warnings);
  report("questions", answered.questions);
  return 0;
}

}  // namespace quorvane::bench
