// Built into the program's own main() to make quorvane_first_paint: once the first paint
// of a window has been handled, it writes the steady clock's time and the peak memory so
// far to fd 3 and ends the process at once. The benchmark starts that program and times it
// from outside, so what is counted is what a user waits for: exec, the libraries, Qt's
// start, the scans and the first paint.
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace {

void reportAndEnd() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  char text[128];
  const int n = std::snprintf(text, sizeof text, "at_ns %lld\npeak_kb %ld\n",
                              static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                              usage.ru_maxrss);
  if (n > 0 && ::write(3, text, static_cast<std::size_t>(n)) != n) ::_exit(1);
  ::_exit(0);  // what comes after the first paint is no part of the start
}

// The first paint event of a top-level window: once the paint it starts is done (the next
// turn of the event loop), the window is on the screen.
class FirstPaint : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isWindow()) {
        seen_ = true;
        QTimer::singleShot(0, reportAndEnd);
      }
    }
    return false;
  }

 private:
  bool seen_ = false;
};

void watchForTheFirstPaint() { QCoreApplication::instance()->installEventFilter(new FirstPaint); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(watchForTheFirstPaint)
