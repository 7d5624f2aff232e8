#pragma once
// The qualification test of a car file on a file already opened, for scans that open
// car files their own way; hasClassesLine is the same test on a path.
#include <string>

#include "platform/filesystem.h"
#include "platform/result.h"

namespace quorvane {

// Whether some line begins with CLASSES in any letter case, or why it could not be read.
// `classLine`, when given, gets the first such line's text (UTF-8, no line end), or
// stays empty when there is none or it is longer than any class line.
Result<bool> hasClassLine(platform::InputFile& file, std::string* classLine = nullptr);
Result<bool> hasClassLine(Result<platform::InputFile> opened, std::string* classLine = nullptr);

}  // namespace quorvane
