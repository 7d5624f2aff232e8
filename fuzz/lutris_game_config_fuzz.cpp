// The Lutris game file reader on arbitrary bytes: never a crash, a hang or undefined
// behaviour; a prefix it gives is never empty and never longer than the text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/lutris_game_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto prefix = quorvane::platform::lutris::gamePrefix(bytes)) {
    if (prefix->empty() || prefix->size() > bytes.size()) std::abort();
  }
  return 0;
}
