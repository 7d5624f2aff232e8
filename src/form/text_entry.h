#pragma once
// What the user types or pastes into a box, made fit for the box. Both windows call these
// on every change of a box's text, so the value read is always the fitted one.
#include <optional>
#include <string>
#include <string_view>

namespace quorvane::form {

// A character that a single-line box (the text boxes, the day boxes' text) drops: every
// line break a reader may take as one (CR, LF, VT, FF, NEL, U+2028, U+2029) and every
// other control character (U+0000 to U+001F, U+007F to U+009F). Their text reaches the
// season file and file names, where any of them would break a line or a name.
bool dropsFromSingleLine(char32_t c);

// The UTF-8 text without the characters above; bytes that are not UTF-8 stay as they are.
std::string singleLine(std::string_view utf8);

// The value a number box takes for the typed text: an optional sign and decimal digits,
// blanks around them allowed, brought into [minimum, maximum] (below the minimum gives
// the minimum, above the maximum the maximum, however many digits). Nothing for text
// that is not such a number: the box keeps its value.
std::optional<int> numberEntry(std::string_view typed, int minimum, int maximum);

}  // namespace quorvane::form
