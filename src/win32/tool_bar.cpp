/*
 * Builds a strip panel with a label, an edit box and a check box inside it, and lays them out for
 * a scale. The strip is made first because the others are its children. They are created without a
 * size, so place has to follow, and setFont before it, since place measures the label with the
 * font it holds. A new width, scale or font needs place again.
 */
#include "win32/tool_bar.h"

#include <commctrl.h>

#include <stdexcept>
#include <string>

#include "form/tool_bar.h"
#include "platform/utf16_win32.h"
#include "win32/containers.h"
#include "win32/dpi.h"

namespace quorvane::win32 {

namespace {
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

// For a child window CreateWindowExW takes the control identifier in the menu parameter.
HMENU idMenu(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

// Passes the handle through, so a failed creation throws from within the constructor's initializer
// list.
HWND made(HWND control, std::string_view name) {
  if (!control)
    throw std::runtime_error("the tool bar's " + std::string(name) +
                             " could not be created: " + platform::win32::systemMessage(GetLastError()));
  return control;
}
}  // namespace

// The label comes right before the box, so the system names the box by it for a screen reader.
ToolBar::ToolBar(HWND parent, HINSTANCE instance)
    : strip_(made(createPanel(parent, instance, kStripId, RECT{}), "strip")),  // placed by place()
      label_(
          made(CreateWindowExW(0, WC_STATICW, platform::win32::widen(form::kFindLabel.text).c_str(),
                               kChild | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, strip_, idMenu(kLabelId), instance, nullptr),
               form::kFindLabel.name)),
      findBox_(made(CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, L"", kChild | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0, 0, 0,
                                    strip_, idMenu(kFindBoxId), instance, nullptr),
                    form::kFindBox.name)),
      showOnlyTicked_(made(CreateWindowExW(0, WC_BUTTONW, platform::win32::widen(form::kShowOnlyTicked.text).c_str(),
                                           kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0, 0, 0, strip_,
                                           idMenu(kShowOnlyTickedId), instance, nullptr),
                           form::kShowOnlyTicked.name)) {}

// An automatic check box flips its own state, so the control is asked instead of a copy being
// kept.
bool ToolBar::onlyTicked() const { return SendMessageW(showOnlyTicked_, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void ToolBar::setFont(HFONT font) const {
  for (HWND control : {label_, findBox_, showOnlyTicked_})
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

int ToolBar::height(const form::Scale& scale) { return scale.size({0, form::kToolBarHeight}).height; }

void ToolBar::place(int width, const form::Scale& scale) const {
  // HWND_TOP puts the strip in front of its siblings; SWP_NOACTIVATE leaves the active window as
  // it is.
  SetWindowPos(strip_, HWND_TOP, 0, 0, width, height(scale), SWP_NOACTIVATE);
  const std::pair<HWND, const form::ToolBarItem*> items[] = {
      {label_, &form::kFindLabel}, {findBox_, &form::kFindBox}, {showOnlyTicked_, &form::kShowOnlyTicked}};
  for (const auto& [control, item] : items) {
    form::Rect r = scale.rect(item->place);
    if (item->place.width == 0) {  // the label: sized to its text
      const std::wstring text = platform::win32::widen(item->text);
      const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
      const SIZE extent = textExtent(font, text.c_str(), static_cast<int>(text.size()));
      r.width = extent.cx;
      r.height = extent.cy;
    }
    // SWP_NOZORDER keeps the label right before the box, as they were created.
    SetWindowPos(control, nullptr, r.x, r.y, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace quorvane::win32
