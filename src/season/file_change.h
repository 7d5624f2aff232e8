#pragma once
// One game file as a command finds it and as it will leave it.
#include <optional>
#include <string>
#include <vector>

#include "platform/filesystem.h"

namespace quorvane {

struct FileChange {
  std::string path;                   // the path text, as the command builds it
  std::optional<std::string> before;  // its bytes now; nothing: it does not exist
  std::optional<std::string> after;   // its bytes afterwards; nothing: it is deleted
  // How it is replaced: the icon gets a new file (a link in its place is replaced, not
  // written through), the others keep theirs.
  platform::Replacement kind = platform::Replacement::SameFile;
  bool changes() const { return before != after; }
};

}  // namespace quorvane
