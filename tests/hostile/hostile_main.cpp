// Start-up and "Generate GDB" on hostile installations, one seed after the other, each in
// a child process under a time bound, with the file system compared before and after.
//
//   hostile_installations [--seeds LIST] [--seconds N] [--bound S] [--keep] [--verbose]
//
// LIST is seeds and ranges, "1-24,31"; without --seeds, QUORVANE_HOSTILE_SEEDS or 1-24.
// With --seconds (or QUORVANE_HOSTILE_SECONDS) it goes on past the list's last seed, one
// seed after the other, until the time is up. --bound sets the time start-up and the
// generate each get (60 s). --keep keeps a failing seed's folder; --verbose prints a line
// for every seed, with the boxes the user saw.
// As root, the child runs as the user "nobody" (uid 65534) on a tree that belongs to it,
// so permission bits mean what they mean to a user.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "hostile/run_check.h"
#include "hostile/tree_snapshot.h"
#include "hostile/window_run.h"
#include "installgen/hostile.h"

#if defined(__SANITIZE_ADDRESS__)
// A huge file read whole must end in std::bad_alloc, as it would with a limit on memory,
// not take the machine's memory first.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=1536"; }
#define QUORVANE_ASAN 1
#endif

namespace fs = std::filesystem;
namespace ig = quorvane::installgen;
using namespace quorvane::hostile;

namespace {

constexpr uid_t kNobody = 65534;
constexpr std::array<const char*, 3> kClassNames = {"GT", "NGT", "24H"};

struct Settings {
  std::vector<std::uint64_t> seeds;
  double seconds = 0;
  bool keep = false, verbose = false;
  int startUpSeconds = 60, generateSeconds = 60;
};

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string printable(std::string_view s, std::size_t limit = 300) {
  std::string out;
  for (char c : s.substr(0, limit)) out += (c == '\n' ? ' ' : c);
  return s.size() > limit ? out + "..." : out;
}

// Best effort: an entry left to root is one more the run as nobody cannot touch.
void lchownTree(const fs::path& root, uid_t uid) {
  if (::lchown(root.c_str(), uid, uid) != 0) {}
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::none, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec))
    if (::lchown(it->path().c_str(), uid, uid) != 0) {}
}

void removeTree(const fs::path& root) {
  std::error_code ec;
  if (geteuid() != 0)  // a folder without permissions cannot be emptied by its owner
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (!it->is_symlink(ec)) fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
  fs::remove_all(root, ec);
}

std::string statusText(int status) {
  if (WIFEXITED(status)) return "exited with status " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status))
    return "was killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  return "ended oddly";
}

// Waits for the child to end, at most `seconds`; kills it after that.
std::optional<int> waitFor(pid_t pid, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    if (std::chrono::steady_clock::now() > until) {
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return std::nullopt;
    }
    ::usleep(2000);
  }
}

// The files a ticked car path text leads to, below the prefix: through links, and, when
// the name is gone, any name in its folder that differs only in letter case (as the
// program finds names like Windows does).
std::vector<std::string> targetsOf(const fs::path& native, const fs::path& prefix) {
  std::vector<fs::path> candidates;
  struct stat st;
  if (::lstat(native.c_str(), &st) == 0) {
    candidates.push_back(native);
  } else {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(native.parent_path(), ec))
      if (lower(e.path().filename().string()) == lower(native.filename().string())) candidates.push_back(e.path());
  }
  std::vector<std::string> out;
  const std::string root = prefix.string() + "/";
  for (const fs::path& c : candidates) {
    char* real = ::realpath(c.c_str(), nullptr);
    if (!real) continue;
    const std::string r = real;
    std::free(real);
    if (r.rfind(root, 0) == 0) out.push_back(r.substr(root.size()));
  }
  return out;
}

struct SeedResult {
  std::vector<std::string> problems;
  std::vector<std::string> captions;
  std::size_t ticks = 0;
  std::string kept;  // the work folder, when it was kept
};

class SeedRun {
 public:
  SeedRun(std::uint64_t seed, const Settings& settings) : seed_(seed), settings_(settings) {}

  SeedResult run() {
    // As root the child runs as "nobody", who can reach /tmp but not every TMPDIR.
    const char* tmp = geteuid() != 0 ? std::getenv("TMPDIR") : nullptr;
    std::string base = std::string(tmp ? tmp : "/tmp") + "/quorvane-hostile-XXXXXX";
    if (!::mkdtemp(base.data())) {
      problem(std::string("cannot make a work folder: ") + std::strerror(errno));
      return result_;
    }
    work_ = base;
    try {
      body();
    } catch (const std::exception& e) {
      problem(std::string("the test itself failed: ") + e.what());
    }
    if (settings_.keep && !result_.problems.empty()) {
      result_.kept = work_.string();
    } else {
      removeTree(work_);
    }
    return result_;
  }

 private:
  void problem(std::string text) { result_.problems.push_back(std::move(text)); }

  // One window process, started and waiting for the go-ahead.
  struct Window {
    pid_t pid = -1;
    int started = -1, go = -1;  // the pipe ends: "ticked" arrives on one, "g" goes out on the other
    fs::path errors, boxes;
  };

  Window launch(int index, bool drop) {
    const std::string n = std::to_string(index);
    Window w;
    w.errors = work_ / ("stderr" + n + ".txt");
    w.boxes = work_ / ("boxes" + n);
    const fs::path console = work_ / ("console" + n + ".txt");
    const int consoleFd = ::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int errorFd = ::open(w.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    int toParent[2], fromParent[2];
    if (consoleFd < 0 || errorFd < 0 || ::pipe2(toParent, O_CLOEXEC) != 0 || ::pipe2(fromParent, O_CLOEXEC) != 0)
      throw std::runtime_error("cannot set up the child's files");
    WindowRunInput in{seed_, s_.seasonCode, s_.seasonName, s_.iconPath, toParent[1], fromParent[0],
                      (work_ / ("ticks" + n)).string(), w.boxes.string(),
                      (work_ / ("debug_log" + n + ".txt")).string()};

    std::cout.flush();
    w.pid = ::fork();
    if (w.pid == 0) {
      ::setpgid(0, 0);  // so a timeout ends whatever it started as well
      for (int sig : {SIGPIPE, SIGINT, SIGTERM}) ::signal(sig, SIG_DFL);  // as the program starts
      ::dup2(consoleFd, 1);
      ::dup2(errorFd, 2);
      ::setenv("WINEPREFIX", prefix_.c_str(), 1);
      ::setenv("HOME", (work_ / "home").c_str(), 1);
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
      ::setenv("XDG_RUNTIME_DIR", (work_ / "home").c_str(), 1);
      // The undo journal stays in the run's own home, whatever the caller's environment says.
      ::setenv("XDG_STATE_HOME", (work_ / "home" / ".local" / "state").c_str(), 1);
      if (drop && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(73);
      ::prctl(PR_SET_DUMPABLE, 1);  // a changed user makes it undumpable, which LeakSanitizer cannot work in
#ifndef QUORVANE_ASAN
      const rlimit memory{3ull << 30, 3ull << 30};
      ::setrlimit(RLIMIT_AS, &memory);
#endif
      // An exception must end the child as it would end the program, never reach the
      // loop over seeds above.
      try {
        std::exit(runWindow(in));
      } catch (...) {
        std::terminate();
      }
    }
    ::close(toParent[1]);
    ::close(fromParent[0]);
    ::close(consoleFd);
    ::close(errorFd);
    if (w.pid < 0) throw std::runtime_error("cannot fork");
    w.started = toParent[0];
    w.go = fromParent[1];
    return w;
  }

  void body() {
    prefix_ = work_ / "prefix";
    s_ = ig::generateHostile(prefix_, seed_);
    prefix_ = s_.prefix;
    fs::create_directory(work_ / "home");
    fs::permissions(work_ / "home", fs::perms::owner_all);
    const bool drop = geteuid() == 0;
    if (drop) lchownTree(work_, kNobody);
    for (const fs::path& file : s_.sharedWithGroup)  // another user of nobody's group
      if (drop && ::lchown(file.c_str(), kNobody - 1, kNobody) != 0) problem("cannot give " + file.string() + " away");

    // Now and then two windows on one installation, ticking the same cars and pressing
    // "Generate GDB" at the same moment.
    std::vector<Window> windows;
    for (int i = 0; i < (seed_ % 8 == 0 ? 2 : 1); ++i) windows.push_back(launch(i, drop));
    bool started = true;
    for (const Window& w : windows) started = waitForStart(w.started) && started;
    if (started) {
      prepare();
      for (const Window& w : windows)
        if (::write(w.go, "g", 1) != 1) problem("cannot tell the child to go on");
    }
    bool clean = true;
    for (const Window& w : windows) {
      ::close(w.go);
      ::close(w.started);
      clean = finish(w.pid, started ? settings_.generateSeconds : 1, w.errors, started ? "generate" : "start-up") &&
              clean;
      for (Box& b : readBoxes(w.boxes.string())) boxes_.push_back(std::move(b));
    }
    if (!started || !clean) return;
    facts_.after = snapshotTree(prefix_);
    for (const auto& list : facts_.targets)
      for (const std::string& rel : list) addEntry(facts_.after, prefix_, rel);
    facts_.boxes = boxes_;
    for (const Box& b : boxes_) result_.captions.push_back(b.caption);
    for (std::string& p : checkRun(facts_)) problem(std::move(p));
  }

  bool waitForStart(int fd) {
    pollfd p{fd, POLLIN, 0};
    int ready;
    do ready = ::poll(&p, 1, settings_.startUpSeconds * 1000);  // a stop request lets the seed finish
    while (ready < 0 && errno == EINTR);
    char buf[8];
    if (ready == 1 && ::read(fd, buf, sizeof buf) == 6) return true;
    if (ready == 0) problem("start-up did not finish within " + std::to_string(settings_.startUpSeconds) + " s");
    return false;
  }

  // Waits for the child; true when it ended cleanly, without a sanitizer report.
  bool finish(pid_t pid, int seconds, const fs::path& errors, const char* phase) {
    const std::optional<int> status = waitFor(pid, seconds);
    const std::string stderrText = readAll(errors);
    bool clean = true;
    if (!status) {
      problem(std::string(phase) + " did not finish within " + std::to_string(seconds) + " s (killed)");
      clean = false;
    } else if (!WIFEXITED(*status) || WEXITSTATUS(*status) != 0) {
      problem(std::string("the window ") + statusText(*status) + " during " + phase);
      clean = false;
    }
    for (const char* mark : {"Sanitizer", "runtime error:", "terminate called"}) {
      const std::size_t at = stderrText.find(mark);
      if (at == std::string::npos) continue;
      const std::size_t from = stderrText.rfind('\n', at);
      problem("standard error: " + printable(stderrText.substr(from == std::string::npos ? 0 : from + 1), 400));
      clean = false;
      break;
    }
    return clean;
  }

  // After the scans and the ticks: the user's late changes, then what the tree holds.
  void prepare() {
    const std::vector<Tick> ticks = readTicks((work_ / "ticks0").string());
    facts_.seasonCode = s_.seasonCode;
    // GameData as the tree holds it, wherever links above it lead.
    facts_.gameData = s_.gameData.lexically_relative(prefix_).string();
    if (char* real = ::realpath(s_.gameData.parent_path().c_str(), nullptr)) {
      facts_.gameData = (fs::path(real) / "GameData").lexically_relative(prefix_).string();
      std::free(real);
    }
    result_.ticks = ticks.size();
    ig::applyLateChanges(s_);
    if (geteuid() == 0)  // the user changed them, as the user
      for (const ig::LateChange& c : s_.afterStartUp) {
        if (::lchown(c.path.c_str(), kNobody, kNobody) != 0) {}
      }
    facts_.before = snapshotTree(prefix_);
    for (const Tick& t : ticks) {
      const std::string text = s_.installDir + "\\GameData\\Teams\\" + kClassNames[t.klass] + "\\" + t.model + "\\" +
                               t.team + "\\" + t.car;
      const fs::path native =
          s_.gameData.string() + "/Teams/" + s_.classFolders[t.klass] + "/" + t.model + "/" + t.team + "/" + t.car;
      facts_.pathTexts.push_back(text);
      facts_.targets.push_back(targetsOf(native, prefix_));
      for (const std::string& rel : facts_.targets.back()) addEntry(facts_.before, prefix_, rel);
    }
    // The season file is written in place, as the system's own writes do: through a
    // link standing in its name, into the file the link names.
    const std::string root = prefix_.string() + "/";
    for (const auto& [rel, e] : facts_.before)
      if (S_ISLNK(e.mode) && isSeasonFile(rel, facts_.gameData, s_.seasonCode) && lower(rel).ends_with(".gdb"))
        if (char* real = ::realpath((root + rel).c_str(), nullptr)) {
          if (std::string(real).rfind(root, 0) == 0) facts_.seasonTargets.insert(std::string(real).substr(root.size()));
          std::free(real);
        }
    std::error_code ec;
    if (fs::is_regular_file(s_.iconPath, ec) && fs::file_size(s_.iconPath, ec) < (16u << 20))
      facts_.iconBytes = readAll(s_.iconPath);
  }

  std::uint64_t seed_;
  const Settings& settings_;
  fs::path work_, prefix_;
  ig::HostileSummary s_;
  SeedResult result_;
  RunFacts facts_;
  std::vector<Box> boxes_;
};

// "7", "1-24" or a list of them, "1-5,9,12-14".
// Set by SIGINT or SIGTERM: a long run ends after the seed at hand, with its totals.
volatile std::sig_atomic_t g_stop = 0;
extern "C" void requestStop(int) { g_stop = 1; }

bool parseSeeds(const std::string& text, Settings& s) {
  s.seeds.clear();
  std::stringstream in(text);
  std::string part;
  try {
    while (std::getline(in, part, ',')) {
      const std::size_t dash = part.find('-');
      const std::uint64_t first = std::stoull(part.substr(0, dash));
      const std::uint64_t last = dash == std::string::npos ? first : std::stoull(part.substr(dash + 1));
      if (last < first) return false;
      for (std::uint64_t seed = first; seed <= last; ++seed) s.seeds.push_back(seed);
    }
  } catch (const std::exception&) {
    return false;
  }
  return !s.seeds.empty();
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  parseSeeds("1-24", settings);
  if (const char* seeds = std::getenv("QUORVANE_HOSTILE_SEEDS"); seeds && !parseSeeds(seeds, settings)) {
    std::cerr << "QUORVANE_HOSTILE_SEEDS must be a list of seeds and ranges, e.g. 1-24,31\n";
    return 2;
  }
  if (const char* seconds = std::getenv("QUORVANE_HOSTILE_SECONDS")) settings.seconds = std::atof(seconds);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--keep") settings.keep = true;
    else if (arg == "--verbose") settings.verbose = true;
    else if (arg == "--seeds" && i + 1 < argc && parseSeeds(argv[i + 1], settings)) ++i;
    else if (arg == "--seconds" && i + 1 < argc) settings.seconds = std::atof(argv[++i]);
    else if (arg == "--bound" && i + 1 < argc) settings.startUpSeconds = settings.generateSeconds = std::atoi(argv[++i]);
    else {
      std::cerr << "usage: hostile_installations [--seeds LIST] [--seconds N] [--bound S] [--keep] [--verbose]\n";
      return 2;
    }
  }
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGINT, requestStop);
  ::signal(SIGTERM, requestStop);

  const auto start = std::chrono::steady_clock::now();
  const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  std::size_t tried = 0, failing = 0;
  for (std::size_t i = 0;; ++i) {
    // With a time limit the seeds go on past the list's last one.
    if (g_stop || (settings.seconds > 0 ? elapsed() >= settings.seconds : i >= settings.seeds.size())) break;
    const std::uint64_t seed = i < settings.seeds.size() ? settings.seeds[i] : settings.seeds.back() + (i - settings.seeds.size() + 1);
    const double started = elapsed();
    const SeedResult r = SeedRun(seed, settings).run();
    ++tried;
    if (settings.verbose || !r.problems.empty()) {
      std::cout << "seed " << seed << ": " << (r.problems.empty() ? "ok" : "FAILED") << ", " << r.ticks
                << " car files ticked, " << static_cast<int>((elapsed() - started) * 1000) << " ms";
      for (const std::string& c : r.captions) std::cout << ", box \"" << c << "\"";
      std::cout << "\n";
    }
    if (r.problems.empty()) continue;
    ++failing;
    for (const std::string& p : r.problems) std::cout << "  " << p << "\n";
    if (!r.kept.empty()) std::cout << "  kept in " << r.kept << "\n";
    std::cout << "  rebuild: build/default/tools/make_installation --hostile --seed " << seed
              << " --out DIR\n";
  }
  std::cout << tried << " installations, " << failing << " failed, " << static_cast<int>(elapsed()) << " s\n";
  return failing == 0 ? 0 : 1;
}
