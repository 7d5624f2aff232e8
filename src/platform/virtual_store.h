#pragma once
// The per-user copies Windows keeps of files that older programs (an older game among them)
// wrote into protected folders such as Program Files: %LOCALAPPDATA%\VirtualStore\<the
// path without its drive>. Such a program then reads the copy in place of the real file,
// which is the one Quorvane reads and writes.
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::platform {

struct VirtualStoreCopy {
  std::string copy;  // the copy's native path
  std::string file;  // the real file's path text, `folder` followed by the same names
};

// Every copy the store holds of a file below `folder` (a path text), in the system's order,
// folders depth first. Empty where there is no store: off Windows, off the system drive.
std::vector<VirtualStoreCopy> virtualStoreCopies(std::string_view folder);

}  // namespace quorvane::platform
