// The registry text parser on arbitrary bytes, with and without a valid header line in
// front: never a crash, a hang or undefined behaviour.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/wine_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using quorvane::platform::wine::findStringValue;
  using quorvane::platform::wine::unescape;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static constexpr std::string_view keys[] = {"Software\\Wow6432Node\\SBDT AB\\GTR", "Software\\SBDT AB\\GTR"};

  (void)findStringValue(bytes, keys, "InstallDir");
  (void)unescape(bytes, '"');
  (void)unescape(bytes, ']');
  const std::string framed = "WINE REGISTRY Version 2\n" + std::string(bytes);
  (void)findStringValue(framed, keys, "InstallDir");
  return 0;
}
