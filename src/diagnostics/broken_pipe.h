#pragma once
// Standard output may be a pipe whose reader has gone (`quorvane | head`, a closed
// terminal). On POSIX a write to it raises SIGPIPE, which ends the process; the console
// trace must only lose its text. While `write` runs, SIGPIPE is held back for this thread,
// and one that the write raised is taken off again, so the write merely fails.
//
// Chosen over ignoring SIGPIPE for the whole process: that disposition is inherited by
// every program the process starts and changes what the toolkit's own code sees, and it
// would need each window to call an init first; this is local to the trace's write.
#include <functional>

namespace quorvane {

void withoutBrokenPipeSignal(const std::function<void()>& write);

}  // namespace quorvane
