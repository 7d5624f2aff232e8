// The Linux side of the end-to-end comparison: the Qt window, made as the program makes
// it (on Qt's offscreen platform), on the installation that WINEPREFIX names, does what
// drive_window does through the Win32 window: types the season's code, name and icon path,
// ticks the first car under each class, adds the first two tracks of "Tracks not added"
// and presses "Generate GDB".
//
//   season_through_qt CODE NAME ICON_PATH > TRACE
//
// Exit status 1 when a message box was shown.
#include <QApplication>
#include <iostream>
#include <memory>

#include "qt/main_window.h"

namespace {

class Boxes final : public quorvane::form::MessageBoxes {
 public:
  explicit Boxes(bool& shown) : shown_(shown) {}
  void warning(const quorvane::Message& m) override {
    std::cerr << "message box: " << m.caption << ": " << m.text << "\n";
    shown_ = true;
  }

 private:
  bool& shown_;
};

// The first car node below `node`, depth first, `depth` levels down.
QModelIndex firstCar(const QAbstractItemModel& tree, const QModelIndex& node, int depth) {
  if (depth == 0) return node;
  for (int i = 0; i < tree.rowCount(node); ++i)
    if (QModelIndex car = firstCar(tree, tree.index(i, 0, node), depth - 1); car.isValid()) return car;
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: season_through_qt CODE NAME ICON_PATH\n";
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  char name[] = "season_through_qt";
  char* qtArgv[] = {name, nullptr};
  int qtArgc = 1;
  QApplication app(qtArgc, qtArgv);
  quorvane::qt::MainWindow window(std::cout);  // the console trace, as the program writes it
  bool shown = false;
  window.setMessageBoxes(std::make_unique<Boxes>(shown));
  window.show();

  window.findChild<QLineEdit*>("seasonCodeBox")->setText(QString::fromUtf8(argv[1]));
  window.findChild<QLineEdit*>("seasonNameBox")->setText(QString::fromUtf8(argv[2]));
  window.findChild<QLineEdit*>("iconPathBox")->setText(QString::fromUtf8(argv[3]));
  QAbstractItemModel& tree = *window.findChild<QTreeView*>("carTree")->model();
  const QModelIndex root = tree.index(0, 0);
  int ticked = 0;
  for (int c = 0; c < tree.rowCount(root); ++c) {
    if (QModelIndex car = firstCar(tree, tree.index(c, 0, root), 3); car.isValid()) {
      tree.setData(car, Qt::Checked, Qt::CheckStateRole);  // as a click on its check box
      ++ticked;
    }
  }
  for (int i = 0; i < 2; ++i) {
    window.findChild<QListWidget*>("notAddedTracksList")->setCurrentRow(0);
    window.findChild<QPushButton*>("addTrackButton")->click();
  }
  window.findChild<QPushButton*>("generateButton")->click();
  if (ticked != 3) std::cerr << ticked << " classes with a car, not 3\n";
  return shown || ticked != 3 ? 1 : 0;
}
