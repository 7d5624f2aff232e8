#pragma once
// A test that chooses an installation leaves none chosen behind: the choice is held for the
// whole test program, and the next test must find the lookup as it was.
#include "platform/installation_choice.h"

namespace quorvane::testing {

// Forgets the choice when it goes; declare it after any ScopedEnv that names the folder
// the choice is remembered in, so that it goes first.
class ForgetsChoice {
 public:
  ForgetsChoice() = default;
  ~ForgetsChoice() { (void)platform::forgetInstallationChoice(); }
  ForgetsChoice(const ForgetsChoice&) = delete;
  ForgetsChoice& operator=(const ForgetsChoice&) = delete;
};

}  // namespace quorvane::testing
