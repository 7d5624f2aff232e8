#pragma once
// The window's DPI and the fonts made for it. The functions that came with per-monitor
// DPI (Windows 10) are looked up at run time, so the program also starts where they are
// missing and then uses the system DPI.
#include <windows.h>

#include "form/controls.h"
#include "form/layout.h"

namespace quorvane::win32 {

UINT dpiOf(HWND window);  // the system DPI for a null window

// A system metric (GetSystemMetrics) as it measures at `dpi`.
int systemMetric(int index, UINT dpi);

// The outer size of a window whose client area is `client`, for `dpi`.
SIZE outerSize(SIZE client, DWORD style, DWORD exStyle, UINT dpi, bool menu = false);

// An owned font handle, deleted with its owner.
class Font {
 public:
  Font() = default;
  explicit Font(HFONT font) : font_(font) {}
  ~Font() { reset(); }
  Font(Font&& other) noexcept : font_(other.font_) { other.font_ = nullptr; }
  Font& operator=(Font&& other) noexcept;
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  HFONT get() const { return font_; }
  // Hands the handle over; the caller deletes it.
  HFONT release() {
    HFONT font = font_;
    font_ = nullptr;
    return font;
  }

 private:
  void reset();
  HFONT font_ = nullptr;
};

// The system's font for dialogs and messages at `dpi`.
Font dialogFont(UINT dpi);
// A label's face from the table at `points` (the system substitutes a metric twin where
// the family is missing).
Font fontOf(const form::FontFace& face, double points, UINT dpi);

// A monospace face that covers more than one code page, at `points` for `dpi`: Consolas,
// or Courier New where it is missing.
Font monospaceFont(double points, UINT dpi);
// The Preview's font: the monospace one at 9 points.
inline Font previewFont(UINT dpi) { return monospaceFont(9, dpi); }

// The layout's factors for `font`: its average character width over the 52 letters
// against 6 and its line height against 13.
form::Scale scaleFor(HFONT font);

// The text's extent in `font`, one line.
SIZE textExtent(HFONT font, const wchar_t* text, int length);
// The height of a line of text in `font`: what a list box gives each of its entries.
int lineHeight(HFONT font);

}  // namespace quorvane::win32
