#pragma once
// A fresh directory per test, removed with everything in it afterwards.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  // The path as UTF-8, the form the core's path texts take on every system.
  std::string str() const;

 private:
  std::filesystem::path path_;
};

// A path from UTF-8 bytes: a plain std::string would be read in the ANSI code page on Windows.
std::filesystem::path utf8Path(std::string_view utf8);

// Writes `bytes` to `file`, creating parent directories.
void writeBytes(const std::filesystem::path& file, std::string_view bytes);
std::string readBytes(const std::filesystem::path& file);

// Sets (or, with nullopt, unsets) an environment variable for the scope's lifetime.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace quorvane::testing
