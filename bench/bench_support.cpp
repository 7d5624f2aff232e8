/*
 * Holds what the benchmark's driver and child processes share: figures for the tables, the
 * environment a child starts with, and a scratch folder. WorkFolder decides in its constructor
 * whether the folder is its own, and its destructor deletes it only then.
 */
#include "bench_support.h"

#include <sys/resource.h>

#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace quorvane::bench {

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  // An even count takes the mean of the middle two: 1, 2, 3, 4 has mid 2 and gives (2 + 3) / 2 =
  // 2.5.
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // kilobytes on Linux
}

void usePrefix(const std::string& prefix) { setenv("WINEPREFIX", prefix.c_str(), 1); }

std::vector<std::string> environmentWith(const std::map<std::string, std::string>& overrides) {
  std::vector<std::string> entries;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!overrides.count(entry.substr(0, entry.find('=')))) entries.push_back(entry);
  }
  for (const auto& [name, value] : overrides) entries.push_back(name + "=" + value);
  return entries;
}

// path_ is declared before made_, so made_ sees the path just moved in; `given` is already moved
// from.
WorkFolder::WorkFolder(std::filesystem::path given, const std::string& name)
    : path_(std::move(given)), made_(path_.empty()) {
  if (made_) {
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
    path_ = pattern;
  }
  std::filesystem::create_directories(path_);
}

WorkFolder::~WorkFolder() {
  std::error_code ec;
  // The error code keeps remove_all from throwing out of a destructor.
  if (made_) std::filesystem::remove_all(path_, ec);
}

}  // namespace quorvane::bench
