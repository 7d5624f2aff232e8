// A process's way from main() to a window on the screen and closed again: Quorvane with
// no installation recorded, or a bare Qt window of the same size to compare it with.
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "qt/layout_scale.h"
#include "qt/main_window.h"
#include "children.h"

namespace quorvane::bench {
using namespace quorvane::qt;  // the window measured

int windowChild(WindowKind kind, const std::string& emptyPrefix, Clock::time_point start, char* argv0) {
  usePrefix(emptyPrefix);
  int argc = 1;
  char* argv[] = {argv0, nullptr};
  QApplication app(argc, argv);
  std::unique_ptr<QWidget> window;
  NullStream null;
  if (kind == WindowKind::quorvane) {
    window = std::make_unique<MainWindow>(null, scaleForFont(QApplication::font()));
  } else {
    window = std::make_unique<QWidget>();
    window->setWindowTitle("Quorvane");
    window->resize(1000, 497);
    if (kind == WindowKind::label) (new QLabel("Season name", window.get()))->move(37, 17);
  }
  window->show();
  // Offscreen, the window is exposed at once; an X server says so when it has mapped it,
  // and the window paints itself while that is handled.
  const Clock::time_point shown = Clock::now();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  } while (!window->windowHandle()->isExposed() && secondsSince(shown) < 5);
  QCoreApplication::processEvents();
  window->close();
  QCoreApplication::processEvents();
  report("seconds", secondsSince(start));
  return 0;
}

}  // namespace quorvane::bench
