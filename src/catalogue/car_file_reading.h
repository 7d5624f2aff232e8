#pragma once
// The qualification test of a car file on a file already opened, for scans that open
// car files their own way; hasClassesLine is the same test on a path.
#include "platform/filesystem.h"
#include "platform/result.h"

namespace quorvane {

// Whether some line begins with CLASSES in any letter case, or why it could not be read.
Result<bool> hasClassLine(platform::InputFile& file);
Result<bool> hasClassLine(Result<platform::InputFile> opened);

}  // namespace quorvane
