#pragma once
// A directory opened once, whose files are then opened by the names a listing gave:
// the system resolves the directory's path (and the prefix's drive link) once, not again
// for every file in it. Failures read as InputFile::open's on the full path text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/filesystem.h"
#include "platform/result.h"

namespace quorvane::platform {

class Directory {
 public:
  // `pathText` as the core builds it, ending with a separator.
  static Result<Directory> open(std::string_view pathText);
  Directory(Directory&&) noexcept;
  Directory& operator=(Directory&&) noexcept;
  ~Directory();

  // The file `name` (exactly as listed) of this directory, opened for reading.
  Result<InputFile> openFile(std::string_view name) const;

  // The names of every entry, "." and ".." included (as a listing of the native path
  // gives them); empty when it cannot be listed.
  std::vector<std::string> entryNames() const;
  // The native path, ending with the separator.
  const std::string& native() const { return native_; }

 private:
  Directory(std::string pathText, std::string native, std::intptr_t handle);
  std::string pathText_;
  std::string native_;  // the resolved native path, ending with a separator
  std::intptr_t handle_;
};

}  // namespace quorvane::platform
