/*
 * Wraps a control's system accessible object in a COM object that answers the name and description
 * from its own strings and forwards the other IAccessible calls unchanged. namedAccessible makes
 * it with one reference held by the caller; QueryInterface hands out further ones, and the last
 * Release deletes it, which in turn releases the wrapped object. The IDispatch methods offer
 * nothing, while GetWindow answers from the stored handle.
 */
#include "win32/named_accessible.h"

#include <new>
#include <utility>

#include "platform/system_library_win32.h"

namespace quorvane::win32 {

namespace {

using AllocStringFn = BSTR(WINAPI*)(const OLECHAR*);

// lVal is one member of a union, so it means something only once vt has been found to be VT_I4. A
// VT_I4 child of 3, say, is an element inside the control and goes to the system's object.
bool isSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// Hands the caller a new BSTR, which the caller frees. The copy ends at the first null character
// in the text.
HRESULT copyOut(const std::wstring& text, BSTR* out) {
  // Looked up on the first call and kept, a null result too: from then on each call with a valid
  // `out` reports E_OUTOFMEMORY.
  static const auto allocate = platform::win32::systemLibraryFunction<AllocStringFn>(L"oleaut32.dll", "SysAllocString");
  if (!out) return E_INVALIDARG;
  *out = allocate ? allocate(text.c_str()) : nullptr;
  return *out ? S_OK : E_OUTOFMEMORY;
}

// IOleWindow too, as the system's objects have it: WindowFromAccessibleObject asks it for
// the control's window.
class NamedAccessible final : public IAccessible, public IOleWindow {
 public:
  // Takes `standard` without an AddRef, since the caller's own reference passes to this object. It
  // must not be null: the forwarding methods and the destructor use it unchecked.
  NamedAccessible(IAccessible* standard, HWND window, std::wstring name, std::wstring description)
      : standard_(standard), window_(window), name_(std::move(name)), description_(std::move(description)) {}
  // A copy would release `standard_` a second time for a single reference.
  NamedAccessible(const NamedAccessible&) = delete;
  NamedAccessible& operator=(const NamedAccessible&) = delete;

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID id, void** out) override {
    if (!out) return E_POINTER;
    // Both bases derive from IUnknown, so IUnknown has to be answered through the same one each
    // time: COM compares those pointers to tell whether two interfaces belong to one object. The
    // casts matter because the two bases lie at different addresses.
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDispatch) || IsEqualIID(id, IID_IAccessible)) {
      *out = static_cast<IAccessible*>(this);
    } else if (IsEqualIID(id, IID_IOleWindow)) {
      *out = static_cast<IOleWindow*>(this);
    } else {
      *out = nullptr;
      return E_NOINTERFACE;
    }
    // The pointer handed out is a reference of its own, which the caller releases.
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is kept in a local because the object may be gone by the return; reading
    // references_ there would touch freed memory.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: late binding would reach the system's object and bypass the name.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (!count) return E_INVALIDARG;
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
    // Cleared even though the call fails, so that the caller is not left with a stale pointer.
    if (info) *info = nullptr;
    return E_NOTIMPL;
  }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible: the name and description of the control itself are ours.
  STDMETHODIMP get_accName(VARIANT child, BSTR* name) override {
    // With the name "Season", CHILDID_SELF gets "Season", while child 2 gets whatever the system's
    // object calls it.
    if (isSelf(child) && !name_.empty()) return copyOut(name_, name);
    return standard_->get_accName(child, name);
  }
  STDMETHODIMP get_accDescription(VARIANT child, BSTR* description) override {
    if (isSelf(child) && !description_.empty()) return copyOut(description_, description);
    return standard_->get_accDescription(child, description);
  }
  STDMETHODIMP get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
  // The count, the children and their ids all come from the one system object, so an id obtained
  // here stays valid in the other forwarded calls.
  STDMETHODIMP get_accChildCount(LONG* count) override { return standard_->get_accChildCount(count); }
  STDMETHODIMP get_accChild(VARIANT child, IDispatch** object) override {
    return standard_->get_accChild(child, object);
  }
  STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override { return standard_->get_accValue(child, value); }
  STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override { return standard_->get_accRole(child, role); }
  STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override { return standard_->get_accState(child, state); }
  STDMETHODIMP get_accHelp(VARIANT child, BSTR* help) override { return standard_->get_accHelp(child, help); }
  STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, LONG* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  STDMETHODIMP get_accFocus(VARIANT* child) override { return standard_->get_accFocus(child); }
  STDMETHODIMP get_accSelection(VARIANT* children) override { return standard_->get_accSelection(children); }
  STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  STDMETHODIMP accSelect(LONG how, VARIANT child) override { return standard_->accSelect(how, child); }
  STDMETHODIMP accLocation(LONG* left, LONG* top, LONG* width, LONG* height, VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  STDMETHODIMP accNavigate(LONG direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  STDMETHODIMP accHitTest(LONG x, LONG y, VARIANT* child) override { return standard_->accHitTest(x, y, child); }
  STDMETHODIMP accDoDefaultAction(VARIANT child) override { return standard_->accDoDefaultAction(child); }
  // Leaves name_ as it is: after a name is put on the control itself, get_accName still answers
  // with name_ unless that is empty.
  STDMETHODIMP put_accName(VARIANT child, BSTR name) override { return standard_->put_accName(child, name); }
  STDMETHODIMP put_accValue(VARIANT child, BSTR value) override { return standard_->put_accValue(child, value); }

  // IOleWindow
  STDMETHODIMP GetWindow(HWND* window) override {
    if (!window) return E_INVALIDARG;
    *window = window_;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

 private:
  // Private, so that only Release can end the object; one on the stack or in a smart pointer with
  // the default deleter would not compile.
  ~NamedAccessible() { standard_->Release(); }

  // Starts at one for the caller of namedAccessible, who therefore needs no AddRef.
  LONG references_ = 1;
  IAccessible* standard_;
  HWND window_;
  std::wstring name_;
  std::wstring description_;
};

}  // namespace

IAccessible* namedAccessible(IAccessible* standard, HWND window, std::wstring name, std::wstring description) {
  // When the allocation gives null the constructor does not run, so `standard` has not been taken
  // over.
  return new (std::nothrow) NamedAccessible(standard, window, std::move(name), std::move(description));
}

}  // namespace quorvane::win32
