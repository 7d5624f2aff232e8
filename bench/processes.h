#pragma once
// Whole processes, timed from outside as a user meets them: from just before the program
// is started until it reports (a window painted) or ends (a walk done).
#include <map>
#include <string>
#include <vector>

namespace quorvane::bench {

struct ProcessRun {
  double seconds = 0;                     // from spawning to the figure "at" (steady clock), or to the exit
  std::map<std::string, double> figures;  // "name value" lines the program wrote to fd 3
};

// Runs `program` with `args`, its standard output and error going nowhere and the given
// environment variables set on top of this process's. Throws when it fails to start or
// exits with a status other than 0.
ProcessRun runProcess(const std::string& program, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env);

// Empties the page cache, so the next run reads from the disk. False when this process
// may not (it needs root, and a system that lets even root do it).
bool dropCaches();

// The directory this program lies in, where its sibling programs are.
std::string programDirectory();

// While it lives, this process and what it starts run on the first `cpus` CPUs of its
// affinity mask only, as under `taskset -c 0,1` for two.
class CpuLimit {
 public:
  explicit CpuLimit(unsigned cpus);
  ~CpuLimit();
  CpuLimit(const CpuLimit&) = delete;
  CpuLimit& operator=(const CpuLimit&) = delete;

 private:
  std::vector<unsigned char> before_;  // the mask as it was
};

}  // namespace quorvane::bench
