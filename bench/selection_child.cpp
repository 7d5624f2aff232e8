// getChecked and the generate command, through the window as a click runs them.
#include <QAbstractItemModel>
#include <QApplication>
#include <memory>

#include "children.h"
#include "floors.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "processes.h"
#include "qt/layout_scale.h"
#include "qt/main_window.h"

namespace quorvane::bench {
using namespace quorvane::qt;  // the window measured

namespace {

// No box waits for a person; the count shows whether the runs finished as expected.
class SilentBoxes final : public form::MessageBoxes {
 public:
  explicit SilentBoxes(int& shown) : shown_(shown) {}
  void warning(const Message&) override { ++shown_; }

 private:
  int& shown_;
};

std::vector<QPersistentModelIndex> carNodes(const QAbstractItemModel& tree, int* models) {
  std::vector<QPersistentModelIndex> cars;
  *models = 0;
  const QModelIndex root = tree.index(0, 0);
  for (int c = 0; c < tree.rowCount(root); ++c) {
    const QModelIndex klass = tree.index(c, 0, root);
    *models += tree.rowCount(klass);
    for (int m = 0; m < tree.rowCount(klass); ++m) {
      const QModelIndex model = tree.index(m, 0, klass);
      for (int t = 0; t < tree.rowCount(model); ++t) {
        const QModelIndex team = tree.index(t, 0, model);
        for (int k = 0; k < tree.rowCount(team); ++k) cars.emplace_back(tree.index(k, 0, team));
      }
    }
  }
  return cars;
}

// Exactly `count` car nodes ticked, spread evenly over the tree, as clicks on their boxes.
void tick(QAbstractItemModel& tree, const std::vector<QPersistentModelIndex>& cars, std::size_t count) {
  for (const QPersistentModelIndex& car : cars) tree.setData(car, Qt::Unchecked, Qt::CheckStateRole);
  for (std::size_t i = 0; i < count; ++i) tree.setData(cars[i * cars.size() / count], Qt::Checked, Qt::CheckStateRole);
}

}  // namespace

int selectionChild(const std::string& prefix, const std::string& iconPath, int runs) {
  NullStream null;
  usePrefix(prefix);
  auto window = std::make_unique<MainWindow>(null, scaleForFont(QApplication::font()));
  window->show();
  QCoreApplication::processEvents();
  int warnings = 0;
  window->setMessageBoxes(std::make_unique<SilentBoxes>(warnings));

  int models = 0;
  QAbstractItemModel& tree = *window->findChild<QTreeView*>("carTree")->model();
  const std::vector<QPersistentModelIndex> cars = carNodes(tree, &models);
  report("model_nodes", models);
  report("car_nodes", static_cast<double>(cars.size()));
  if (cars.size() < 1000) return 1;

  tick(tree, cars, 1000);
  std::vector<double> checked;
  for (int r = 0; r < runs; ++r) {
    checked.push_back(timed([&] { window->form().checkedCarFiles(); }));
    window->form().endAction();
  }
  report("getchecked_1000", median(checked));

  window->findChild<QLineEdit*>("seasonNameBox")->setText("Benchmark Season");
  window->findChild<QLineEdit*>("seasonCodeBox")->setText("BENCH");
  window->findChild<QLineEdit*>("iconPathBox")->setText(QString::fromStdString(iconPath));
  for (int i = 0; i < 2; ++i) {
    window->findChild<QListWidget*>("notAddedTracksList")->setCurrentRow(0);
    window->form().onAddTrack();
  }
  const std::string gameData = platform::readInstallDir().value_or("") + "\\GameData\\";

  for (const std::size_t count : {std::size_t{3}, std::size_t{100}, std::size_t{1000}}) {
    tick(tree, cars, count);
    std::vector<std::string> files;
    for (const std::string& path : window->form().checkedCarFiles()) files.push_back(platform::translatePath(path));
    files.push_back(platform::translatePath(gameData + "BENCH.GDB"));
    files.push_back(platform::translatePath(gameData + "BENCHIcon.tga"));
    // The one-liner a user could type instead: the code into every class line, in place.
    // It rewrites each file through a temporary and a rename, but syncs nothing.
    std::vector<std::string> sedArgs{"-i", "-e", "s/^\\(classes *= *\"\\)\\(BENCH, \\)*/\\1BENCH, /I"};
    sedArgs.insert(sedArgs.end(), files.begin(), files.end());
    window->form().endAction();

    window->form().onGenerate();  // the first run tags the files; the others write the same bytes
    std::vector<double> generate, floor, batch, sed;
    for (int r = 0; r < runs; ++r) {
      generate.push_back(timed([&] { window->form().onGenerate(); }));
      floor.push_back(timed([&] { writeFloor(files); }));
      batch.push_back(timed([&] { batchWriteFloor(files); }));
      sed.push_back(runProcess("/bin/sed", sedArgs, {}).seconds);
    }
    const std::string n = std::to_string(count);
    report(("generate_" + n).c_str(), median(generate));
    report(("generate_floor_" + n).c_str(), median(floor));
    report(("generate_batch_floor_" + n).c_str(), median(batch));
    report(("generate_sed_" + n).c_str(), median(sed));
  }
  report("warnings", warnings);
  return 0;
}

}  // namespace quorvane::bench
