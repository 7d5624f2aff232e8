// The image's load configuration, which the loader reads before any of the program's code
// runs: the DLLs the program imports, and theirs, are looked for in the system folder only,
// never beside quorvane.exe, where a downloaded program may lie next to a planted DLL.
#include <windows.h>

namespace {

constexpr IMAGE_LOAD_CONFIG_DIRECTORY64 loadConfiguration() {
  IMAGE_LOAD_CONFIG_DIRECTORY64 c{};
  c.Size = sizeof(c);
  c.Reserved1 = LOAD_LIBRARY_SEARCH_SYSTEM32;  // the dependent load flags, by mingw-w64's older name
  return c;
}

}  // namespace

// The linker points the image's load configuration entry at this symbol. constinit: it is
// in the image as written, not filled in by start-up code, which runs too late.
extern "C" [[gnu::used]] constinit const IMAGE_LOAD_CONFIG_DIRECTORY64 _load_config_used = loadConfiguration();
