// What the file system layer builds from its own pieces, the same on every system.
#include "platform/filesystem.h"

namespace quorvane::platform {

Result<std::string> readFile(std::string_view path) {
  auto file = InputFile::open(path);
  if (!file) return file.failure();
  std::string content;
  char buffer[1 << 16];
  for (;;) {
    auto n = file.value().read(buffer, sizeof buffer);
    if (!n) return n.failure();
    if (n.value() == 0) return content;
    content.append(buffer, n.value());
  }
}

}  // namespace quorvane::platform
