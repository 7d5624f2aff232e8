// Windows has no SIGPIPE: a write to a pipe whose reader has gone, or to a standard output
// that is not there, fails and returns.
#include "diagnostics/broken_pipe.h"

namespace quorvane {

void withoutBrokenPipeSignal(const std::function<void()>& write) { write(); }

}  // namespace quorvane
