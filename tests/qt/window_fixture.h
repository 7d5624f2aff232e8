#pragma once
// A window built at the 1:1 layout scale on a Wine prefix that records no installation,
// with its console trace captured; and what the window tests share.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QListWidget>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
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
using namespace quorvane::qt;  // the window under test

// A list box's entries as the user sees them, top to bottom.
inline std::vector<std::string> shownEntries(const QListWidget& box) {
  std::vector<std::string> names;
  for (int i = 0; i < box.count(); ++i) names.push_back(box.item(i)->text().toStdString());
  return names;
}

// Every index of a tree model, depth first from its first top-level row.
inline std::vector<QModelIndex> allIndexes(const QAbstractItemModel& model, const QModelIndex& parent = {}) {
  std::vector<QModelIndex> out;
  for (int row = 0; row < model.rowCount(parent); ++row) {
    const QModelIndex index = model.index(row, 0, parent);
    out.push_back(index);
    for (const QModelIndex& below : allIndexes(model, index)) out.push_back(below);
  }
  return out;
}

// The car tree's node reached from "All cars" by the labels, as the view shows them.
inline QModelIndex carNode(const MainWindow& window, std::initializer_list<const char*> labels) {
  const QAbstractItemModel& model = *window.findChild<QTreeView*>("carTree")->model();
  QModelIndex at = model.index(0, 0);
  for (const char* label : labels) {
    QModelIndex next;
    for (int i = 0; i < model.rowCount(at) && !next.isValid(); ++i)
      if (model.index(i, 0, at).data().toString() == QString::fromUtf8(label)) next = model.index(i, 0, at);
    EXPECT_TRUE(next.isValid()) << label;
    if (!next.isValid()) return at;
    at = next;
  }
  return at;
}

// A check box set as the view sets it when the user clicks it.
inline void setTick(const MainWindow& window, const QModelIndex& node, bool ticked) {
  window.findChild<QTreeView*>("carTree")->model()->setData(node, ticked ? Qt::Checked : Qt::Unchecked,
                                                            Qt::CheckStateRole);
}

// The season menu's bar above the form area.
inline int menuBarHeight(const MainWindow& window) { return window.menuBar()->sizeHint().height(); }
// The tool bar below it, with the find box.
inline int toolBarHeight(const MainWindow& window) {
  return window.findChild<QToolBar*>("toolBar")->sizeHint().height();
}
// The status line below the form.
inline int statusLineHeight(const MainWindow& window) { return window.statusBar()->sizeHint().height(); }
// What the window adds to the form area's height.
inline int barsHeight(const MainWindow& window) {
  return menuBarHeight(window) + toolBarHeight(window) + statusLineHeight(window);
}

class WindowTest : public ::testing::Test {
 protected:
  TempDir prefix;
  ScopedEnv wine{"WINEPREFIX", prefix.str()};
  std::ostringstream console;
  std::unique_ptr<MainWindow> window = std::make_unique<MainWindow>(console, form::Scale{});
};

}  // namespace quorvane::testing
