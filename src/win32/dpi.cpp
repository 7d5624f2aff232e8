/*
 * Measures and sizes for a given DPI: system metrics, window frames, fonts and the layout's
 * factors. The DPI-aware user32 functions are looked up on first use, kept in function-local
 * statics, and each has an older call to fall back on. Where that call answers for the system DPI,
 * systemMetric and dialogFont scale its result by dpi over dpiOf(nullptr). The font makers return
 * an owning Font, while the text measurements only borrow an HFONT.
 */
#include "win32/dpi.h"

#include <cmath>

#include "platform/utf16_win32.h"

namespace quorvane::win32 {

namespace {
template <typename F>
F systemFunction(const wchar_t* module, const char* name) {
  // Finds only a module that is already loaded and takes no reference to it, so nothing has to be
  // freed. A missing module or function gives null, which callers must test.
  HMODULE m = GetModuleHandleW(module);
  return m ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(m, name))) : nullptr;
}

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using GetDpiForSystemFn = UINT(WINAPI*)();
using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using ParametersForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
using MetricsForDpiFn = int(WINAPI*)(int, UINT);

// Runs `use` with a device context like the screen's that holds `font`: a memory one,
// which the system makes without asking the Wine server for the screen's visible region.
template <typename Use>
auto withFont(HFONT font, Use use) {
  HDC dc = CreateCompatibleDC(nullptr);
  // A null font is measured as the stock GUI font, which needs no deletion.
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  auto result = use(dc);
  // The caller's font has to leave the context first: a font still selected into one cannot be
  // deleted by its owner.
  SelectObject(dc, old);
  DeleteDC(dc);
  return result;
}
}  // namespace

UINT dpiOf(HWND window) {
  static const auto forWindow = systemFunction<GetDpiForWindowFn>(L"user32.dll", "GetDpiForWindow");
  static const auto forSystem = systemFunction<GetDpiForSystemFn>(L"user32.dll", "GetDpiForSystem");
  if (window && forWindow) return forWindow(window);
  if (forSystem) return forSystem();
  HDC dc = GetDC(nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

int systemMetric(int index, UINT dpi) {
  static const auto forDpi = systemFunction<MetricsForDpiFn>(L"user32.dll", "GetSystemMetricsForDpi");
  if (forDpi) return forDpi(index, dpi);
  // MulDiv rounds to the nearest: 17 pixels at a system DPI of 96 become 26 (25.5) at 144.
  return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(dpiOf(nullptr)));
}

SIZE outerSize(SIZE client, DWORD style, DWORD exStyle, UINT dpi, bool menu) {
  static const auto adjust = systemFunction<AdjustForDpiFn>(L"user32.dll", "AdjustWindowRectExForDpi");
  RECT r{0, 0, client.cx, client.cy};
  if (!adjust || !adjust(&r, style, menu, exStyle, dpi)) AdjustWindowRectEx(&r, style, menu, exStyle);
  // The frame grows outwards from 0,0, so left and top are usually negative and the size is the
  // difference.
  return {r.right - r.left, r.bottom - r.top};
}

Font& Font::operator=(Font&& other) noexcept {
  // Without this test a move onto itself would delete the handle and leave the font empty.
  if (this != &other) {
    reset();
    font_ = other.font_;
    other.font_ = nullptr;
  }
  return *this;
}

void Font::reset() {
  if (font_) DeleteObject(font_);
  font_ = nullptr;
}

Font dialogFont(UINT dpi) {
  static const auto forDpi = systemFunction<ParametersForDpiFn>(L"user32.dll", "SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  // Metrics obtained here are for `dpi` already and must not be scaled again below.
  bool ok = forDpi && forDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi);
  if (!ok && SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    // Metrics for the system DPI: bring the height to this one.
    metrics.lfMessageFont.lfHeight =
        MulDiv(metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(dpiOf(nullptr)));
    ok = true;
  }
  // An empty Font; the measuring functions then use the stock font.
  if (!ok) return Font(nullptr);
  return Font(CreateFontIndirectW(&metrics.lfMessageFont));
}

Font fontOf(const form::FontFace& face, double points, UINT dpi) {
  LOGFONTW f{};
  // A negative height asks for the character height without internal leading. At 72 points to the
  // inch, 9 points at 96 DPI give -12.
  f.lfHeight = -static_cast<LONG>(std::lround(points * dpi / 72.0));
  f.lfWeight = face.bold ? FW_BOLD : FW_NORMAL;
  f.lfCharSet = DEFAULT_CHARSET;
  f.lfQuality = CLEARTYPE_QUALITY;
  f.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;  // a sans face where the family is missing
  // Cuts a longer family name to 31 characters and the ending null.
  lstrcpynW(f.lfFaceName, platform::win32::widen(face.family).c_str(), LF_FACESIZE);
  return Font(CreateFontIndirectW(&f));
}

namespace {
bool installed(const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  HDC dc = CreateCompatibleDC(nullptr);
  EnumFontFamiliesExW(
      dc, &wanted,
      [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
        *reinterpret_cast<bool*>(found) = true;
        // One match is enough, so the enumeration stops.
        return 0;
      },
      reinterpret_cast<LPARAM>(&found), 0);
  DeleteDC(dc);
  return found;
}
}  // namespace

Font monospaceFont(double points, UINT dpi) {
  LOGFONTW f{};
  f.lfHeight = -static_cast<LONG>(std::lround(points * dpi / 72.0));
  f.lfWeight = FW_NORMAL;
  f.lfCharSet = DEFAULT_CHARSET;  // the face's own scripts, not the ANSI code page's
  f.lfQuality = CLEARTYPE_QUALITY;
  f.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;  // where neither face is installed, the system's monospace one
  lstrcpyW(f.lfFaceName, installed(L"Consolas") ? L"Consolas" : L"Courier New");
  return Font(CreateFontIndirectW(&f));
}

SIZE textExtent(HFONT font, const wchar_t* text, int length) {
  return withFont(font, [&](HDC dc) {
    SIZE s{0, 0};
    GetTextExtentPoint32W(dc, text, length, &s);
    return s;
  });
}

int lineHeight(HFONT font) {
  return withFont(font, [](HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return static_cast<int>(metrics.tmHeight);
  });
}

form::Scale scaleFor(HFONT font) {
  static const wchar_t letters[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  constexpr int count = 52;
  return withFont(font, [](HDC dc) {
    SIZE s{0, 0};
    TEXTMETRICW metrics{};
    // A failed measurement yields a default Scale.
    if (!GetTextExtentPoint32W(dc, letters, count, &s) || !GetTextMetricsW(dc, &metrics)) return form::Scale{};
    // Divided as a double to keep the fraction: 338 pixels over 52 letters are 6.5, not 6.
    return form::Scale::forCell(static_cast<double>(s.cx) / count, metrics.tmHeight);
  });
}

}  // namespace quorvane::win32
