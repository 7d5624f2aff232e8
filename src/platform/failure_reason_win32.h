#pragma once
// Why a file operation failed, in words a user can act on where the system's own ("Access
// denied.") would not say what to do, and waiting out a program that holds a file open for
// a moment. Windows only.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvane::platform::win32 {

// For `error` on the file named by the path text `path`: a file with the read-only attribute
// and a file another program holds open say so and what to do; other errors keep the
// system's text.
std::string failureReason(unsigned long error, std::string_view path);

// Whether another program holds the file open so that it can be neither renamed over nor
// deleted (a rename over it then fails as "access denied").
bool heldOpenElsewhere(std::string_view path);

// Why a file that another program holds open cannot be replaced, naming the programs where
// the Restart Manager can tell ("the file is open in GTR: ..."), else as failureReason does.
std::string heldOpenReason(std::string_view path);

// The programs that hold the file open, by the names the Restart Manager gives them; empty
// where it cannot tell. Asks the lookup set for tests, when there is one.
std::vector<std::string> programsHolding(std::string_view path);
using HolderLookup = std::vector<std::string> (*)(std::string_view path);
void setHolderLookup(HolderLookup lookup);  // tests; null asks the Restart Manager again

// Calls `attempt` (a Win32 call's success, its error left in GetLastError) again while it
// fails because another program holds `path` open, until the sharing patience
// (filesystem.h) has passed: a virus scanner opens a new file for a moment. Its last
// result; after a failure GetLastError() is that failure's.
bool retryWhileHeld(std::string_view path, const std::function<bool()>& attempt);

// Why this user may not create files in `folder` (ERROR_ACCESS_DENIED or
// ERROR_WRITE_PROTECT there): Program Files, which only an administrator may change, is
// named as such.
std::string protectedFolderReason(unsigned long error, std::string_view folder);

}  // namespace quorvane::platform::win32
