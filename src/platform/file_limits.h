#pragma once
// The failures both file system halves give for a file they will not read.
#include <string_view>

#include "platform/filesystem.h"
#include "platform/result.h"

namespace quorvane::platform {

Failure notARegularFile(std::string_view path, const char* origin);
Failure tooLargeToRead(std::string_view path, const char* origin, std::uint64_t largest = kLargestReadableFile);

}  // namespace quorvane::platform
