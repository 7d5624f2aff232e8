#pragma once
// The season commands' own texts: each goes to the debug log as a new line and to the
// console trace as a line, in the plain style of the program's other texts.
#include <string>

#include "diagnostics/diagnostics.h"

namespace quorvane {

inline void say(Diagnostics& d, const std::string& text) {
  d.log.append("\n" + text);
  d.trace.line(text);
}

}  // namespace quorvane
