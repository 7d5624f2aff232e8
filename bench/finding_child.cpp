// Finding and ticking whole branches at the largest installation, typed and pressed as a
// user types and presses, each until the tree has been laid out and painted again.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <memory>

#include "children.h"
#include "qt/layout_scale.h"
#include "qt/main_window.h"

namespace quorvane::bench {
using namespace quorvane::qt;  // the window measured

namespace {

// What the user sees after a key: the view's pending layout done and its rows painted.
void shown(QTreeView& tree) {
  QCoreApplication::processEvents();
  tree.viewport()->repaint();
}

struct Typed {
  double last = 0;   // the keystroke that completes the text
  double worst = 0;  // the slowest keystroke on the way
};

// `text` typed into the empty find box one key at a time; Escape clears it afterwards.
Typed type(QLineEdit& box, QTreeView& tree, const std::string& text) {
  Typed t;
  for (char c : text) {
    const double took = timed([&] {
      QTest::keyClick(&box, c);
      shown(tree);
    });
    t.worst = std::max(t.worst, took);
    t.last = took;
  }
  return t;
}

}  // namespace

int findingChild(const std::string& prefix, int runs) {
  NullStream null;
  usePrefix(prefix);
  auto window = std::make_unique<MainWindow>(null, scaleForFont(QApplication::font()));
  window->show();
  window->activateWindow();  // keys reach the focused control only in the active window
  if (!QTest::qWaitForWindowActive(window.get())) return 1;
  QTreeView& tree = *window->findChild<QTreeView*>("carTree");
  QLineEdit& box = *window->findChild<QLineEdit*>("findBox");
  const form::CarTree& cars = window->form().carTree();
  std::size_t carNodes = 0;
  for (form::NodeId n = 0; n < cars.size(); ++n) carNodes += cars.level(n) == form::CarTree::Level::car;
  report("car_nodes", static_cast<double>(carNodes));

  // From a team name that opens a branch in every model to one car, and to every car.
  const std::pair<const char*, const char*> finds[] = {
      {"team", "Team 07"}, {"model", "Model 013"}, {"car", "car_01234"}, {"every_car", ".car"}};
  for (const auto& [name, text] : finds) {
    std::vector<double> last, worst, cleared;
    for (int r = 0; r < runs; ++r) {
      box.setFocus();
      const Typed t = type(box, tree, text);
      last.push_back(t.last);
      worst.push_back(t.worst);
      cleared.push_back(timed([&] {
        QTest::keyClick(&box, Qt::Key_Escape);
        shown(tree);
      }));
    }
    report((std::string("find_last_") + name).c_str(), median(last));
    report((std::string("find_worst_") + name).c_str(), median(worst));
    report((std::string("find_clear_") + name).c_str(), median(cleared));
  }

  // "Tick all cars below" on GT, and untick, from the keyboard on the shown class node.
  const QModelIndex root = tree.model()->index(0, 0);
  tree.expand(root);
  tree.setFocus();
  tree.setCurrentIndex(tree.model()->index(0, 0, root));
  shown(tree);
  std::vector<double> tick, untick;
  for (int r = 0; r < runs; ++r) {
    tick.push_back(timed([&] {
      QTest::keyClick(&tree, Qt::Key_T, Qt::ControlModifier);
      shown(tree);
    }));
    untick.push_back(timed([&] {
      QTest::keyClick(&tree, Qt::Key_U, Qt::ControlModifier);
      shown(tree);
    }));
  }
  tree.setCurrentIndex(tree.model()->index(0, 0, root));
  QTest::keyClick(&tree, Qt::Key_T, Qt::ControlModifier);
  report("class_cars", static_cast<double>(cars.tickCount().cars));
  report("tick_class", median(tick));
  report("untick_class", median(untick));
  report("peak_kb", static_cast<double>(peakKilobytes()));
  return 0;
}

}  // namespace quorvane::bench
