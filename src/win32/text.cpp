/*
 * Moves text between UTF-8 and the UTF-16 of window controls, going through widen and narrow for
 * each conversion. The line functions change line breaks while the text is UTF-16. fitSingleLine
 * edits UTF-16 in place, judging whole code points.
 */
#include "win32/text.h"

#include "form/text_entry.h"
#include "platform/utf16_win32.h"

namespace quorvane::win32 {

using platform::win32::narrow;
using platform::win32::widen;

std::wstring windowText(HWND control) {
  // One more unit for the terminating null, which the resize to the returned count cuts off again.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string windowTextUtf8(HWND control) { return narrow(windowText(control)); }

void setWindowTextUtf8(HWND control, std::string_view utf8) { SetWindowTextW(control, widen(utf8).c_str()); }

std::wstring toControlLines(std::string_view utf8) {
  const std::wstring wide = widen(utf8);
  std::wstring out;
  out.reserve(wide.size() + wide.size() / 16);
  for (wchar_t c : wide) {
    if (c == L'\n') out.push_back(L'\r');
    out.push_back(c);
  }
  return out;
}

std::string fromControlLines(std::wstring_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a CR right before an LF goes; a lone CR stays.
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    out.push_back(text[i]);
  }
  return narrow(out);
}

bool fitSingleLine(std::wstring& text) {
  std::wstring kept;
  kept.reserve(text.size());
  bool dropped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    std::size_t units = 1;
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; an unpaired surrogate is judged as it
      // stands.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      units = 2;
    }
    if (form::dropsFromSingleLine(c)) {
      dropped = true;
    } else {
      kept.append(text, i, units);
    }
    i += units - 1;
  }
  if (dropped) text.swap(kept);
  return dropped;
}

}  // namespace quorvane::win32
