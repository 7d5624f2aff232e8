#pragma once
// Builds the main window, runs the event loop until it closes and gives the exit status.
// An error that escapes the window's construction is reported (message box and standard
// error) instead of ending the process unexplained.
#include <QApplication>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <ostream>

namespace quorvane::qt {

using WindowFactory = std::function<std::unique_ptr<QWidget>()>;
using Alert = std::function<void(const QString& reason)>;

// 0 when the window was closed; 1 when building it failed.
int runMainWindow(QApplication& app, const WindowFactory& build, const Alert& alert, std::ostream& err);

// The alert of the real program: a modal critical message box.
void showStartupError(const QString& reason);

}  // namespace quorvane::qt
