#pragma once
// Text at the window's edge: the layer's UTF-8 to and from the controls' UTF-16.
#include <windows.h>

#include <string>
#include <string_view>

namespace quorvane::win32 {

std::wstring windowText(HWND control);
std::string windowTextUtf8(HWND control);
void setWindowTextUtf8(HWND control, std::string_view utf8);

// The log's "\n" line breaks as the edit control's CR LF, and back.
std::wstring toControlLines(std::string_view utf8);
std::string fromControlLines(std::wstring_view text);

// Drops what a single-line box must not hold (form::dropsFromSingleLine); true when
// anything was dropped.
bool fitSingleLine(std::wstring& text);

}  // namespace quorvane::win32
