#pragma once
// What a screen reader reads of the debug log pane: an editable multi-line text, its
// content, cursor and selection, as it reads Qt's own text boxes.
namespace quorvane::qt {

// Makes Qt's accessibility answer for every LogView with the interface of
// log_view_accessible.cpp; once per process, whatever the number of calls.
void installLogViewAccessibility();

}  // namespace quorvane::qt
