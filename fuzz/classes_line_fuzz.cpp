// The catalogue's qualification test on arbitrary bytes: never a crash, and a line whose
// first seven bytes spell CLASSES in any ASCII letter case always qualifies.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "catalogue/car_catalogue.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string text = quorvane::platform::decodeText(bytes);
  for (std::string_view line : quorvane::platform::splitLines(text)) {
    const bool qualifies = quorvane::startsWithClassesWord(line);
    if (line.size() >= 7) {
      bool ascii = true;
      for (std::size_t i = 0; i < 7; ++i) ascii = ascii && (line[i] | 0x20) == "classes"[i];
      if (ascii && !qualifies) std::abort();
    }
  }
  return 0;
}
