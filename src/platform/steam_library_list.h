#pragma once
// Steam keeps the list of its library folders in steamapps/libraryfolders.vdf, a text of
// nested quoted keys and values:
//
//   "libraryfolders"
//   {
//     "0" { "path" "/home/u/.local/share/Steam"  "apps" { ... } }
//     "1" { "path" "/mnt/games/SteamLibrary" }
//   }
//
// Older clients wrote a numbered entry's path as its value ("1" "/mnt/games/SteamLibrary").
// A pure function on the file's text: any bytes give an answer, never a crash.
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::platform::steam {

// The library folders the text lists, in its order, as written (unescaped, not checked);
// a text cut short gives those listed before the cut.
std::vector<std::string> libraryFolders(std::string_view vdf);

}  // namespace quorvane::platform::steam
