#pragma once
// What the fuzz targets share: stopping on a broken invariant, and the class rewrite with
// its texts thrown away.
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string_view>

#include "generation/car_class_rewrite.h"

namespace quorvane::fuzz {

inline void require(bool ok, const char* what) {
  if (!ok) {
    std::cerr << "invariant broken: " << what << '\n';
    std::abort();
  }
}

inline ClassRewrite rewrite(std::string_view bytes, std::string_view code) {
  TextDebugLog log;
  std::ostringstream sink;
  ConsoleTrace trace(sink);
  Diagnostics d{log, trace};
  return rewriteClassLines(bytes, code, d);
}

}  // namespace quorvane::fuzz
