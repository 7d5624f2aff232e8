#include "platform/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#if !defined(_WIN32)
#include <pthread.h>
#include <unistd.h>
#endif

namespace quorvane::platform {

namespace {
// The work waits on the disk, not on the processor: what sets its pace is how many reads
// are in flight at once, on a machine of two cores as on one of sixteen. A cold start-up
// at 50,000 car files takes about two fifths less time on 32 threads than on 8, on two
// CPUs as on fifteen; with the files cached, the number makes no difference.
constexpr std::size_t kMostThreads = 32;
// Fewer pieces than this are not worth a helper.
constexpr std::size_t kPiecesPerThread = 4;

// One call's pieces, shared by its caller and the helpers that join in.
struct Job {
  Job(std::size_t count, const std::function<void(std::size_t)>& work) : count(count), work(work) {}
  std::size_t count;
  const std::function<void(std::size_t)>& work;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex errorMutex;
  std::size_t helping = 0;  // helpers at work on it; guarded by the pool's mutex

  void run() {
    try {
      for (std::size_t i; !failed.load(std::memory_order_relaxed) && (i = next.fetch_add(1)) < count;) work(i);
    } catch (...) {
      const std::lock_guard<std::mutex> lock(errorMutex);
      if (!error) error = std::current_exception();
      failed = true;
    }
  }
};

// Helper threads kept for the life of the process. A thread that ends unmaps its stack,
// which stops every core the process ran on to flush its address cache; a start-up that
// scans twice and a Generate that reads, renames and closes in turn would pay that for
// each of their helpers. The helpers wait for a ticket: one ticket lets one helper join
// one job. The pool is never destroyed, so the helpers need no joining at exit.
// Whether this thread is a helper with a descriptor table of its own.
thread_local bool t_ownTable = false;

// There are two pools on Linux: helpers that share the process's descriptor table, and
// helpers with a table of their own. Elsewhere every helper shares it.
class Pool {
 public:
  static Pool& instance(Descriptors descriptors) {
    static Pool* shared = new Pool(Descriptors::shared);
#if defined(__linux__)
    if (descriptors == Descriptors::ownOnly) {
      static Pool* ownOnly = new Pool(Descriptors::ownOnly);
      return *ownOnly;
    }
#else
    (void)descriptors;
#endif
    return *shared;
  }

  void run(Job& job, std::size_t helpers) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      while (threads_ < helpers && startThread()) {
      }
      for (std::size_t h = 0; h < std::min(helpers, threads_); ++h) tickets_.push_back(&job);
    }
    wake_.notify_all();
    job.run();
    std::unique_lock<std::mutex> lock(mutex_);
    // Tickets no helper took are void now: the caller has done all the pieces.
    std::erase(tickets_, &job);
    done_.wait(lock, [&] { return job.helping == 0; });
  }

 private:
  explicit Pool(Descriptors descriptors) : descriptors_(descriptors) {
#if !defined(_WIN32)
    // A forked child has none of the helpers: it starts its own, and the lock is never
    // inherited held. (Each pool is made once, so its handlers are added once.)
    descriptors == Descriptors::shared ? watchForks<Descriptors::shared>() : watchForks<Descriptors::ownOnly>();
#endif
  }

#if !defined(_WIN32)
  template <Descriptors kind>
  static void watchForks() {
    pthread_atfork([] { instance(kind).mutex_.lock(); }, [] { instance(kind).mutex_.unlock(); },
                   [] { instance(kind).restartInChild(); });
  }
#endif

  void restartInChild() {
    threads_ = 0;
    tickets_.clear();
    // The parent's helpers may have been waiting on these: in the child, which has none
    // of them, a notify would wait for them for ever.
    new (&wake_) std::condition_variable;
    new (&done_) std::condition_variable;
    mutex_.unlock();
  }

  bool startThread() {
    try {
      std::thread([this] { serve(); }).detach();
    } catch (const std::system_error&) {
      return false;  // no more threads to be had: those there share the work
    }
    ++threads_;
    return true;
  }

  void serve() {
#if defined(__linux__) && defined(CLOSE_RANGE_UNSHARE)
    // A table of its own holding only standard input, output and error (where a sanitizer
    // writes its reports), made without copying the rest. Where the system cannot (a kernel
    // before 5.9, a C library before 2.34), the helper shares the process's table, which is
    // only slower.
    if (descriptors_ == Descriptors::ownOnly && ::close_range(3, ~0U, CLOSE_RANGE_UNSHARE) == 0) t_ownTable = true;
#endif
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return !tickets_.empty(); });
      Job& job = *tickets_.front();
      tickets_.pop_front();
      ++job.helping;
      lock.unlock();
      job.run();
      lock.lock();
      if (--job.helping == 0) done_.notify_all();
    }
  }

  const Descriptors descriptors_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<Job*> tickets_;
  std::size_t threads_ = 0;
};
}  // namespace

void forEachIndex(std::size_t count, const std::function<void(std::size_t)>& work, Descriptors descriptors) {
  const std::size_t threads = std::min(kMostThreads, count / kPiecesPerThread);
  // Work that may use this helper's descriptors stays on its table: on this thread.
  if (threads <= 1 || (t_ownTable && descriptors == Descriptors::shared)) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  Job job(count, work);
  Pool::instance(descriptors).run(job, threads - 1);
  if (job.error) std::rethrow_exception(job.error);
}

}  // namespace quorvane::platform
