#include "bench_support.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>

namespace quorvane::bench {

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;  // kilobytes on Linux
}

void usePrefix(const std::string& prefix) { setenv("WINEPREFIX", prefix.c_str(), 1); }

}  // namespace quorvane::bench
