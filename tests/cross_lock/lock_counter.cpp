// One of many processes, Linux and Windows ones, that share an installation: each adds one
// to a counter file, `increments` times, with a read, a pause and a write that only the
// installation's lock keeps from mixing with another's. Lost additions mean two held it.
// Usage: lock_counter GAMEDATA COUNTER INCREMENTS READY START
// READY is created once the process runs; it begins when START exists, so that all of them,
// however slowly they started, run at the same time.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/filesystem.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
constexpr auto kPatience = 60s;

bool exists(const char* path) {
  std::FILE* f = std::fopen(path, "rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

// Empty or not a number: another process is writing it while this one holds the lock.
std::string readCounter(const char* path, long& value) {
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return std::string("cannot open ") + path;
  const bool read = std::fscanf(f, "%ld", &value) == 1;
  std::fclose(f);
  return read ? "" : std::string(path) + " is half written: another process writes it under the same lock";
}

bool writeCounter(const char* path, long value) {
  std::FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  const bool written = std::fprintf(f, "%ld\n", value) > 0;
  return std::fclose(f) == 0 && written;
}

int fail(const std::string& why) {
  std::fprintf(stderr, "lock_counter: %s\n", why.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) return fail("usage: lock_counter GAMEDATA COUNTER INCREMENTS READY START");
  const std::string gameData = argv[1];
  const char* counter = argv[2];
  const int increments = std::atoi(argv[3]);
  if (!writeCounter(argv[4], 0)) return fail(std::string("cannot create ") + argv[4]);
  const auto deadline = Clock::now() + kPatience;
  while (!exists(argv[5])) {
    if (Clock::now() > deadline) return fail("never told to start");
    std::this_thread::sleep_for(1ms);
  }
  for (int done = 0; done < increments;) {
    auto lock = quorvane::platform::InstallationLock::acquire(gameData);
    if (!lock) {
      if (lock.failure().kind != quorvane::FailureKind::busy) return fail(lock.failure().fullDescription());
      if (Clock::now() > deadline) return fail("the lock was never free");
      std::this_thread::sleep_for(std::chrono::milliseconds(1 + done % 3));
      continue;
    }
    long value = 0;
    if (const std::string unread = readCounter(counter, value); !unread.empty()) return fail(unread);
    std::this_thread::sleep_for(2ms);  // wide open for another holder to read the same value
    if (!writeCounter(counter, value + 1)) return fail(std::string("cannot write ") + counter);
    ++done;
  }
  return 0;
}
