#pragma once
// Thin, typed wrappers over the system's controls, one class per kind: each sends its
// kind's messages, so the casts their parameters need are written here and nowhere in the
// window. A wrapper owns nothing: it is a window handle with the messages of its kind, made
// where it is needed (`ListBox(box).addString(name)`).
#include <windows.h>

#include <string>

namespace quorvane::win32::controls {

// What every control answers.
class Control {
 public:
  explicit Control(HWND window) : window_(window) {}

  HWND handle() const { return window_; }
  HFONT font() const;
  void setFont(HFONT font, bool redraw) const;
  // While off, the control draws nothing of its changes; switching it on again does not
  // repaint it by itself.
  void setRedraw(bool on) const;
  // Which keys the control wants (DLGC_*), asked about `key` when there is one.
  LRESULT dialogCode(const MSG* key = nullptr) const;

 protected:
  LRESULT send(UINT message, WPARAM w = 0, LPARAM l = 0) const { return SendMessageW(window_, message, w, l); }
  // A message whose LPARAM points at what the control reads or fills in.
  template <typename T>
  LRESULT send(UINT message, WPARAM w, T* data) const {
    return send(message, w, reinterpret_cast<LPARAM>(data));
  }
  // An entry's text from a list's pair of messages: its length, then the text itself.
  std::wstring entryText(UINT lengthMessage, UINT textMessage, int index) const;

 private:
  HWND window_;
};

}  // namespace quorvane::win32::controls
