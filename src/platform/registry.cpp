// The lookup as the program sees it: the system's own reading (registry_posix.cpp or
// registry_win32.cpp), held still for the length of a LookupScope.
#include "platform/registry.h"

#include <mutex>

#include "platform/registry_system.h"

namespace quorvane::platform {

namespace {

struct Scoped {
  std::mutex mutex;
  int depth = 0;
  std::optional<InstallationSearch> held;
};

Scoped& scoped() {
  static Scoped s;
  return s;
}

}  // namespace

LookupScope::LookupScope() {
  std::lock_guard lock(scoped().mutex);
  ++scoped().depth;
}

LookupScope::~LookupScope() {
  std::lock_guard lock(scoped().mutex);
  if (--scoped().depth == 0) scoped().held.reset();
}

InstallationSearch searchInstallation() {
  // The lock is held through the reading, so that two threads in one scope cannot both
  // read, and a reading begun before a scope ended cannot become the next scope's answer.
  Scoped& s = scoped();
  std::lock_guard lock(s.mutex);
  if (s.held) return *s.held;
  InstallationSearch found = searchInstallationNow();
  if (s.depth > 0) s.held = found;
  return found;
}

void dropHeldLookup() {
  std::lock_guard lock(scoped().mutex);
  scoped().held.reset();
}

std::optional<std::string> readInstallDir() { return searchInstallation().installDir; }

}  // namespace quorvane::platform
