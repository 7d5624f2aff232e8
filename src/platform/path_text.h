#pragma once
// Path texts in the Windows form the core builds, prints and writes ("C:\Games\GTR\GameData"):
// joined here, turned into native paths only by paths.h. Nothing is folded or cleaned up,
// since the traces print the texts exactly as they were built (a doubled separator included).
#include <string>
#include <string_view>

namespace quorvane::pathtext {

inline constexpr char kSeparator = '\\';

inline bool endsWithSeparator(std::string_view path) {
  return !path.empty() && (path.back() == kSeparator || path.back() == '/');
}

// dir + "\" + name, always with the separator.
inline std::string joined(std::string_view dir, std::string_view name) {
  std::string path;
  path.reserve(dir.size() + 1 + name.size());
  return path.append(dir).append(1, kSeparator).append(name);
}

// dir + "\": a folder text ready for names to be appended.
inline std::string asFolder(std::string_view dir) { return std::string(dir).append(1, kSeparator); }

// `name` in the folder `dir`, adding a separator only where `dir` has none at its end.
inline std::string inFolder(std::string_view dir, std::string_view name) {
  return endsWithSeparator(dir) || dir.empty() ? std::string(dir).append(name) : joined(dir, name);
}

}  // namespace quorvane::pathtext
