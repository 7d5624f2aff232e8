/*
 * Pins down the exact text of the two diagnostic outputs: the debug log is one string, replaced or
 * extended as it stands, while the console trace ends each line itself and writes out what it
 * holds on a flush or on destruction.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "diagnostics/console_trace.h"
#include "diagnostics/debug_log.h"

namespace quorvane {
namespace {

TEST(DebugLog, SetReplacesAndAppendsAddNothingBetween) {
  TextDebugLog log;
  log.append("typed by hand");
  log.set("installed in \n");
  log.append("key = a.car\n");
  log.append("\nrefreshed");
  // No line break is supplied, so this runs straight on from "refreshed".
  log.append("C:\\x.car\n");
  EXPECT_EQ(log.text(), "installed in \nkey = a.car\n\nrefreshedC:\\x.car\n");
}

TEST(ConsoleTrace, LinesAreHeldUntilFlushed) {
  std::ostringstream out;
  ConsoleTrace trace(out);
  trace.line("streng = M1");
  trace.line("");
  EXPECT_EQ(out.str(), "");
  trace.flush();
  EXPECT_EQ(out.str(), "streng = M1\n\n");
}

TEST(ConsoleTrace, ErrorFillsThePlaceholderOnce) {
  std::ostringstream out;
  {
    ConsoleTrace trace(out);
    // The inserted text holds {0} itself, which must survive: a second substitution would garble
    // the path.
    trace.error("The process failed: {0}", "IOError: Could not list 'C:\\{0}': Permission denied");
  }  // destruction flushes
  EXPECT_EQ(out.str(), "The process failed: IOError: Could not list 'C:\\{0}': Permission denied\n");
}

TEST(ConsoleTrace, LargeOutputArrivesWholeAndInOrder) {
  std::ostringstream out;
  ConsoleTrace trace(out);
  std::string expected;
  for (int i = 0; i < 20000; ++i) {
    trace.line("s = " + std::to_string(i));
    expected += "s = " + std::to_string(i) + "\n";
  }
  trace.flush();
  EXPECT_EQ(out.str(), expected);
}

}  // namespace
}  // namespace quorvane
