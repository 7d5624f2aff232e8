#pragma once
// The debug log and a console trace kept in memory, for tests that compare their texts.
#include <sstream>
#include <string>

#include "diagnostics/diagnostics.h"

namespace quorvane::testing {

struct Outputs {
  std::ostringstream out;
  ConsoleTrace trace{out};
  TextDebugLog log;
  Diagnostics d{log, trace};

  std::string console() {
    trace.flush();
    return out.str();
  }
};

}  // namespace quorvane::testing
