/*
 * Blocks SIGPIPE for the calling thread around one write, consumes the signal that write left
 * pending, and restores the earlier mask.
 */
#include <pthread.h>
#include <signal.h>

#include <ctime>

#include "diagnostics/broken_pipe.h"

namespace quorvane {

namespace {
bool pipePending() {
  sigset_t pending;
  sigemptyset(&pending);
  return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}
}  // namespace

void withoutBrokenPipeSignal(const std::function<void()>& write) {
  sigset_t pipe, old;
  sigemptyset(&pipe);
  sigaddset(&pipe, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe, &old);
  // One that was already waiting is not ours to take.
  const bool alreadyPending = pipePending();
  write();
  if (!alreadyPending && pipePending()) {
    // The zero timeout polls without waiting. Taking the signal must precede restoring the mask,
    // which could otherwise deliver it.
    const timespec now{0, 0};
    sigtimedwait(&pipe, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace quorvane
