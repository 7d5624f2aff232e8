#include "platform/text.h"

namespace quorvane::platform {
// Filled in next; present so the interface links.
std::string_view skipUtf8Bom(std::string_view bytes) { return bytes; }
std::vector<std::string_view> splitLines(std::string_view) { return {}; }
std::string decodeText(std::string_view bytes) { return std::string(bytes); }
std::string toLower(std::string_view utf8) { return std::string(utf8); }
std::string toUpper(std::string_view utf8) { return std::string(utf8); }
char32_t simpleLower(char32_t c) { return c; }
char32_t simpleUpper(char32_t c) { return c; }
bool isWhiteSpace(char32_t c) { return c == ' '; }
std::string_view trimWhiteSpace(std::string_view text) { return text; }
Decoded decodeUtf8(std::string_view, std::size_t) { return {0, 0}; }
void appendUtf8(std::string&, char32_t) {}
}  // namespace quorvane::platform
