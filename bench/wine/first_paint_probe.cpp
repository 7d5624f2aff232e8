// Linked into a Win32 program to end it at its first paint: once a window of the program is
// visible and the message loop has no paint left to do, the process ends at once. The
// benchmark times such a program from outside, from its start to its end, so what is
// counted is what a user waits for: Wine's start, the program's own and the first paint.
// With QUORVANE_BENCH_UNTIL=idle it ends only once the loop has also done what the program
// posted itself on the way, and painted that: when the program waits for the user.
//
// Only a WH_GETMESSAGE hook watches: it runs when the loop takes a message, not on every
// message sent, which would add a request to the server each time. A thread message posted
// before the program's own code runs is the first thing its loop takes; posted messages
// come before paints, so when it comes while paints are still due, it is posted again
// after the next paint until none is left.
#include <windows.h>

namespace {

constexpr UINT kLook = WM_APP + 0x2A1;
int restsLeft = 1;  // times the loop must come to rest before the process ends

bool visibleWindowOfThisThread() {
  bool found = false;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM l) -> BOOL {
        if (!IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<bool*>(l) = true;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

void postLook() { PostThreadMessageW(GetCurrentThreadId(), kLook, 0, 0); }

LRESULT CALLBACK onMessageTaken(int code, WPARAM w, LPARAM l) {
  const auto* message = reinterpret_cast<const MSG*>(l);
  if (code == HC_ACTION && w == PM_REMOVE) {
    if (message->message == kLook && !message->hwnd) {
      if (!visibleWindowOfThisThread()) {
        postLook();  // taken while the window was being built
      } else if (!(HIWORD(GetQueueStatus(QS_PAINT)) & QS_PAINT)) {
        // What comes after is no part of the start.
        if (--restsLeft == 0) TerminateProcess(GetCurrentProcess(), 0);
        postLook();  // after what the program has posted meanwhile
      }
    } else if (message->message == WM_PAINT) {
      postLook();  // taken after this paint is done
    }
  }
  return CallNextHookEx(nullptr, code, w, l);
}

struct Watch {
  Watch() {
    wchar_t until[8] = {};
    if (GetEnvironmentVariableW(L"QUORVANE_BENCH_UNTIL", until, 8) && lstrcmpW(until, L"idle") == 0) restsLeft = 2;
    SetWindowsHookExW(WH_GETMESSAGE, onMessageTaken, nullptr, GetCurrentThreadId());
    postLook();
  }
} watch;

}  // namespace
