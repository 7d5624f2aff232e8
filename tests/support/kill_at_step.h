#pragma once
// A process killed from inside the file layer the n-th time it reaches a step ("write",
// "fsync", "rename", "syncfs": see platform::setFaultHook), as a power cut or a kill
// would stop it there. POSIX only, for a child forked to be killed.
#include <signal.h>

#include <string>
#include <string_view>

#include "platform/filesystem.h"

namespace quorvane::testing {

inline void killAtStep(std::string step, int countdown) {
  static std::string s_step;
  static int s_countdown = 0;
  s_step = std::move(step);
  s_countdown = countdown;
  platform::setFaultHook([](std::string_view at, std::string_view, std::string*) {
    if (at == s_step && --s_countdown == 0) raise(SIGKILL);
    return false;
  });
}

}  // namespace quorvane::testing
