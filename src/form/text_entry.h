#pragma once
// What the user types or pastes into a box, made fit for the box. Both windows call these
// on every change of a box's text, so the value read is always the fitted one.
#include <optional>
#include <string>
#include <string_view>

#include "platform/text.h"

namespace quorvane::form {

// What a single-line box (the text boxes, the day boxes' text) drops, and its text without
// them: the same rule the season file writer applies, so nothing a box lets through is
// taken out later.
using platform::dropsFromSingleLine;
using platform::singleLine;

// The value a number box takes for the typed text: an optional sign and decimal digits,
// blanks around them allowed, brought into [minimum, maximum] (below the minimum gives
// the minimum, above the maximum the maximum, however many digits). Nothing for text
// that is not such a number: the box keeps its value.
std::optional<int> numberEntry(std::string_view typed, int minimum, int maximum);

}  // namespace quorvane::form
