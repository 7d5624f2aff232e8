#pragma once
// What checkReplaceable (filesystem.h) asks of each system's file layer about one file.
#include <string_view>

#include "platform/filesystem.h"

namespace quorvane::platform {

// The file part of checkReplaceable: its folder is asked separately.
Status checkFileReplaceable(std::string_view path, Replacement kind);

}  // namespace quorvane::platform
