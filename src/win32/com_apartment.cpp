#include "win32/com_apartment.h"

#include <objbase.h>

#include "platform/system_library_win32.h"

namespace quorvane::win32 {

namespace {
using InitializeFn = HRESULT(WINAPI*)(LPVOID, DWORD);
using UninitializeFn = void(WINAPI*)();
}  // namespace

ComApartment::ComApartment() {
  static const auto initialize = platform::win32::systemLibraryFunction<InitializeFn>(L"ole32.dll", "CoInitializeEx");
  // S_FALSE: the thread was in one already, which still has to be left once.
  joined_ = initialize && SUCCEEDED(initialize(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

ComApartment::~ComApartment() {
  static const auto uninitialize =
      platform::win32::systemLibraryFunction<UninitializeFn>(L"ole32.dll", "CoUninitialize");
  if (joined_ && uninitialize) uninitialize();
}

}  // namespace quorvane::win32
