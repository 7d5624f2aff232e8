#pragma once
// Off Windows: the Wine prefixes a player's tools keep on a Linux desktop, in the one
// order they are tried:
//
//   1. ~/.wine
//   2. Steam's Proton prefixes, <library>/steamapps/compatdata/*/pfx, for the libraries
//      ~/.steam/steam, ~/.local/share/Steam and the Flatpak Steam's
//      ~/.var/app/com.valvesoftware.Steam/.local/share/Steam, each followed by the
//      libraries its steamapps/libraryfolders.vdf lists
//   3. Lutris: the `prefix` of each game in ~/.config/lutris/games/*.yml, then in
//      ~/.local/share/lutris/games/*.yml, then every folder of ~/Games
//   4. Bottles: every bottle in ~/.local/share/bottles/bottles and in the Flatpak
//      Bottles' ~/.var/app/com.usebottles.bottles/data/bottles/bottles
//
// Entries of one folder come in byte order of their names; a prefix or library reached
// twice (through a link, or listed twice) is tried once.
//
// Only reads, and follows no link out of what it was asked to read: the places above,
// the libraries a libraryfolders.vdf lists and the prefixes a game file names are opened
// as named (~/.steam/steam is itself Steam's link to its data folder); everything found
// inside them by listing or by name (steamapps, compatdata, a prefix's pfx, a bottle, a
// game file, libraryfolders.vdf, system.reg) is taken only when it is no symbolic link.
#include <functional>
#include <string>
#include <vector>

namespace quorvane::platform {

// Whether `prefix` holds the installation; true stops the walk.
using PrefixProbe = std::function<bool(const std::string& prefix)>;

// Walks the prefixes under `home` (an absolute path) in the order above, giving each to
// `probe` until one returns true. Every folder listed and library list read is added to
// `searched` in the order looked at; the probe adds what it reads itself.
void forEachPrefix(const std::string& home, const PrefixProbe& probe, std::vector<std::string>& searched);

}  // namespace quorvane::platform
