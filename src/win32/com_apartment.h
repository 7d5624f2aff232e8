#pragma once
// The window thread's COM apartment, through which a screen reader in another process is
// handed the controls' accessible objects (LresultFromObject marshals them).
#include <windows.h>

namespace quorvane::win32 {

// Joins the calling thread to a single-threaded apartment for the object's life; where
// COM cannot be had, the program runs on without it.
class ComApartment {
 public:
  ComApartment();
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

  bool joined() const { return joined_; }

 private:
  bool joined_ = false;
};

}  // namespace quorvane::win32
