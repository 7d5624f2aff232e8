#pragma once
// Small helpers the benchmark's parts share: a clock, medians, a stream that swallows
// the console trace, and the figures a child process hands back to the driver.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace quorvane::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Seconds one call of `work` takes.
inline double timed(const std::function<void()>& work) {
  const Clock::time_point start = Clock::now();
  work();
  return secondsSince(start);
}

double median(std::vector<double> values);

// Swallows everything, so the console trace costs what its formatting costs and no more.
class NullStream : public std::ostream {
 public:
  NullStream() : std::ostream(&buffer_) {}

 private:
  struct Buffer : std::streambuf {
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
  } buffer_;
};

// The largest resident set this process has had so far, in kilobytes.
long peakKilobytes();

// WINEPREFIX for this process: the installation lookup and path translation read it.
void usePrefix(const std::string& prefix);

// This process's environment with `overrides` set on top, as "NAME=value" entries.
std::vector<std::string> environmentWith(const std::map<std::string, std::string>& overrides);

// The folder a benchmark works in: `given`, or where that is empty a fresh temporary one
// whose name starts with `name`, which goes again however the run ends (its installations
// can take hundreds of megabytes).
class WorkFolder {
 public:
  WorkFolder(std::filesystem::path given, const std::string& name);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool made_;
};

// A child reports one figure per line, "name value"; the driver reads them back.
inline void report(const char* name, double value) {
  std::printf("%s %.9g\n", name, value);
  std::fflush(stdout);
}

}  // namespace quorvane::bench
