#include <QApplication>
#include <iostream>

#include "qt/main_window.h"
#include "qt/run_window.h"

int main(int argc, char* argv[]) {
  // The program takes no arguments: Qt sees none either, so its own options
  // (-style, -reverse, ...) cannot change the window.
  char name[] = "quorvane";
  char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : name, nullptr};
  int qtArgc = 1;
  QApplication app(qtArgc, qtArgv);
  return quorvane::runMainWindow(
      app, [] { return std::make_unique<quorvane::MainWindow>(); }, quorvane::showStartupError, std::cerr);
}
