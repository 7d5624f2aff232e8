#include "form/find_text.h"

#include <algorithm>

#include "platform/text.h"

namespace quorvane::form {

namespace {

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

FindText::FindText(std::string_view typed) : lower_(platform::toLower(typed)) {}

// Most labels are ASCII: those are lowered as they are compared, so a keystroke over tens
// of thousands of labels makes no copies.
bool FindText::foundIn(std::string_view label) const {
  if (lower_.empty()) return true;
  if (!isAscii(label)) return platform::toLower(label).find(lower_) != std::string::npos;
  return std::search(label.begin(), label.end(), lower_.begin(), lower_.end(),
                     [](char a, char b) { return lowerAscii(a) == b; }) != label.end();
}

}  // namespace quorvane::form
