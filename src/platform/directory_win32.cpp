// Windows resolves a path without any drive link of ours; the handle is the path text.
#include "platform/directory.h"
#include "platform/replace_in_place.h"

namespace quorvane::platform {

Directory::Directory(std::string pathText, std::string native, std::intptr_t handle)
    : pathText_(std::move(pathText)), native_(std::move(native)), handle_(handle) {}
Directory::Directory(Directory&&) noexcept = default;
Directory& Directory::operator=(Directory&&) noexcept = default;
Directory::~Directory() = default;

Result<Directory> Directory::open(std::string_view pathText) {
  return Directory(std::string(pathText), std::string(pathText), -1);
}

Result<InputFile> Directory::openFile(std::string_view name) const {
  std::string path = pathText_;
  path += name;
  return InputFile::open(path);
}

std::vector<std::string> Directory::entryNames() const { return steps::entryNames(steps::nativeDirectory(native_)); }

}  // namespace quorvane::platform
