#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/installation_report.h"
#include "form/about.h"
#include "form/start_up_scans.h"
#include "platform/registry.h"
#include "qt/layout_scale.h"
#include "qt/main_window.h"
#include "qt/run_window.h"
#include "quorvane_version.h"

namespace {

// Standard error carries Qt's warnings and the installation report. A pipe whose reader has
// gone must not end the program at its next write (the user loses nothing but the text),
// and a closed standard stream must not hand its number to the next file opened, where
// the report or the trace would then be written.
void guardStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    // open() takes the lowest free number: the closed stream's own.
    if (fcntl(fd, F_GETFD) == -1 && open("/dev/null", O_RDWR) < 0) break;
  }
  std::signal(SIGPIPE, SIG_IGN);
}

// Start-up holds megabytes of texts only for a moment (the debug log on its way into the
// pane, the scan's records on their way into the tree). A fixed threshold has every large
// block mapped on its own and returned to the system once freed, where glibc's moving one
// would keep such blocks in the heap, resident for the rest of the run.
void keepTheHeapSmall() {
#if defined(__GLIBC__)
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // The scans' many threads allocate little, each for a moment: a few heaps serve them,
  // where one heap for each would keep its own free pages resident.
  mallopt(M_ARENA_MAX, 4);
#endif
}

}  // namespace

// `--version` and `--help` print and end before Qt starts, so they need no display.
// Every other argument is ignored.
std::optional<std::string> printedOption(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] ? argv[i] : "";
    if (arg == "--version") return quorvane::form::versionText();
    if (arg == "--help") return quorvane::form::helpText();
  }
  return std::nullopt;
}

int main(int argc, char* argv[]) {
  guardStandardStreams();
  if (const std::optional<std::string> text = printedOption(argc, argv)) {
    std::cout << *text << std::flush;
    return std::cout ? 0 : 1;
  }
  keepTheHeapSmall();
  // One reading of the installation for the report, the scans and the start-up, so all
  // tell the same. The scans run while Qt starts; the reading ends once the window is built.
  auto lookup = std::make_unique<quorvane::platform::LookupScope>();
  const std::unique_ptr<quorvane::form::StartUpScans> ahead = quorvane::form::StartUpScans::begin();
  // The program takes no arguments: Qt sees none either, so its own options
  // (-style, -reverse, ...) cannot change the window.
  char name[] = "quorvane";
  char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : name, nullptr};
  int qtArgc = 1;
  QApplication app(qtArgc, qtArgv);
  QApplication::setApplicationVersion(QUORVANE_VERSION);
  // The desktop pairs the window with its installed entry by this name (and so its icon).
  QGuiApplication::setDesktopFileName(QUORVANE_APP_ID);
  QIcon icon;
  for (QDirIterator it(":/icon", {"*.png"}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    icon.addFile(it.next());
  }
  QApplication::setWindowIcon(icon);
  return quorvane::qt::runMainWindow(
      app,
      [&]() -> std::unique_ptr<QWidget> {
        std::cerr << quorvane::installationReport(quorvane::platform::searchInstallation()) << std::flush;
        auto window = std::make_unique<quorvane::qt::MainWindow>(
            std::cout, quorvane::qt::scaleForFont(QApplication::font()), ahead.get());
        lookup.reset();  // later actions look the installation up afresh
#if defined(__GLIBC__)
        // The scans' small blocks, freed by now, stay resident in their threads' heaps otherwise.
        malloc_trim(0);
#endif
        return window;
      },
      quorvane::qt::showStartupError, std::cerr);
}
