#pragma once
// The POSIX file layer's own ways of wording a failed system call, shared by its files.
#include <string>
#include <string_view>

#include "platform/result.h"

namespace quorvane::platform {

// The failure of `action` on `path` (the path text) with the system's `error`.
Failure systemFailure(int error, std::string action, std::string_view path, std::string origin);

// Whether the tests' fault hook makes `step` on `native` fail; fills `f` when it does.
bool injectedFailure(std::string_view step, const std::string& native, std::string_view path, const char* origin,
                     Failure& f);
// The same for the entry `name` of the native folder `folder`: the two are joined only when
// a hook is set, as a scan opens tens of thousands of files.
bool injectedFailure(std::string_view step, std::string_view folder, std::string_view name, std::string_view path,
                     const char* origin, Failure& f);

}  // namespace quorvane::platform
