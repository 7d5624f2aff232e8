#pragma once
// A home with two Wine prefixes that record an installation each, as a player with the game
// in ~/.wine and again in a Proton prefix has: ~/.wine's "C:\Games\GTR" holds the GT car
// M1/T1/a.car, the Proton prefix's "C:\GTR2" the GT car M2/T2/p.car, and both the track
// Spa. HOME names the home and WINEPREFIX is unset while it lives; a choice made meanwhile
// is forgotten when it goes.
#include <filesystem>

#include "support/chosen_installation.h"
#include "support/temp_dir.h"
#include "support/wine_prefix.h"

namespace quorvane::testing {

class TwoInstallations {
 public:
  TwoInstallations() {
    for (const auto& [prefix, dir, game, car] : {std::tuple{wine, "C:\\Games\\GTR", "drive_c/Games/GTR", "M1/T1/a.car"},
                                                 std::tuple{proton, "C:\\GTR2", "drive_c/GTR2", "M2/T2/p.car"}}) {
      writeBytes(prefix / "system.reg", systemRegText(dir, WinePrefix::Arch::win64));
      std::filesystem::create_directories(prefix / "dosdevices");
      std::filesystem::create_directory_symlink("../drive_c", prefix / "dosdevices/c:");
      writeBytes(prefix / game / "GameData/Teams/GT" / car, "Classes=\"GT\"\r\n");
      std::filesystem::create_directories(prefix / game / "GameData/Locations/Spa");
    }
  }

  TempDir home;
  const std::filesystem::path wine = home.path() / ".wine";
  const std::filesystem::path proton = home.path() / ".steam/steam/steamapps/compatdata/4242/pfx";

 private:
  ScopedEnv homeEnv_{"HOME", home.str()};
  ScopedEnv noPrefix_{"WINEPREFIX", std::nullopt};
  ForgetsChoice reset_;
};

}  // namespace quorvane::testing
