#pragma once
// A window built at the 1:1 layout scale on a Wine prefix that records no installation,
// with its console trace captured.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/form1.h"
#include "support/temp_dir.h"

// Readable failure messages for the Qt values the window tests compare.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QRect& r, std::ostream* os) {
  *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

namespace quorvane::testing {

class FormTest : public ::testing::Test {
 protected:
  TempDir prefix;
  ScopedEnv wine{"WINEPREFIX", prefix.str()};
  std::ostringstream console;
  std::unique_ptr<Form1> form = std::make_unique<Form1>(console, LayoutScale{});
};

}  // namespace quorvane::testing
