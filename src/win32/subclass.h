#pragma once
// A control's messages passed through procedures of the program's own before its window
// procedure sees them. comctl32's SetWindowSubclass keeps its chain in a window property
// and reads it on every message, which under Wine is a round trip to the server each time
// (thousands while the window is built); these chains are kept in the process, by window,
// so that neither adding one nor a message asks the server anything.
#include <windows.h>

#include <cstddef>

namespace quorvane::win32 {

struct SubclassChain;

// Hands a message on: to the procedures added before the one called, then the control's own.
class NextProcedure {
 public:
  NextProcedure(const SubclassChain& chain, std::size_t depth, HWND window)
      : chain_(chain), depth_(depth), window_(window) {}
  LRESULT operator()(UINT message, WPARAM w, LPARAM l) const;

 private:
  const SubclassChain& chain_;
  std::size_t depth_;
  HWND window_;
};

// Sees a message of `window` first; `data` is what it was added with. It calls `next` for
// what it leaves to the control.
using Subclass = LRESULT (*)(HWND window, UINT message, WPARAM w, LPARAM l, void* data, const NextProcedure& next);

// From now on `procedure` sees each message of `window` before the procedures added earlier,
// until the window is destroyed. False (and nothing changes) for a window of another process.
bool addSubclass(HWND window, Subclass procedure, void* data = nullptr);

}  // namespace quorvane::win32
