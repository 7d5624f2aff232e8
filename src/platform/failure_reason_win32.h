#pragma once
// Why a file operation failed, in words a user can act on where the system's own ("Access
// denied.") would not say what to do. Windows only.
#include <string>
#include <string_view>

namespace quorvane::platform::win32 {

// For `error` on the file named by the path text `path`: a file with the read-only attribute
// and a file another program holds open say so and what to do; other errors keep the
// system's text.
std::string failureReason(unsigned long error, std::string_view path);

}  // namespace quorvane::platform::win32
