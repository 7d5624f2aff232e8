#pragma once
// Runs independent pieces of work on many threads: the scans spend their time waiting
// for the system to open and read small files, which many threads do side by side.
#include <cstddef>
#include <functional>

namespace quorvane::platform {

// Calls `work(i)` once for every i below `count`, in no particular order, and returns when
// all calls have. `work` must be safe to call from several threads at once. An exception
// from any call is thrown again here, after the others have ended.
void forEachIndex(std::size_t count, const std::function<void(std::size_t)>& work);

}  // namespace quorvane::platform
