#pragma once
// A control's accessible object (MSAA) that says the name and description the form gives
// it, and leaves everything else, its children included, to the system's own object.
#include <windows.h>
// after windows.h, which it needs
#include <oleacc.h>

#include <string>

namespace quorvane::win32 {

// A new object with one reference, for the client area of `window`, which takes over the
// caller's reference to `standard`, the system's object for that client area; null where
// memory ran out, and the reference is still the caller's. An empty name or description
// is left to `standard` too.
IAccessible* namedAccessible(IAccessible* standard, HWND window, std::wstring name, std::wstring description);

}  // namespace quorvane::win32
