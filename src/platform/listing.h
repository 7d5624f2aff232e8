#pragma once
// What each system's file layer gives the shared part of filesystem.h (filesystem.cpp):
// one listing of a folder, and closing a file's handle.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace quorvane::platform {

enum class Want { directories, files };

// The names of the folders, or of the files ending in `extension`, in `path`, in the
// system's own order; with `backups`, the car files' backups are put there too.
// `origin` names the public function for the failure.
Result<std::vector<std::string>> listEntries(std::string_view path, Want want, std::string_view extension,
                                             const char* origin, std::vector<std::string>* backups);

void closeFileHandle(std::intptr_t handle);

}  // namespace quorvane::platform
