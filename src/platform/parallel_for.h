#pragma once
// Runs independent pieces of work on many threads: the scans spend their time waiting
// for the system to open and read small files, which many threads do side by side.
#include <cstddef>
#include <functional>

namespace quorvane::platform {

// What the work does with file descriptors.
enum class Descriptors {
  // It may use descriptors the caller opened, or leave its own open for the caller.
  shared,
  // It uses none but those it opens, and closes each before it returns (standard input,
  // output and error aside). Its helper threads then keep descriptor tables of their own:
  // opening and closing files on many threads of one process otherwise queues them all
  // on the one lock of its table, which takes half the time of a scan of cached files.
  ownOnly,
};

// Calls `work(i)` once for every i below `count`, in no particular order, and returns when
// all calls have. `work` must be safe to call from several threads at once. An exception
// from any call is thrown again here, after the others have ended. Shared work asked for
// from inside work of its own descriptors runs on the asking thread alone, where those
// descriptors are open.
void forEachIndex(std::size_t count, const std::function<void(std::size_t)>& work,
                  Descriptors descriptors = Descriptors::shared);

}  // namespace quorvane::platform
