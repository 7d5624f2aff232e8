/*
 * Answers a control's WM_GETOBJECT request for its client area with an object carrying the form's
 * own name and description. giveAccessibleText installs namedProc as a subclass; namedProc lets
 * clientObject wrap the system's standard object and passes everything else, including a request
 * that could not be answered, to the next procedure.
 */
#include "win32/accessible_name.h"

#include <oleacc.h>

#include "form/accessibility.h"
#include "platform/system_library_win32.h"
#include "platform/utf16_win32.h"
#include "win32/named_accessible.h"
#include "win32/subclass.h"

namespace quorvane::win32 {

namespace {

using CreateStandardFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);

// The answer to WM_GETOBJECT for the client area; 0 (not handled) where it cannot be made.
LRESULT clientObject(HWND control, WPARAM flags, const form::Control& row) {
  // Looked up on the first request and kept, even when the lookup fails.
  static const auto createStandard =
      platform::win32::systemLibraryFunction<CreateStandardFn>(L"oleacc.dll", "CreateStdAccessibleObject");
  static const auto lresultFromObject =
      platform::win32::systemLibraryFunction<LresultFromObjectFn>(L"oleacc.dll", "LresultFromObject");
  if (!createStandard || !lresultFromObject) return 0;
  IAccessible* standard = nullptr;
  if (FAILED(createStandard(control, OBJID_CLIENT, IID_IAccessible, reinterpret_cast<void**>(&standard))) || !standard)
    return 0;
  const form::AccessibleText text = form::accessibleText(row);
  IAccessible* named =
      namedAccessible(standard, control, platform::win32::widen(text.name), platform::win32::widen(text.description));
  if (!named) {
    // Released here only on failure; on success the reference is left to the wrapper.
    standard->Release();
    return 0;
  }
  const LRESULT answer = lresultFromObject(IID_IAccessible, flags, named);
  named->Release();  // the answer holds its own reference
  // LresultFromObject reports errors as negative values, which become 0 so that the next procedure
  // answers.
  return answer > 0 ? answer : 0;
}

LRESULT namedProc(HWND control, UINT message, WPARAM w, LPARAM l, void* row, const NextProcedure& next) {
  // OBJID_CLIENT is a negative 32-bit number, so the parameter is cut to LONG before comparing.
  if (message == WM_GETOBJECT && static_cast<LONG>(l) == OBJID_CLIENT) {
    if (const LRESULT answer = clientObject(control, w, *static_cast<const form::Control*>(row))) return answer;
  }
  return next(message, w, l);
}

}  // namespace

void giveAccessibleText(HWND control, const form::Control& row) {
  const form::AccessibleText text = form::accessibleText(row);
  if (!control || (text.name.empty() && text.description.empty())) return;
  // The pointer is kept, not a copy, and the texts are read again at each request, so the row must
  // outlive the control.
  addSubclass(control, namedProc, const_cast<form::Control*>(&row));  // only read
}

}  // namespace quorvane::win32
