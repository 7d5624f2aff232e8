#pragma once
#include "diagnostics/console_trace.h"
#include "diagnostics/debug_log.h"

namespace quorvane {

// The two outputs every operation reports to.
struct Diagnostics {
  DebugLog& log;
  ConsoleTrace& trace;
};

}  // namespace quorvane
