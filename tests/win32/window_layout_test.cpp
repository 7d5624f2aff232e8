// Every control of the table exists in the Win32 window, of the right kind, in its
// container, at its place, with its text and range; the window's sizes and anchoring.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "platform/utf16_win32.h"
#include "win32/controls/combo_box.h"
#include "win32/controls/up_down.h"
#include "win32/dpi.h"
#include "window_fixture.h"

namespace quorvane::win32::testing {
namespace {

using form::ControlId;
using form::Kind;
using platform::win32::widen;

std::wstring classOf(HWND control) {
  wchar_t name[64] = {};
  GetClassNameW(control, name, 64);
  return name;
}

// The up-down control beside a number box's edit: the sibling whose buddy it is.
HWND arrowsOf(HWND edit) {
  for (HWND c = GetWindow(GetParent(edit), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (classOf(c) == L"msctls_updown32" && controls::UpDown(c).buddy() == edit) return c;
  return nullptr;
}

LONG_PTR styleOf(HWND control) { return GetWindowLongPtrW(control, GWL_STYLE); }

RECT expected(const form::Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string show(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
         std::to_string(r.bottom - r.top);
}

TEST_F(WindowTest, EveryControlIsMadeFromItsRowOfTheTable) {
  const std::map<Kind, std::wstring> classes{
      {Kind::label, L"Static"},        {Kind::textBox, L"Edit"},    {Kind::button, L"Button"},
      {Kind::panel, L"QuorvanePanel"}, {Kind::groupBox, L"Button"}, {Kind::carTree, L"SysTreeView32"},
      {Kind::trackList, L"ListBox"},   {Kind::dayBox, L"ComboBox"}, {Kind::numberBox, L"Edit"},
      {Kind::debugLogPane, L"Edit"},   {Kind::notice, L"Static"},
  };
  const form::Scale& scale = window->scale();
  for (const form::Control& row : form::controls()) {
    SCOPED_TRACE(std::string(row.name));
    HWND c = control(row.id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(GetParent(c), control(row.parent)) << "in its container";
    EXPECT_EQ(classOf(c), classes.at(row.kind));

    RECT place = placeInContainer(c);
    const RECT want = expected(scale.rect(row.place));
    if (row.kind == Kind::numberBox) {
      // The edit and its arrows share the place; the arrows hold the number's range.
      HWND arrows = arrowsOf(c);
      ASSERT_NE(arrows, nullptr);
      const RECT arrowPlace = placeInParent(arrows);
      UnionRect(&place, &place, &arrowPlace);
      EXPECT_EQ(controls::UpDown(arrows).range(), std::make_pair(row.minimum, row.maximum));
    }
    if (row.place.width == 0) {
      EXPECT_EQ(place.left, want.left);
      EXPECT_EQ(place.top, want.top);
      EXPECT_GT(place.right - place.left, 0) << "sized to its text";
    } else if (row.kind == Kind::dayBox) {
      // A drop-down's closed height is the system's for its font.
      EXPECT_EQ(place.left, want.left);
      EXPECT_EQ(place.top, want.top);
      EXPECT_EQ(place.right, want.right);
    } else {
      EXPECT_TRUE(place == want) << show(place) << " instead of " << show(want);
    }

    switch (row.kind) {
      case Kind::label:
      case Kind::button:
      case Kind::groupBox:
        EXPECT_EQ(textOf(c), widen(row.text));
        break;
      case Kind::dayBox: {
        const controls::ComboBox box(c);
        std::vector<std::wstring> items;
        for (int i = 0; i < box.count(); ++i) items.push_back(box.textAt(i));
        EXPECT_EQ(items, (std::vector<std::wstring>{L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday",
                                                    L"Saturday", L"Sunday"}));
        EXPECT_EQ(styleOf(c) & 3, CBS_DROPDOWN) << "its text can be typed";
        EXPECT_FALSE(styleOf(c) & CBS_SORT);
        break;
      }
      case Kind::carTree:
        EXPECT_TRUE(styleOf(c) & TVS_CHECKBOXES);
        EXPECT_TRUE(styleOf(c) & TVS_FULLROWSELECT);
        EXPECT_FALSE(styleOf(c) & TVS_EDITLABELS);
        break;
      case Kind::trackList:
        EXPECT_FALSE(styleOf(c) & (LBS_SORT | LBS_MULTIPLESEL | LBS_EXTENDEDSEL));
        break;
      case Kind::debugLogPane:
        EXPECT_TRUE(styleOf(c) & ES_MULTILINE);
        EXPECT_FALSE(styleOf(c) & ES_READONLY);
        break;
      case Kind::textBox:
        EXPECT_FALSE(styleOf(c) & (ES_MULTILINE | ES_READONLY));
        break;
      default:
        break;
    }
  }
}

TEST_F(WindowTest, LaterControlsLieInFrontOfTheEarlierOnesTheyOverlap) {
  // The "Debug info" group covers the settings panel's empty lower part: a click there
  // must reach the debug log pane, not the panel.
  // Tall enough to show the group, which starts below the initial client area.
  RECT outer;
  GetWindowRect(window->handle(), &outer);
  SetWindowPos(window->handle(), nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top + 200,
               SWP_NOMOVE | SWP_NOZORDER);
  RECT pane;
  GetWindowRect(control(ControlId::debugLogPane), &pane);
  HWND formArea = control(ControlId::formArea);
  POINT inside{pane.left + 5, pane.top + 5};
  ScreenToClient(formArea, &inside);
  EXPECT_EQ(ChildWindowFromPointEx(formArea, inside, CWP_SKIPINVISIBLE), control(ControlId::debugInfoGroup));
}

TEST_F(WindowTest, TheWindowStartsAtItsSizeAndKeepsItsMinimum) {
  makeWindow(form::Scale{0.9, 0.9});  // a form that fits Wine's 1024 x 768 screen
  EXPECT_EQ(textOf(window->handle()), L"Quorvane");
  const SIZE formArea = formAreaSize();
  const form::Size size = window->scale().size(form::kClientSize);
  EXPECT_EQ(formArea.cx, size.width);
  EXPECT_EQ(formArea.cy, size.height);

  // The smallest outer size holds the smallest form area inside the system's frame, the
  // menu bar, the tool bar and the status line.
  MINMAXINFO info{};
  SendMessageW(window->handle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  RECT window_;
  GetWindowRect(window->handle(), &window_);
  const form::Size min = window->scale().size(form::kMinimumClientSize);
  EXPECT_EQ(info.ptMinTrackSize.x, min.width + (window_.right - window_.left) - formArea.cx);
  EXPECT_EQ(info.ptMinTrackSize.y, min.height + (window_.bottom - window_.top) - formArea.cy);
}

TEST_F(WindowTest, AnchoredControlsFollowTheWindowsEdges) {
  makeWindow(form::Scale{0.9, 0.9});  // small enough to grow on Wine's 1024 x 768 screen
  std::map<ControlId, RECT> before;
  for (const form::Control& row : form::controls()) before[row.id] = placeInParent(control(row.id));
  RECT outer, clientBefore, clientAfter;
  GetWindowRect(window->handle(), &outer);
  GetClientRect(window->handle(), &clientBefore);
  SetWindowPos(window->handle(), nullptr, 0, 0, outer.right - outer.left + 100, outer.bottom - outer.top + 150,
               SWP_NOMOVE | SWP_NOZORDER);
  GetClientRect(window->handle(), &clientAfter);
  const int wider = clientAfter.right - clientBefore.right;
  const int taller = clientAfter.bottom - clientBefore.bottom;
  ASSERT_EQ(wider, 100);
  ASSERT_EQ(taller, 150);

  struct Change {
    ControlId id;
    int dx, dy, dWidth, dHeight;
  };
  const Change changes[] = {
      {ControlId::settingsPanel, 0, 0, wider, 0},   {ControlId::debugInfoGroup, 0, 0, wider, 0},
      {ControlId::debugLogPane, 0, 0, wider, 0},    {ControlId::selectionPanel, 0, 0, 0, taller},
      {ControlId::carListGroup, 0, 0, 0, taller},   {ControlId::carTree, 0, 0, 0, taller},
      {ControlId::trackListGroup, 0, taller, 0, 0}, {ControlId::installationNotice, 0, taller, 0, 0},
      {ControlId::chooseGameFolderButton, 0, taller, 0, 0},
  };
  for (const form::Control& row : form::controls()) {
    SCOPED_TRACE(std::string(row.name));
    const auto* c =
        std::find_if(std::begin(changes), std::end(changes), [&](const Change& ch) { return ch.id == row.id; });
    const Change change = c != std::end(changes) ? *c : Change{row.id, 0, 0, 0, 0};
    const RECT was = before[row.id];
    const RECT now = placeInParent(control(row.id));
    EXPECT_EQ(now.left - was.left, change.dx);
    EXPECT_EQ(now.top - was.top, change.dy);
    EXPECT_EQ((now.right - now.left) - (was.right - was.left), change.dWidth);
    EXPECT_EQ((now.bottom - now.top) - (was.bottom - was.top), change.dHeight);
  }
}

}  // namespace
}  // namespace quorvane::win32::testing

namespace quorvane::win32::testing {
namespace {

TEST_F(WindowTest, MovedToAMonitorOfAnotherDpiItLaysItselfOutAgain) {
  const form::Scale before = window->scale();
  RECT suggested;
  GetWindowRect(window->handle(), &suggested);
  suggested.right = suggested.left + (suggested.right - suggested.left) * 3 / 2;
  suggested.bottom = suggested.top + (suggested.bottom - suggested.top) * 3 / 2;
  SendMessageW(window->handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));

  // The dialog font at 144 DPI is half as large again as at 96, and so is the layout.
  EXPECT_NEAR(window->scale().x / before.x, 1.5, 0.15);
  EXPECT_NEAR(window->scale().y / before.y, 1.5, 0.15);
  for (ControlId id : {ControlId::generateButton, ControlId::trackListGroup, ControlId::raceLapsBox}) {
    const RECT want = expected(window->scale().rect(form::control(id).place));
    RECT place = placeInContainer(control(id));
    if (id == ControlId::raceLapsBox) place.right = want.right;  // the arrows stand beside the edit
    EXPECT_TRUE(place == want) << form::control(id).name << ": " << show(place) << " instead of " << show(want);
  }
}

}  // namespace
}  // namespace quorvane::win32::testing

namespace quorvane::win32::testing {
namespace {

TEST_F(WindowTest, TheTitleAndCreditShowTheirWholeTextInsideTheirPanel) {
  for (UINT dpi : {96u, 192u}) {
    SCOPED_TRACE(dpi);
    if (dpi != dpiOf(window->handle())) {
      RECT suggested;
      GetWindowRect(window->handle(), &suggested);
      SendMessageW(window->handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    }
    for (ControlId id : {ControlId::titleLabel, ControlId::creditLabel}) {
      SCOPED_TRACE(form::control(id).name);
      HWND label = control(id);
      const std::wstring text = textOf(label);
      EXPECT_EQ(text, widen(form::control(id).text));
      const SIZE extent = textExtent(controls::Control(label).font(), text.c_str(), static_cast<int>(text.size()));
      RECT panel;
      GetClientRect(GetParent(label), &panel);
      const RECT place = placeInParent(label);
      EXPECT_EQ(place.left, window->scale().rect(form::control(id).place).x) << "stays where it was";
      EXPECT_GE(place.right - place.left, extent.cx);
      EXPECT_LE(place.right, panel.right) << "the panel would cut it off: " << show(place);
    }
  }
}

}  // namespace
}  // namespace quorvane::win32::testing

namespace quorvane::win32::testing {
namespace {

TEST_F(WindowTest, AFormLargerThanTheScreenShrinksToItAndScrolls) {
  makeWindow(form::Scale{2.0, 2.0});  // as at 200 %, larger than Wine's 1024 x 768 screen
  HWND w = window->handle();
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(w, MONITOR_DEFAULTTONEAREST), &monitor);
  const SIZE work{monitor.rcWork.right - monitor.rcWork.left, monitor.rcWork.bottom - monitor.rcWork.top};
  RECT outer;
  GetWindowRect(w, &outer);
  EXPECT_LE(outer.right - outer.left, work.cx) << "it starts within the screen";
  EXPECT_LE(outer.bottom - outer.top, work.cy);
  MINMAXINFO info{};
  SendMessageW(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, work.cx) << "and may be made as small as the screen, no smaller";
  EXPECT_EQ(info.ptMinTrackSize.y, work.cy);

  const form::Size form = window->scale().size(form::kMinimumClientSize);
  const SIZE shown = formAreaSize();
  struct Bar {
    int bar;
    int shows, length;
  };
  for (const Bar& b :
       {Bar{SB_HORZ, static_cast<int>(shown.cx), form.width}, Bar{SB_VERT, static_cast<int>(shown.cy), form.height}}) {
    SCOPED_TRACE(b.bar);
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof(scroll);
    scroll.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(w, b.bar, &scroll));
    EXPECT_EQ(scroll.nMax + 1, b.length) << "the whole form";
    EXPECT_EQ(static_cast<int>(scroll.nPage), b.shows) << "of which the form area shows a page";
  }

  // Scrolled, the form area's controls move under the tool bar and the status line, which stay.
  HWND name = control(ControlId::seasonNameBox);
  const RECT before = placeInParent(name), status = placeInParent(window->statusBar());
  SendMessageW(w, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
  SendMessageW(w, WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  const int down = GetScrollPos(w, SB_VERT), right = GetScrollPos(w, SB_HORZ);
  EXPECT_EQ(down, std::min<int>(shown.cy, form.height - shown.cy)) << "a page, or as far as the form's foot";
  EXPECT_EQ(right, form.width - shown.cx) << "as far as the form's right edge";
  EXPECT_EQ(placeInParent(name).top, before.top - down);
  EXPECT_EQ(placeInParent(name).left, before.left - right);
  EXPECT_EQ(placeInParent(window->statusBar()).top, status.top);
  EXPECT_EQ(placeInParent(window->toolBar().handle()).top, 0);
  SendMessageW(w, WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
  EXPECT_EQ(placeInParent(name).top, before.top);
}

bool showsBar(HWND window, LONG_PTR bar) { return (GetWindowLongPtrW(window, GWL_STYLE) & bar) != 0; }

TEST_F(WindowTest, TheScrollBarsShowOnlyWhereTheFormDoesNotFit) {
  makeWindow(form::Scale{0.9, 1.5});  // as wide as the screen holds, but taller
  HWND w = window->handle();
  const form::Size form = window->scale().size(form::kMinimumClientSize);
  const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
  // Started as wide as the form, the vertical bar takes room from it: both bars show.
  ASSERT_TRUE(showsBar(w, WS_VSCROLL));
  ASSERT_TRUE(showsBar(w, WS_HSCROLL));
  EXPECT_EQ(formAreaSize().cx, form.width - barWidth);

  // Room for the form's width beside the vertical bar: the horizontal bar goes, and with
  // it only what it took.
  SendMessageW(w, WM_HSCROLL, MAKEWPARAM(SB_BOTTOM, 0), 0);
  ASSERT_GT(GetScrollPos(w, SB_HORZ), 0);
  const SIZE before = formAreaSize();
  RECT outer;
  GetWindowRect(w, &outer);
  SetWindowPos(w, nullptr, 0, 0, outer.right - outer.left + barWidth, outer.bottom - outer.top,
               SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_FALSE(showsBar(w, WS_HSCROLL));
  EXPECT_TRUE(showsBar(w, WS_VSCROLL));
  EXPECT_EQ(formAreaSize().cx, form.width);
  EXPECT_EQ(formAreaSize().cy, before.cy + GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(placeInParent(control(ControlId::settingsPanel)).left,
            window->scale().rect(form::control(ControlId::settingsPanel).place).x)
      << "no longer scrolled across";
}

}  // namespace
}  // namespace quorvane::win32::testing
