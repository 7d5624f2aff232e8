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

// How Wine shows windows: on the X server of $DISPLAY, or without any display driver
// (windows exist and answer messages, nothing is drawn anywhere).
enum class Display { x11, none };
const char* displayName(Display display);

class Prefix {
 public:
  // Makes a fresh prefix in `dir` (which must not exist) and starts its server.
  Prefix(const Wine& wine, std::filesystem::path dir);
  ~Prefix();  // ends the server
  Prefix(const Prefix&) = delete;
  Prefix& operator=(const Prefix&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  // The display driver for every later run; restarts the server, which reads it at its start.
  void useDisplay(Display display);
  Display display() const { return display_; }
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
  void startServer(const std::string& traceFile = {});
  void stopServer();
  // The first program of a session starts the desktop process, which stays: a run of
  // nothing much, so the measured runs find it there.
  void startDesktop() const;

  const Wine& wine_;
  std::filesystem::path dir_;
  Display display_ = Display::none;
  int tracingServer_ = 0;  // the process id of a server started to trace its requests
};

// "Z:\path\to\file" for a Linux path, as Windows programs in the prefix see it.
std::string windowsPath(const std::filesystem::path& path);

}  // namespace quorvane::bench::wine
