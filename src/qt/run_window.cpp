/*
 * Keeps a failed construction apart from a normal run: an exception becomes text in reason, and a
 * missing window ends the call before the event loop starts.
 */
#include "qt/run_window.h"

#include <QMessageBox>
#include <exception>

namespace quorvane::qt {

int runMainWindow(QApplication& app, const WindowFactory& build, const Alert& alert, std::ostream& err) {
  std::unique_ptr<QWidget> window;
  QString reason;
  try {
    window = build();
  } catch (const std::exception& e) {
    reason = QString::fromUtf8(e.what());
  } catch (...) {
    reason = QStringLiteral("an unknown error");
  }
  // Tests the window rather than reason, since a factory can also return null without throwing.
  if (!window) {
    if (reason.isEmpty()) reason = QStringLiteral("no window was made");
    err << "Quorvane could not start: " << reason.toStdString() << std::endl;
    alert(reason);
    return 1;
  }
  window->show();
  app.exec();
  return 0;
}

void showStartupError(const QString& reason) {
  QMessageBox::critical(nullptr, QStringLiteral("Quorvane"), QStringLiteral("Quorvane could not start: ") + reason);
}

}  // namespace quorvane::qt
