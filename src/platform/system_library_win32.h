#pragma once
// Functions of system DLLs that quorvane.exe does not import, looked up when first needed,
// so that the program loads at start-up only the DLLs scripts/check-windows-imports.sh allows.
// Windows only.
#include <windows.h>

namespace quorvane::platform::win32 {

// The DLL `name` from the system folder, never one beside the program, kept loaded for the
// life of the process. Null where it cannot be loaded.
HMODULE systemLibrary(const wchar_t* name);

// The function `name` of the system DLL `library`, as type F; null where either is missing.
template <typename F>
F systemLibraryFunction(const wchar_t* library, const char* name) {
  HMODULE module = systemLibrary(library);
  return module ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name))) : nullptr;
}

}  // namespace quorvane::platform::win32
