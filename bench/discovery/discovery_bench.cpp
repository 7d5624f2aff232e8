// How long the installation lookup takes when it has to search: a home with dozens of
// Wine prefixes (Proton prefixes in two Steam libraries, Lutris games, ~/Games, Bottles),
// each with a system.reg of a few megabytes, none of which records the simulator, so every
// prefix is tried. Prints figures; asserts nothing.
// Usage: quorvane_discovery_bench [--prefixes N] [--megabytes M]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/registry.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Keys and values in the shape Wine writes them, about `bytes` in all.
std::string systemReg(std::size_t bytes, unsigned seed) {
  std::mt19937 random(seed);
  std::string text = "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n";
  char line[256];
  for (unsigned key = 0; text.size() < bytes; ++key) {
    std::snprintf(line, sizeof line, "\n[Software\\\\Classes\\\\CLSID\\\\{%08X-%04X-%04X}] 1700000000\n#time=1d9e8f7a6b5c4d3\n",
                  static_cast<unsigned>(random()), key & 0xFFFF, seed);
    text += line;
    for (int value = 0; value < 4; ++value) {
      std::snprintf(line, sizeof line, "\"Value%d\"=\"C:\\\\windows\\\\system32\\\\component%u.dll\"\n", value,
                    static_cast<unsigned>(random()));
      text += line;
    }
    text += "\"ThreadingModel\"=\"Both\"\n\"Flags\"=dword:00000001\n";
  }
  return text;
}

void write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int prefixes = 36;
  int megabytes = 4;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--prefixes") prefixes = std::atoi(argv[i + 1]);
    else if (option == "--megabytes") megabytes = std::atoi(argv[i + 1]);
  }
  const fs::path home = fs::temp_directory_path() / ("quorvane-discovery-bench-" + std::to_string(::getpid()));
  fs::remove_all(home);
  std::vector<fs::path> made;
  for (int i = 0; i < prefixes; ++i) {
    fs::path prefix;
    switch (i % 6) {
      case 0: prefix = home / ".local/share/Steam/steamapps/compatdata" / std::to_string(1000 + i) / "pfx"; break;
      case 1: prefix = home / "SteamLibrary/steamapps/compatdata" / std::to_string(1000 + i) / "pfx"; break;
      case 2: prefix = home / "Games" / ("game" + std::to_string(i)); break;
      case 3: prefix = home / ".local/share/bottles/bottles" / ("bottle" + std::to_string(i)); break;
      case 4: prefix = home / "lutris-prefixes" / ("game" + std::to_string(i));
              write(home / ".config/lutris/games" / ("game" + std::to_string(i) + ".yml"),
                    "game:\n  prefix: " + prefix.string() + "\n");
              break;
      default: prefix = home / ".var/app/com.usebottles.bottles/data/bottles/bottles" / ("bottle" + std::to_string(i));
    }
    write(prefix / "system.reg", systemReg(static_cast<std::size_t>(megabytes) << 20, static_cast<unsigned>(i)));
    made.push_back(prefix / "system.reg");
  }
  write(home / ".local/share/Steam/steamapps/libraryfolders.vdf",
        "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + (home / ".local/share/Steam").string() +
            "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + (home / "SteamLibrary").string() + "\"\n\t}\n}\n");
  // A user's registry files are older than the lookup's two-second trust window.
  for (const auto& file : made) fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(1));

  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("WINEPREFIX");
  // The first lookup of a process reads and parses every system.reg (they are in the page
  // cache, just written); later ones only look at the files, which have not changed.
  auto start = Clock::now();
  const auto result = quorvane::platform::searchInstallation();
  const double first = millisecondsSince(start);
  std::vector<double> again;
  for (int k = 0; k < 101; ++k) {
    start = Clock::now();
    (void)quorvane::platform::searchInstallation();
    again.push_back(millisecondsSince(start));
  }
  std::sort(again.begin(), again.end());
  fs::remove_all(home);

  std::printf("%d prefixes of %d MB, none recording the installation; %zu places searched\n", prefixes, megabytes,
              result.searched.size());
  std::printf("first lookup, every system.reg read and parsed: %.1f ms\n", first);
  std::printf("a later lookup, the files only looked at: %.3f ms (median of 101)\n", again[50]);
  return 0;
}
