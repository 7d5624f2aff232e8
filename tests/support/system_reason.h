#pragma once
// The system's own words for the errors tests provoke, as the file layer reports them.
#include <string>

namespace quorvane::testing {

// A file that does not exist in an existing folder.
std::string reasonFileNotFound();
// A folder on the way that does not exist (POSIX does not tell the two apart).
std::string reasonPathNotFound();

}  // namespace quorvane::testing
