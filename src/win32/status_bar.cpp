/*
 * Makes the status line's control, keeps it fitted to its parent and converts its UTF-8 texts to
 * UTF-16. The width of the count's part is measured from the font, so setFont runs fitToParent
 * again, as the owner must after resizing the parent.
 */
#include "win32/status_bar.h"

#include <commctrl.h>

#include <stdexcept>

#include "platform/utf16_win32.h"
#include "win32/dpi.h"

namespace quorvane::win32 {

StatusBar::StatusBar(HWND parent, HINSTANCE instance, int id)
    : bar_(CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr)) {
  if (!bar_.handle())
    throw std::runtime_error("the status line could not be created: " + platform::win32::systemMessage(GetLastError()));
}

void StatusBar::setFont(HFONT font) const {
  // The font goes in first, since fitToParent measures with the font the bar then holds.
  bar_.setFont(font, false);
  fitToParent();
}

// The count's part is as wide as its longest text at the bar's font, so it never cuts one off.
void StatusBar::fitToParent() const {
  bar_.fitToParent();
  // Only measured here; should the count's wording grow, this sample has to grow with it.
  const std::wstring widest = L"000000 car files ticked in 00000 teams";
  // The stock font stands in while the bar reports no font of its own.
  const HFONT font = bar_.font() ? bar_.font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  const SIZE extent = textExtent(font, widest.c_str(), static_cast<int>(widest.size()));
  bar_.setRightPart(extent.cx + 2 * GetSystemMetrics(SM_CXVSCROLL));  // and the size grip's room
}

int StatusBar::height() const {
  RECT r;
  // Screen coordinates do for this, as only the difference is used.
  GetWindowRect(bar_.handle(), &r);
  return r.bottom - r.top;
}

void StatusBar::setText(std::string_view utf8) const { bar_.setText(platform::win32::widen(utf8)); }

// Index 1 is the count's part at the right, so the outcome text set by setText stays.
void StatusBar::setTickedCount(std::string_view utf8) const { bar_.setText(platform::win32::widen(utf8), 1); }

}  // namespace quorvane::win32
