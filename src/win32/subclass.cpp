#include "win32/subclass.h"

#include <mutex>
#include <unordered_map>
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

// A window is chained exactly while it is here. Its chain stays where it is until the
// window's last message (the map's nodes do not move), so no lock is held while a
// procedure runs; windows of several threads may be chained.
std::mutex chainsLock;
std::unordered_map<HWND, SubclassChain> chains;

SubclassChain* chainOf(HWND window) {
  const std::lock_guard lock(chainsLock);
  const auto at = chains.find(window);
  return at == chains.end() ? nullptr : &at->second;
}

LRESULT CALLBACK chainProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  SubclassChain* chain = chainOf(window);
  if (!chain) return DefWindowProcW(window, message, w, l);  // never: the chain goes last
  const LRESULT result = NextProcedure(*chain, chain->links.size(), window)(message, w, l);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain->original));
    const std::lock_guard lock(chainsLock);
    chains.erase(window);
  }
  return result;
}

}  // namespace

bool addSubclass(HWND window, Subclass procedure, void* data) {
  if (!window) return false;
  const std::lock_guard lock(chainsLock);
  const auto [at, added] = chains.try_emplace(window);
  if (added) {
    // Setting a window's procedure sends it no message: no procedure runs under the lock.
    at->second.original =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chainProcedure)));
    if (!at->second.original) {  // not this process's window
      chains.erase(at);
      return false;
    }
  }
  at->second.links.push_back({procedure, data});
  return true;
}

}  // namespace quorvane::win32
