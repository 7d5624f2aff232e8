// Steam's library list reader on arbitrary bytes: never a crash, a hang or undefined
// behaviour, and every folder it gives was written somewhere in the text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/steam_library_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (const auto& folder : quorvane::platform::steam::libraryFolders(bytes)) {
    if (folder.size() > bytes.size()) std::abort();  // unescaping only ever shortens
  }
  return 0;
}
