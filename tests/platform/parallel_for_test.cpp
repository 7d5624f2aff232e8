#include "platform/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quorvane::platform {
namespace {

TEST(ForEachIndex, CallsEveryIndexExactlyOnce) {
  for (const std::size_t count : {0u, 1u, 7u, 8u, 1000u}) {
    std::vector<std::atomic<int>> calls(count);
    forEachIndex(count, [&](std::size_t i) { ++calls[i]; });
    for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(calls[i].load(), 1) << "index " << i << " of " << count;
  }
}

TEST(ForEachIndex, AnExceptionComesBackAfterTheOtherCallsHaveEnded) {
  std::atomic<int> running{0}, afterwards{-1};
  EXPECT_THROW(forEachIndex(1000,
                            [&](std::size_t i) {
                              ++running;
                              if (i == 10) {
                                --running;
                                throw std::runtime_error("piece 10");
                              }
                              --running;
                            }),
               std::runtime_error);
  afterwards = running.load();
  EXPECT_EQ(afterwards.load(), 0);
}

// The helpers are shared: calls from several threads at once, and calls from inside a
// piece, each get every index of their own exactly once.
TEST(ForEachIndex, CallsAtOnceAndWithinAPieceEachGetTheirOwnIndexes) {
  constexpr std::size_t kCount = 400;
  std::vector<std::vector<std::atomic<int>>> calls(6);
  for (auto& c : calls) c = std::vector<std::atomic<int>>(kCount);
  std::vector<std::thread> callers;
  for (std::size_t c = 0; c < 4; ++c)
    callers.emplace_back([&, c] { forEachIndex(kCount, [&](std::size_t i) { ++calls[c][i]; }); });
  for (std::thread& t : callers) t.join();
  forEachIndex(2, [&](std::size_t outer) { forEachIndex(kCount, [&](std::size_t i) { ++calls[4 + outer][i]; }); });
  for (std::size_t c = 0; c < calls.size(); ++c)
    for (std::size_t i = 0; i < kCount; ++i) ASSERT_EQ(calls[c][i].load(), 1) << "call " << c << " index " << i;
}

#ifndef _WIN32
// A forked child has none of its parent's helper threads, whatever they were doing when it
// was forked (waking up, most often, right after a call); its calls still finish.
TEST(ForEachIndex, AForkedChildFinishesItsCalls) {
  for (int round = 0; round < 100; ++round) {
    const Descriptors descriptors = round % 2 ? Descriptors::ownOnly : Descriptors::shared;
    forEachIndex(
        100, [](std::size_t) {}, descriptors);  // the parent's helpers are running
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::atomic<std::size_t> sum{0};
      forEachIndex(
          1000, [&](std::size_t i) { sum += i; }, descriptors);
      _exit(sum == 999u * 1000u / 2 ? 0 : 1);
    }
    int status = 0;
    pid_t ended = 0;
    for (int waited = 0; (ended = waitpid(child, &status, WNOHANG)) == 0 && waited < 5000; waited += 1)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (ended == 0) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      FAIL() << "the child's call never finished, in round " << round;
    }
    ASSERT_EQ(ended, child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}
// Work that keeps to descriptors of its own opens and closes files on its helpers' own
// tables: the caller's descriptors, opened before the helpers were made and after, stay
// open and go on naming their files, and the work still writes to standard error.
TEST(ForEachIndex, WorkWithItsOwnDescriptorsLeavesTheCallersOpen) {
  char early[] = "/tmp/quorvane-descriptors-XXXXXX";
  const int before = mkstemp(early);
  ASSERT_GE(before, 0);
  ASSERT_EQ(write(before, "before", 6), 6);
  forEachIndex(
      100, [](std::size_t) {}, Descriptors::ownOnly);  // the helpers are made
  char late[] = "/tmp/quorvane-descriptors-XXXXXX";
  const int after = mkstemp(late);
  ASSERT_GE(after, 0);
  ASSERT_EQ(write(after, "after", 5), 5);

  std::atomic<int> read{0}, wroteToStandardError{0};
  forEachIndex(
      1000,
      [&](std::size_t i) {
        const int fd = open(i % 2 ? early : late, O_RDONLY | O_CLOEXEC);
        char byte = 0;
        if (fd >= 0 && ::read(fd, &byte, 1) == 1 && byte == (i % 2 ? 'b' : 'a')) ++read;
        if (fd >= 0) close(fd);
        if (i == 0 && ::write(2, "", 0) == 0) ++wroteToStandardError;
      },
      Descriptors::ownOnly);
  EXPECT_EQ(read.load(), 1000);
  EXPECT_EQ(wroteToStandardError.load(), 1);

  for (const auto& [fd, text] : {std::pair{before, std::string("before")}, std::pair{after, std::string("after")}}) {
    char buffer[16] = {};
    EXPECT_EQ(pread(fd, buffer, sizeof buffer, 0), static_cast<ssize_t>(text.size())) << text;
    EXPECT_EQ(std::string(buffer), text);
    EXPECT_EQ(close(fd), 0) << text;
  }
  unlink(early);
  unlink(late);
}

// Work of its own descriptors may hand one to work inside it that shares them: that runs
// where the descriptor is open.
TEST(ForEachIndex, WorkInsideWorkWithItsOwnDescriptorsCanUseThem) {
  char path[] = "/tmp/quorvane-descriptors-XXXXXX";
  const int made = mkstemp(path);
  ASSERT_GE(made, 0);
  ASSERT_EQ(write(made, "x", 1), 1);
  close(made);
  std::atomic<int> read{0};
  forEachIndex(
      100,
      [&](std::size_t) {
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        forEachIndex(40, [&](std::size_t) {
          char byte = 0;
          if (pread(fd, &byte, 1, 0) == 1 && byte == 'x') ++read;
        });
        if (fd >= 0) close(fd);
      },
      Descriptors::ownOnly);
  EXPECT_EQ(read.load(), 100 * 40);
  unlink(path);
}
#endif

}  // namespace
}  // namespace quorvane::platform
