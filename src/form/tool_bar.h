#pragma once
// The tool bar under the menu bar: a find box, which narrows the car tree and "Tracks not
// added" as the user types, and a toggle that shows only the ticked cars. Both windows
// build it from these rows; the form keeps its places below it, as below the menu bar.
#include <string_view>

#include "form/layout.h"
#include "form/season_menu.h"

namespace quorvane::form {

struct ToolBarItem {
  std::string_view name;         // the object name
  std::string_view text;         // the label's text or the toggle's caption; empty for the box
  std::string_view description;  // what a screen reader adds to the name
  Rect place;                    // in the tool bar, at the 6 x 13 character cell
};

inline constexpr ToolBarItem kFindLabel{"findLabel", "Find", "", {12, 7, 0, 0}};
inline constexpr ToolBarItem kFindBox{
    "findBox", "", "Shows only the cars and tracks whose names contain what is typed", {42, 4, 200, 20}};
inline constexpr ToolBarItem kShowOnlyTicked{"showOnlyTickedButton", "Show only ticked", "", {256, 4, 112, 20}};
inline constexpr int kToolBarHeight = 28;

// Goes to the find box from anywhere in the window; Escape in the box clears it.
inline constexpr Shortcut kFindShortcut{'F'};

}  // namespace quorvane::form
