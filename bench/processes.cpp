/*
 * Starts a program, times it and collects the figures it writes to descriptor 3, with helpers that
 * set the conditions of a run. A run's time ends at the child's exit unless its figures include
 * at_ns, which then replaces it. The CPU limit works through inheritance, so it must be in place
 * before the program is started.
 */
#include "processes.h"

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "bench_support.h"

namespace quorvane::bench {

std::string programDirectory() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) throw std::runtime_error("cannot find this program: " + ec.message());
  return self.parent_path().string();
}

ProcessRun runProcess(const std::string& program, const std::vector<std::string>& args,
                      const std::map<std::string, std::string>& env) {
  // envp and argv point into these strings, so the string vectors must stay unchanged until the
  // spawn.
  std::vector<std::string> envText = environmentWith(env);
  std::vector<char*> envp, argv;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argText{program};
  argText.insert(argText.end(), args.begin(), args.end());
  for (std::string& a : argText) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Close-on-exec drops both original ends in the child; the copy made on descriptor 3 stays open.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, report[1], 3);

  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(report[1]);
  if (spawned != 0) {
    ::close(report[0]);
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
  }
  std::string text;
  char buffer[4096];
  // End of file comes only when no write end is left, hence the close of this process's own above.
  // Reading before waitpid keeps a child from blocking on a full pipe.
  for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(report[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const double ended = secondsSince(start);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(program + " failed");

  ProcessRun run;
  run.seconds = ended;
  // "peak_kb 5120" becomes figures["peak_kb"] = 5120. A line without a blank is skipped, and a
  // repeated name keeps its last value.
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    const std::string line = text.substr(at, end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    const std::size_t blank = line.find(' ');
    if (blank != std::string::npos) run.figures[line.substr(0, blank)] = std::strtod(line.c_str() + blank + 1, nullptr);
  }
  // A program that says when its moment came is timed to that moment, not to its exit.
  if (auto moment = run.figures.find("at_ns"); moment != run.figures.end()) {
    // Both times must count from the same epoch: a start at 5000000000 and at_ns 5250000000 give
    // 0.25 s.
    const double startNs =
        static_cast<double>(std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count());
    run.seconds = (moment->second - startNs) * 1e-9;
  }
  return run;
}

// Counts CPUs within the present mask: from {2, 3, 5}, a limit of 2 keeps {2, 3}. Threads and
// processes started later inherit it.
CpuLimit::CpuLimit(unsigned cpus) : before_(sizeof(cpu_set_t)) {
  auto* before = reinterpret_cast<cpu_set_t*>(before_.data());
  if (::sched_getaffinity(0, sizeof *before, before) != 0) throw std::runtime_error("cannot read the CPU mask");
  cpu_set_t limited;
  CPU_ZERO(&limited);
  for (unsigned cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < cpus; ++cpu)
    if (CPU_ISSET(cpu, before)) {
      CPU_SET(cpu, &limited);
      ++kept;
    }
  if (::sched_setaffinity(0, sizeof limited, &limited) != 0) throw std::runtime_error("cannot limit the CPUs");
}

// Pid 0 means the calling thread, so the object should end on the thread that made it.
CpuLimit::~CpuLimit() { ::sched_setaffinity(0, sizeof(cpu_set_t), reinterpret_cast<cpu_set_t*>(before_.data())); }

// Syncs first because the kernel drops only clean pages; unwritten ones would stay cached.
bool dropCaches() {
  ::sync();
  FILE* f = std::fopen("/proc/sys/vm/drop_caches", "w");
  if (!f) return false;
  const bool written = std::fputs("3\n", f) >= 0;
  // The text is buffered, so a refused write may show only when fclose flushes it.
  return std::fclose(f) == 0 && written;
}

}  // namespace quorvane::bench
