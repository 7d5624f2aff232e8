/*
 * Gives the text the platform itself has for a missing file and a missing folder, so a test can
 * compare messages without fixing their wording or language.
 */
#include "support/system_reason.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

namespace quorvane::testing {

#ifdef _WIN32
namespace {
std::string formatMessage(DWORD error) {
  char buffer[512] = {};
  // Cuts the line break the system puts after a message; a failed lookup gives n = 0 and so an
  // empty text.
  DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, buffer,
                           sizeof buffer, nullptr);
  while (n > 0 && (buffer[n - 1] == '\r' || buffer[n - 1] == '\n' || buffer[n - 1] == ' ')) --n;
  return std::string(buffer, n);
}
}  // namespace

std::string reasonFileNotFound() { return formatMessage(ERROR_FILE_NOT_FOUND); }
std::string reasonPathNotFound() { return formatMessage(ERROR_PATH_NOT_FOUND); }
#else
std::string reasonFileNotFound() { return std::strerror(ENOENT); }
std::string reasonPathNotFound() { return std::strerror(ENOENT); }
#endif

}  // namespace quorvane::testing
