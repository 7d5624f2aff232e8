#pragma once
// One game file as a command finds it and as it will leave it.
#include <optional>
#include <string>
#include <vector>

namespace quorvane {

struct FileChange {
  std::string path;                   // the path text, as the command builds it
  std::optional<std::string> before;  // its bytes now; nothing: it does not exist
  std::optional<std::string> after;   // its bytes afterwards; nothing: it is deleted
  bool changes() const { return before != after; }
};

}  // namespace quorvane
