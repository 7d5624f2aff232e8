#pragma once
// A small Wine prefix for tests, in a fresh temporary directory:
//
//   <prefix>/system.reg          HKEY_LOCAL_MACHINE as Wine writes it, holding InstallDir
//   <prefix>/drive_c/            drive C:
//   <prefix>/dosdevices/c:       a link to ../drive_c
//
// While the object lives, WINEPREFIX names the prefix, so platform::readInstallDir() and the
// path translation both see it. Typical use:
//
//   WinePrefix prefix("C:\\Games\\GTR");
//   writeBytes(prefix.driveC() / "Games/GTR/GameData/Teams/GT/M/T/a.car", "...");
//   prefix.setInstallDir(std::nullopt);  // now no installation is recorded
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "support/temp_dir.h"

namespace quorvane::testing {

class WinePrefix {
 public:
  // Where the installer's key is: a 64-bit prefix keeps a 32-bit program's key under
  // Software\Wow6432Node, a 32-bit prefix directly under Software.
  enum class Arch { win64, win32 };

  // `installDir` is the value's text (UTF-8); nullopt writes no key for the simulator.
  explicit WinePrefix(std::optional<std::string> installDir, Arch arch = Arch::win64);

  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path driveC() const { return path() / "drive_c"; }
  std::filesystem::path systemReg() const { return path() / "system.reg"; }

  // Rewrites system.reg in place with another value (or, with nullopt, without the key).
  void setInstallDir(std::optional<std::string> installDir);

 private:
  TempDir dir_;
  Arch arch_;
  ScopedEnv env_;
};

// The text of a system.reg like Wine's, with InstallDir (escaped as Wine escapes strings,
// non-ASCII kept as raw UTF-8) in the key for `arch`; nullopt gives a file without that key.
std::string systemRegText(std::optional<std::string_view> installDir, WinePrefix::Arch arch);

}  // namespace quorvane::testing
