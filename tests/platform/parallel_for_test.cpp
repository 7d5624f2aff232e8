#include "platform/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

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

}  // namespace
}  // namespace quorvane::platform
