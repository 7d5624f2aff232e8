#pragma once
// Windows programs started through Wine from Linux, as a player starts them, and the Wine
// prefixes they run in: each prefix keeps its server running between runs (as a desktop
// session does), so a run pays for its own start and not for the server's.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quorvane::bench::wine {

// Where Wine's loader and server are; empty strings when Wine is not installed.
struct Wine {
  std::string loader, server;
  static Wine find();
};

// A prefix whose windows go to the X server of $DISPLAY, with its desktop process kept
// running by `desktopSession`, a Windows program with a hidden window: as in a player's
// session where another program of the prefix has a window. A program started alone would
// also start the desktop process (and its windows would wait for it), and one started just
// after another would find the last one's still there, closing: no state to compare in.
class Prefix {
 public:
  // Makes a fresh prefix in `dir` (which must not exist) and starts its server.
  Prefix(const Wine& wine, std::filesystem::path dir, std::string desktopSession);
  ~Prefix();  // ends the server, and every process of the prefix with it
  Prefix(const Prefix&) = delete;
  Prefix& operator=(const Prefix&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  // Sets a string value in the registry through Wine's reg.exe; `view32` for the 32-bit view.
  void setRegistryValue(const std::string& key, const std::string& name, const std::string& value, bool view32);

  // Runs `program` (a Linux path) with `args` and `env` to its end, its standard output
  // going to `output` (nowhere when empty), and returns the seconds from its start to its
  // end. Throws when it cannot start or ends with a status other than 0.
  double run(const std::string& program, const std::vector<std::string>& args, const std::string& output = {},
             const std::map<std::string, std::string>& env = {}) const;

  // Runs `program` once under a server that traces every request and returns how many
  // requests of each kind the run made (every process of the prefix counted, which for
  // one program at a time is the program and little else). The server is restarted
  // plainly afterwards.
  std::map<std::string, std::size_t> countRequests(const std::string& program, const std::vector<std::string>& args);

 private:
  std::map<std::string, std::string> environment() const;
  // The server (tracing its requests into `traceFile` where one is given) and the session.
  void start(const std::string& traceFile = {});
  void stop();

  const Wine& wine_;
  std::filesystem::path dir_;
  std::string desktopSession_;
  int tracingServer_ = 0;  // process ids of what start() left running
  int session_ = 0;
};

// "Z:\path\to\file" for a Linux path, as Windows programs in the prefix see it.
std::string windowsPath(const std::filesystem::path& path);

}  // namespace quorvane::bench::wine
