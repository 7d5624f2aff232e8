#pragma once
// A window built at the 1:1 layout scale on a Wine prefix that records no installation,
// with its console trace captured; and what the window tests share.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenuBar>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "qt/main_window.h"
#include "support/temp_dir.h"

// Readable failure messages for the Qt values the window tests compare.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

namespace quorvane::testing {

// A list box's entries as the user sees them, top to bottom.
inline std::vector<std::string> shownEntries(const QListWidget& box) {
  std::vector<std::string> names;
  for (int i = 0; i < box.count(); ++i) names.push_back(box.item(i)->text().toStdString());
  return names;
}

// The season menu's bar above the form area.
inline int menuBarHeight(const MainWindow& window) { return window.menuBar()->sizeHint().height(); }

class WindowTest : public ::testing::Test {
 protected:
  TempDir prefix;
  ScopedEnv wine{"WINEPREFIX", prefix.str()};
  std::ostringstream console;
  std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>(console, form::Scale{});
};

}  // namespace quorvane::testing
