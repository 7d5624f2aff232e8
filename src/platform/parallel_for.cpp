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
class Pool {
 public:
  static Pool& instance() {
    static Pool* pool = new Pool;
    return *pool;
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
  Pool() {
#if !defined(_WIN32)
    // A forked child has none of the helpers: it starts its own, and the lock is never
    // inherited held.
    pthread_atfork([] { instance().mutex_.lock(); }, [] { instance().mutex_.unlock(); },
                   [] {
                     Pool& p = instance();
                     p.threads_ = 0;
                     p.tickets_.clear();
                     // The parent's helpers may have been waiting on these: in the child,
                     // which has none of them, a notify would wait for them for ever.
                     new (&p.wake_) std::condition_variable;
                     new (&p.done_) std::condition_variable;
                     p.mutex_.unlock();
                   });
#endif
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

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::deque<Job*> tickets_;
  std::size_t threads_ = 0;
};
}  // namespace

void forEachIndex(std::size_t count, const std::function<void(std::size_t)>& work) {
  const std::size_t threads = std::min(kMostThreads, count / kPiecesPerThread);
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i) work(i);
    return;
  }
  Job job(count, work);
  Pool::instance().run(job, threads - 1);
  if (job.error) std::rethrow_exception(job.error);
}

}  // namespace quorvane::platform
