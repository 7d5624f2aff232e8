#include "installgen/car_facts.h"

#include <cstddef>

namespace quorvane::installgen {

namespace {

bool startsWithIgnoringCase(std::string_view line, std::string_view word) {
  if (line.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = line[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    char w = word[i];
    if (w >= 'a' && w <= 'z') w = static_cast<char>(w - 'a' + 'A');
    if (c != w) return false;
  }
  return true;
}

}  // namespace

CarFacts examineCarFile(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  CarFacts facts;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (startsWithIgnoringCase(line, "CLASSES")) facts.qualifies = true;
    if (startsWithIgnoringCase(line, "classes=")) ++facts.classLines;
    start = end + 1;  // past the CR or LF (or the end of the text)
    if (end < bytes.size() && bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  }
  return facts;
}

}  // namespace quorvane::installgen
