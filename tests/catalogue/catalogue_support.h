#pragma once
// What the catalogue tests share: captured outputs and a file system fault on one path.
#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/car_catalogue.h"
#include "diagnostics/diagnostics.h"
#include "platform/filesystem.h"
#include "support/outputs.h"

namespace quorvane::testing {

// The catalogue tree written out as one text, so a whole tree is compared at once.
inline std::string describe(const std::vector<CarClass>& classes) {
  std::string out;
  for (const CarClass& k : classes) {
    out += k.name + "\n";
    for (const CarModel& m : k.models) {
      out += "  " + m.name + "\n";
      for (const Team& t : m.teams) {
        out += "    " + t.name + ":";
        for (const std::string& car : t.cars) out += " " + car;
        out += "\n";
      }
    }
  }
  return out;
}

// Makes the file system step `step` fail, with the reason "injected", for every path that
// ends in `suffix` (written with slashes; backslashes in the path count as slashes).
class ScopedFault {
 public:
  ScopedFault(std::string step, std::string suffix) {
    wanted() = {std::move(step), std::move(suffix)};
    platform::setFaultHook(&hook);
  }
  ~ScopedFault() { platform::setFaultHook(nullptr); }
  ScopedFault(const ScopedFault&) = delete;
  ScopedFault& operator=(const ScopedFault&) = delete;

 private:
  struct Wanted {
    std::string step;
    std::string suffix;
  };
  static Wanted& wanted() {
    static Wanted w;
    return w;
  }
  static bool hook(std::string_view step, std::string_view nativePath, std::string* reason) {
    std::string path(nativePath);
    std::replace(path.begin(), path.end(), '\\', '/');
    if (step != wanted().step || !std::string_view(path).ends_with(wanted().suffix)) return false;
    *reason = "injected";
    return true;
  }
};

}  // namespace quorvane::testing
