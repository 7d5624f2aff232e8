#include "win32/subclass.h"

#include <new>
#include <vector>

namespace quorvane::win32 {

struct SubclassChain {
  WNDPROC original = nullptr;
  struct Link {
    Subclass procedure;
    void* data;
  };
  std::vector<Link> links;  // the latest last: it sees a message first
};

LRESULT NextProcedure::operator()(UINT message, WPARAM w, LPARAM l) const {
  if (depth_ == 0) return CallWindowProcW(chain_.original, window_, message, w, l);
  const SubclassChain::Link& link = chain_.links[depth_ - 1];
  return link.procedure(window_, message, w, l, link.data, NextProcedure(chain_, depth_ - 1, window_));
}

namespace {

LRESULT CALLBACK chainProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* chain = reinterpret_cast<SubclassChain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!chain) return DefWindowProcW(window, message, w, l);  // never: the chain goes last
  const LRESULT result = NextProcedure(*chain, chain->links.size(), window)(message, w, l);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain->original));
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    delete chain;
  }
  return result;
}

}  // namespace

bool addSubclass(HWND window, Subclass procedure, void* data) {
  if (!window) return false;
  const bool chained = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == chainProcedure;
  auto* chain = reinterpret_cast<SubclassChain*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!chained) {
    if (chain) return false;
    chain = new (std::nothrow) SubclassChain;
    if (!chain) return false;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(chain));
    chain->original =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chainProcedure)));
    if (!chain->original) {  // not this process's window
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      delete chain;
      return false;
    }
  }
  chain->links.push_back({procedure, data});
  return true;
}

}  // namespace quorvane::win32
