#include "wine_session.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "bench_support.h"

namespace quorvane::bench::wine {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

struct Spawned {
  pid_t pid = 0;
  Clock::time_point started;
};

// Starts `argv` in `dir` with this process's environment and `env` on top, standard input
// empty, standard output to `output` and standard error to `errors` (nowhere when empty).
Spawned spawn(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env, const fs::path& dir,
              const std::string& output, const std::string& errors) {
  std::vector<std::string> envText = quorvane::bench::environmentWith(env);
  std::vector<char*> envp, args;
  for (std::string& e : envText) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> argText = argv;
  for (std::string& a : argText) args.push_back(a.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.empty() ? "/dev/null" : output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errors.empty() ? "/dev/null" : errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
  Spawned s;
  s.started = Clock::now();
  const int failed = ::posix_spawn(&s.pid, argText[0].c_str(), &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) throw std::runtime_error("cannot start " + argText[0] + ": " + std::strerror(failed));
  return s;
}

// Waits for it to end; its exit status, or -1 when a signal ended it.
int waitFor(const Spawned& s) {
  int status = 0;
  while (::waitpid(s.pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Waits for it; the seconds since its start, or throws when it did not end with status 0.
double finish(const Spawned& s, const std::string& what) {
  const int status = waitFor(s);
  const double seconds = std::chrono::duration<double>(Clock::now() - s.started).count();
  if (status != 0) throw std::runtime_error(what + " failed");
  return seconds;
}

std::string firstExecutable(const std::vector<std::string>& candidates) {
  for (const std::string& c : candidates)
    if (!c.empty() && ::access(c.c_str(), X_OK) == 0) return c;
  return {};
}

std::string onPath(const char* name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path ? path : "";
  for (std::size_t at = 0; at <= dirs.size();) {
    const std::size_t end = std::min(dirs.find(':', at), dirs.size());
    const std::string candidate = dirs.substr(at, end - at) + "/" + name;
    if (end > at && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return {};
}

// A request line of the server's trace is "TTTT: name( arguments )"; its reply is
// "TTTT: name() = status { ... }", and other lines are events.
bool requestName(const std::string& line, std::string& name) {
  const std::size_t colon = line.find(": ");
  if (colon == std::string::npos || colon == 0) return false;
  const std::size_t open = line.find('(', colon + 2);
  if (open == std::string::npos || open + 1 >= line.size() || line[open + 1] != ' ') return false;
  name = line.substr(colon + 2, open - colon - 2);
  for (char c : name)
    if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return !name.empty();
}

}  // namespace

Wine Wine::find() {
  return {firstExecutable({"/usr/lib/wine/wine64", onPath("wine64"), onPath("wine")}),
          firstExecutable({"/usr/lib/wine/wineserver64", onPath("wineserver")})};
}

std::string windowsPath(const fs::path& path) {
  std::string text = "Z:" + fs::absolute(path).string();
  for (char& c : text)
    if (c == '/') c = '\\';
  return text;
}

Prefix::Prefix(const Wine& wine, fs::path dir, std::string desktopSession)
    : wine_(wine), dir_(std::move(dir)), desktopSession_(std::move(desktopSession)) {
  if (wine_.loader.empty() || wine_.server.empty()) throw std::runtime_error("Wine is not installed");
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) throw std::runtime_error("no X server: DISPLAY is not set");
  fs::create_directories(dir_);
  finish(spawn({wine_.server, "-p"}, environment(), dir_, {}, {}), "wineserver");
  finish(spawn({wine_.loader, "wineboot", "-i"}, environment(), dir_, {}, {}), "wineboot in " + dir_.string());
  // The driver is chosen as the server starts.
  setRegistryValue("HKCU\\Software\\Wine\\Drivers", "Graphics", "x11", false);
  stop();
  start();
}

Prefix::~Prefix() {
  try {
    stop();
  } catch (...) {
  }
}

std::map<std::string, std::string> Prefix::environment() const {
  const char* display = std::getenv("DISPLAY");
  return {{"WINEPREFIX", dir_.string()},
          {"DISPLAY", display ? display : ""},
          {"WINEDEBUG", "-all"},
          // No .NET or HTML engine to install into a new prefix.
          {"WINEDLLOVERRIDES", "mscoree,mshtml="}};
}

void Prefix::start(const std::string& traceFile) {
  if (traceFile.empty()) {
    finish(spawn({wine_.server, "-p"}, environment(), dir_, {}, {}), "wineserver");
  } else {
    // In the foreground, so that its trace goes to the file.
    tracingServer_ = spawn({wine_.server, "-f", "-p", "-d1"}, environment(), dir_, {}, traceFile).pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
  }
  session_ = spawn({wine_.loader, desktopSession_}, environment(), dir_, {}, {}).pid;
  std::this_thread::sleep_for(std::chrono::seconds(2));  // until the desktop process is up
}

void Prefix::stop() {
  // -k asks the server to end, with every process of the prefix (and fails when none runs);
  // -w waits until it has gone.
  waitFor(spawn({wine_.server, "-k"}, environment(), dir_, {}, {}));
  waitFor(spawn({wine_.server, "-w"}, environment(), dir_, {}, {}));
  for (int* pid : {&tracingServer_, &session_}) {
    if (*pid > 0) waitFor({*pid, {}});
    *pid = 0;
  }
}

void Prefix::setRegistryValue(const std::string& key, const std::string& name, const std::string& value, bool view32) {
  std::vector<std::string> argv{wine_.loader, "reg", "add", key, "/v", name, "/d", value, "/f"};
  if (view32) argv.push_back("/reg:32");
  finish(spawn(argv, environment(), dir_, {}, {}), "reg add " + key);
}

double Prefix::run(const std::string& program, const std::vector<std::string>& args, const std::string& output,
                   const std::map<std::string, std::string>& env) const {
  std::vector<std::string> argv{wine_.loader, program};
  argv.insert(argv.end(), args.begin(), args.end());
  std::map<std::string, std::string> all = environment();
  for (const auto& [name, value] : env) all[name] = value;
  return finish(spawn(argv, all, dir_, output, {}), fs::path(program).filename().string());
}

std::map<std::string, std::size_t> Prefix::countRequests(const std::string& program,
                                                         const std::vector<std::string>& args) {
  const fs::path trace = dir_.parent_path() / (dir_.filename().string() + "-requests.txt");
  stop();
  start(trace.string());
  run(program, args);  // the caches warm, as for every measured run
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::uintmax_t before = fs::file_size(trace);
  run(program, args);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  std::map<std::string, std::size_t> counts;
  {
    std::ifstream in(trace, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(before));
    std::string name;
    for (std::string line; std::getline(in, line);)
      if (requestName(line, name)) ++counts[name];
  }
  stop();
  fs::remove(trace);
  start();
  return counts;
}

}  // namespace quorvane::bench::wine
