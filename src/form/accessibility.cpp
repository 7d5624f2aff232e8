/*
 * Derives a control's spoken name from the form's own table, so a changed caption changes the name
 * too. accessibleText first settles the ids with wording of their own, then goes by kind; boxes
 * get their name from a neighbouring label through labelled and labelOf.
 */
#include "form/accessibility.h"

#include <string_view>

namespace quorvane::form {

namespace {

std::string trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return std::string(text);
}

// The label in the box's container whose text starts on the box's row, nearest to its left.
const Control* labelOf(const Control& box) {
  const Control* found = nullptr;
  for (const Control& c : controls()) {
    if (c.kind != Kind::label || c.parent != box.parent) continue;
    const bool onRow = c.place.y >= box.place.y && c.place.y < box.place.y + box.place.height;
    // The row is half-open: the Practice 1 hour box covers y 34 to 53, so the label at 38 matches
    // and the day label at 16 does not.
    if (onRow && c.place.x < box.place.x && (!found || c.place.x > found->place.x)) found = &c;
  }
  return found;
}

std::string labelled(const Control& box) {
  const Control* label = labelOf(box);
  if (!label) return {};
  std::string name = trimmed(label->text);
  // Both time boxes find the same label, so the suffix of the control's name tells them apart.
  if (box.name.ends_with("HourBox")) name += ", hour";
  if (box.name.ends_with("MinuteBox")) name += ", minute";
  return name;
}

}  // namespace

AccessibleText accessibleText(const Control& c) {
  switch (c.id) {
    case ControlId::removeTrackButton: return {"Remove track", "Remove track from the season"};
    case ControlId::addTrackButton: return {"Add track", "Add track to the season"};
    case ControlId::moveTrackUpButton: return {"Up", "Move the track up in the race order"};
    case ControlId::moveTrackDownButton: return {"Down", "Move the track down in the race order"};
    case ControlId::installationNotice: return {"Installation", "Where the simulator was looked for"};
    default: break;
  }
  switch (c.kind) {
    case Kind::label:
    case Kind::groupBox:
    case Kind::button: return {trimmed(c.text), {}};
    case Kind::textBox:
    case Kind::dayBox:
    case Kind::numberBox: return {labelled(c), {}};
    case Kind::carTree:
    case Kind::trackList:
    // The parent must have a table row, since control throws for formArea.
    case Kind::debugLogPane: return {trimmed(control(c.parent).text), {}};
    case Kind::panel:
    case Kind::notice: return {};
  }
  return {};
}

}  // namespace quorvane::form
