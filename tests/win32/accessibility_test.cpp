// What a screen reader reads of the Win32 window: each control's accessible object, asked
// for as a reader asks for it, says the form's name and description and is the system's
// object in all else.
#include "form/accessibility.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <string>

#include "platform/system_library_win32.h"
#include "platform/utf16_win32.h"
#include "win32/com_apartment.h"
#include "win32/controls/up_down.h"
#include "window_fixture.h"

namespace quorvane::win32::testing {
namespace {

using enum form::ControlId;
using platform::win32::systemLibraryFunction;
using platform::win32::widen;

// The reader's side of MSAA, looked up as the program looks up its side.
struct Oleacc {
  using FromWindowFn = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);
  using WindowFromFn = HRESULT(WINAPI*)(IAccessible*, HWND*);
  using CreateStandardFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
  using FreeStringFn = void(WINAPI*)(BSTR);
  // The functions are looked up when the object is made, and a test may call them only after SetUp
  // has found all four present.
  FromWindowFn fromWindow = systemLibraryFunction<FromWindowFn>(L"oleacc.dll", "AccessibleObjectFromWindow");
  WindowFromFn windowFrom = systemLibraryFunction<WindowFromFn>(L"oleacc.dll", "WindowFromAccessibleObject");
  CreateStandardFn standard = systemLibraryFunction<CreateStandardFn>(L"oleacc.dll", "CreateStdAccessibleObject");
  // Texts returned by an accessible object are BSTRs, and the function that frees them is in a
  // library of its own.
  FreeStringFn freeString = systemLibraryFunction<FreeStringFn>(L"oleaut32.dll", "SysFreeString");
};
// The lookup runs once, at the first call, and later calls share its result.
const Oleacc& oleacc() {
  static const Oleacc functions;
  return functions;
}

// One reference to an accessible object, released when it goes.
class Accessible {
 public:
  // Takes over the reference the caller already holds and adds none, so the caller must not
  // release it as well.
  explicit Accessible(IAccessible* object = nullptr) : object_(object) {}
  ~Accessible() {
    if (object_) object_->Release();
  }
  // A copy would release the same reference twice. Functions can still return this type by value,
  // because the returned object is built directly in the caller.
  Accessible(const Accessible&) = delete;
  Accessible& operator=(const Accessible&) = delete;
  IAccessible* operator->() const { return object_; }
  IAccessible* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  IAccessible* object_;
};

// The system asks the window itself for this object, so the answer is the one the program gives to
// a reader. After a failure the pointer stays null, and callers test the result before using it.
Accessible clientObject(HWND window) {
  void* object = nullptr;
  EXPECT_HRESULT_SUCCEEDED(oleacc().fromWindow(window, OBJID_CLIENT, IID_IAccessible, &object));
  return Accessible(static_cast<IAccessible*>(object));
}

// Makes the system's own object for the same window without asking the window, which gives the
// tests something to compare the program's answer with.
Accessible standardObject(HWND window) {
  void* object = nullptr;
  EXPECT_HRESULT_SUCCEEDED(oleacc().standard(window, OBJID_CLIENT, IID_IAccessible, &object));
  return Accessible(static_cast<IAccessible*>(object));
}

// Methods of IAccessible take the element they are asked about as a number in a VARIANT;
// CHILDID_SELF means the object itself. A plain number owns nothing, so the value needs no
// clearing.
VARIANT child(LONG id = CHILDID_SELF) {
  VARIANT v{};
  v.vt = VT_I4;
  v.lVal = id;
  return v;
}

// A text property; a failure or no text reads as the empty text.
using TextGetter = HRESULT (STDMETHODCALLTYPE IAccessible::*)(VARIANT, BSTR*);
std::wstring textOf(const Accessible& object, TextGetter get, LONG id = CHILDID_SELF) {
  BSTR text = nullptr;
  // An object without the text may answer S_FALSE, which FAILED does not count as a failure, so
  // the null pointer is tested too.
  if (FAILED((object.get()->*get)(child(id), &text)) || !text) return {};
  std::wstring copy(text);
  // The caller owns the returned text, so it is freed here once it has been copied.
  oleacc().freeString(text);
  return copy;
}
std::wstring nameOf(const Accessible& o, LONG id = CHILDID_SELF) { return textOf(o, &IAccessible::get_accName, id); }
std::wstring descriptionOf(const Accessible& o) { return textOf(o, &IAccessible::get_accDescription); }

LONG roleOf(const Accessible& object, LONG id = CHILDID_SELF) {
  VARIANT role{};
  // MSAA allows a role to be a string instead of a number, so the type is checked before lVal is
  // read.
  if (FAILED(object->get_accRole(child(id), &role)) || role.vt != VT_I4) return -1;
  return role.lVal;
}

HWND windowOf(const Accessible& object) {
  HWND window = nullptr;
  return SUCCEEDED(oleacc().windowFrom(object.get(), &window)) ? window : nullptr;
}

std::wstring classOf(HWND control) {
  // The buffer starts zeroed, so a failed call reads as an empty class name.
  wchar_t name[64] = {};
  GetClassNameW(control, name, 64);
  return name;
}

// The part of a control a screen reader comes to.
enum class Part { itself, dayBoxEdit, numberBoxArrows };

// Finds the window that a reader meets for the given part, which may be a different one from the
// control's own. A part that cannot be found gives null, and the test stops at its assertion.
HWND partOf(HWND control, Part part) {
  if (part == Part::dayBoxEdit) {
    COMBOBOXINFO parts{};
    // GetComboBoxInfo fails unless the structure's size is filled in first.
    parts.cbSize = sizeof(parts);
    return GetComboBoxInfo(control, &parts) ? parts.hwndItem : nullptr;
  }
  if (part == Part::numberBoxArrows) {
    // The arrows are a window beside the number box, not inside it, so the search goes through the
    // children of the box's parent. There may be many such arrows; the right ones are those whose
    // buddy is this box.
    for (HWND c = GetWindow(GetParent(control), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      if (classOf(c) == L"msctls_updown32" && controls::UpDown(c).buddy() == control) return c;
    return nullptr;
  }
  return control;
}

class AccessibilityTest : public WindowTest {
 protected:
  // The checks come before the base's SetUp, and a failed one keeps the test body from running, so
  // no test calls through a null function pointer.
  void SetUp() override {
    ASSERT_TRUE(apartment.joined());
    ASSERT_TRUE(oleacc().fromWindow && oleacc().windowFrom && oleacc().standard && oleacc().freeString);
    WindowTest::SetUp();
  }
  ComApartment apartment;  // a reader asks through COM, as the program answers
};

TEST_F(AccessibilityTest, EachControlSaysItsNameAndDescriptionAndIsOtherwiseTheSystemsObject) {
  struct Case {
    form::ControlId id;
    Part part;
    std::wstring name;
    std::wstring description;
  };
  // Hour and minute are separate boxes for one start time, so each name must also say which of the
  // two it is. Only the two track buttons have a description; for the others an empty one is
  // expected.
  const Case cases[] = {
      {seasonNameBox, Part::itself, L"Season name", L""},
      {practice1DayBox, Part::itself, L"Practice 1 day", L""},
      {practice1DayBox, Part::dayBoxEdit, L"Practice 1 day", L""},  // where the focus goes
      {practice1HourBox, Part::itself, L"Practice 1 start time, hour", L""},
      {practice1MinuteBox, Part::itself, L"Practice 1 start time, minute", L""},
      {practice1MinuteBox, Part::numberBoxArrows, L"Practice 1 start time, minute", L""},
      {firstPlacePointsBox, Part::itself, L"First place", L""},
      {notAddedTracksList, Part::itself, L"Tracks not added", L""},
      {addedTracksList, Part::itself, L"Added tracks", L""},
      {carTree, Part::itself, L"Car list", L""},
      {removeTrackButton, Part::itself, L"Remove track", L"Remove track from the season"},
      {addTrackButton, Part::itself, L"Add track", L"Add track to the season"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(form::control(c.id).name) + " part " + std::to_string(static_cast<int>(c.part)));
    HWND part = partOf(control(c.id), c.part);
    ASSERT_NE(part, nullptr);
    const Accessible object = clientObject(part);
    ASSERT_TRUE(object);
    EXPECT_EQ(nameOf(object), c.name);
    EXPECT_EQ(descriptionOf(object), c.description);
    const Accessible standard = standardObject(part);
    ASSERT_TRUE(standard);
    // The role is compared with the standard object's and not with a fixed value, so the test
    // holds for every kind of control in the list.
    EXPECT_EQ(roleOf(object), roleOf(standard)) << "the system's role";
    // Going back from the object to its window shows that it belongs to the part asked for and not
    // to the control around it.
    EXPECT_EQ(windowOf(object), part);
  }
}

TEST_F(AccessibilityTest, EveryNamedControlOfTheTableSaysWhatTheFormGivesIt) {
  for (const form::Control& row : form::controls()) {
    const form::AccessibleText text = form::accessibleText(row);
    if (text.name.empty()) continue;  // a container, whose object stays the system's
    SCOPED_TRACE(std::string(row.name));
    const Accessible object = clientObject(control(row.id));
    ASSERT_TRUE(object);
    EXPECT_EQ(nameOf(object), widen(text.name));
    // Where the form gives no description, this test says nothing about what the object answers.
    if (!text.description.empty()) {
      EXPECT_EQ(descriptionOf(object), widen(text.description));
    }
  }
}

TEST_F(AccessibilityTest, AnObjectAReaderKeepsThroughAnyOfItsInterfacesStillSaysTheNameAfterTheWindowHasGone) {
  IDispatch* dispatch = nullptr;
  IUnknown* identity = nullptr;
  {
    // The wrapper lives only in this block, so its reference is gone before the window is. From
    // then on the test holds the object only through the two other interfaces.
    const Accessible object = clientObject(control(removeTrackButton));
    ASSERT_TRUE(object);
    // Each successful QueryInterface adds a reference, and these raw pointers have to be released
    // by hand further down.
    ASSERT_HRESULT_SUCCEEDED(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch)));
    ASSERT_HRESULT_SUCCEEDED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)));
  }
  window.reset();
  IAccessible* again = nullptr;
  // Goes back from IDispatch to IAccessible, so the name is read through an interface obtained
  // after the window was destroyed.
  ASSERT_HRESULT_SUCCEEDED(dispatch->QueryInterface(IID_IAccessible, reinterpret_cast<void**>(&again)));
  dispatch->Release();
  const Accessible kept(again);
  IUnknown* sameIdentity = nullptr;
  // COM requires every request for IUnknown on one object to give the same pointer, which makes it
  // the way to tell whether two interfaces belong to one object.
  ASSERT_HRESULT_SUCCEEDED(kept->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&sameIdentity)));
  EXPECT_EQ(sameIdentity, identity) << "one object, whichever interface it is reached by";
  sameIdentity->Release();
  // Released only after the comparison; from here the wrapper holds the test's last reference, and
  // the texts must still be there.
  identity->Release();
  EXPECT_EQ(nameOf(kept), L"Remove track");
  EXPECT_EQ(descriptionOf(kept), L"Remove track from the season");
}

}  // namespace
}  // namespace quorvane::win32::testing
