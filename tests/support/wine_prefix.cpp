/*
 * Builds the small Wine prefix on disk and the registry text in it. The constructor makes drive C:
 * and its link, then writes system.reg through setInstallDir, which tests can call again later.
 * The text comes from systemRegText, which touches no file.
 */
#include "support/wine_prefix.h"

#include <cstdio>

namespace quorvane::testing {

namespace fs = std::filesystem;

namespace {

std::string escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char octal[8];
      // A tab becomes \011; three fixed digits keep a digit that follows out of the escape.
      std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned>(c));
      out += octal;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string systemRegText(std::optional<std::string_view> installDir, WinePrefix::Arch arch) {
  const bool win64 = arch == WinePrefix::Arch::win64;
  std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n";
  text += win64 ? "#arch=win64\n" : "#arch=win32\n";
  text += "\n[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion] 1700000000\n"
          "#time=1da1c2b3d4e5f60\n"
          "\"CurrentVersion\"=\"6.1\"\n"
          "\"InstallDate\"=dword:00000000\n";
  if (installDir) {
    text += win64 ? "\n[Software\\\\Wow6432Node\\\\SBDT AB\\\\GTR] 1700000001\n"
                  : "\n[Software\\\\SBDT AB\\\\GTR] 1700000001\n";
    text += "#time=1da1c2b3d4e5f61\n\"InstallDir\"=\"" + escaped(*installDir) + "\"\n";
  }
  text += "\n[Software\\\\Wine] 1700000002\n#time=1da1c2b3d4e5f62\n";
  return text;
}

// The members are built in the order dir_, arch_, env_, so the folder exists before WINEPREFIX
// names it and the variable is restored before the folder is removed.
WinePrefix::WinePrefix(std::optional<std::string> installDir, Arch arch)
    : arch_(arch), env_("WINEPREFIX", dir_.str()) {
  fs::create_directories(driveC());
  fs::create_directories(path() / "dosdevices");
  // The target is read from dosdevices, so ../drive_c leads back into this prefix.
  fs::create_directory_symlink("../drive_c", path() / "dosdevices" / "c:");
  setInstallDir(std::move(installDir));
}

void WinePrefix::setInstallDir(std::optional<std::string> installDir) {
  writeBytes(systemReg(), systemRegText(installDir, arch_));
}

}  // namespace quorvane::testing
