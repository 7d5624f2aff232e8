#pragma once
// Lutris describes each installed game in a YAML file (games/<slug>.yml); a Wine game
// names its prefix there:
//
//   game:
//     exe: /home/u/Games/gtr/drive_c/GTR/GTR.exe
//     prefix: /home/u/Games/gtr
//   wine:
//     version: ...
//
// Only that one key is read, not YAML at large. A pure function on the file's text: any
// bytes give an answer, never a crash.
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::platform::lutris {

// The value of `prefix` in the top-level mapping `game`, as written (plain, single- or
// double-quoted); absent when there is none or it is empty.
std::optional<std::string> gamePrefix(std::string_view yaml);

}  // namespace quorvane::platform::lutris
