#include "win32/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <stdexcept>

#include "catalogue/installation_layout.h"
#include "form/tab_order.h"
#include "form/tool_bar.h"
#include "platform/utf16_win32.h"
#include "win32/accessible_name.h"
#include "win32/containers.h"
#include "win32/controls/combo_box.h"
#include "win32/controls/edit.h"
#include "win32/controls/list_box.h"
#include "win32/controls/tree_view.h"
#include "win32/scrolling.h"
#include "win32/text.h"

namespace quorvane::win32 {

using form::ControlId;
using form::Kind;
using platform::win32::widen;

namespace {
constexpr wchar_t kWindowClass[] = L"QuorvaneMainWindow";
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kWindowExStyle = WS_EX_CONTROLPARENT;
constexpr int kFirstCommand = 1000;
constexpr int kFirstMenuCommand = 3000;  // past every control's command
constexpr int kFirstInstallationCommand = 4000;  // one per entry of the Installation menu, past the commands
constexpr int kStatusBarId = 2999;       // between the two
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

RECT toRect(const form::Rect& r) { return {r.x, r.y, r.x + r.width, r.y + r.height}; }

void registerWindowClass(HINSTANCE instance, WNDPROC proc) {
  WNDCLASSEXW c{};
  c.cbSize = sizeof(c);
  c.lpfnWndProc = proc;
  c.hInstance = instance;
  c.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  c.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                            GetSystemMetrics(SM_CYSMICON), 0));
  c.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  c.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  c.lpszClassName = kWindowClass;
  RegisterClassExW(&c);  // fails harmlessly when it is registered already
}

HMENU idMenu(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

// A drop-down's closed height is the system's for its font; the height it is given is that
// of the list that drops down, room for the seven days.
int droppedHeight(int closed, int entry) { return closed + static_cast<int>(form::dayNames().size()) * entry + 2; }

bool overlap(HWND a, HWND b) {
  RECT ra, rb, both;
  GetWindowRect(a, &ra);
  GetWindowRect(b, &rb);
  return IntersectRect(&both, &ra, &rb) != 0;
}
}  // namespace

MainWindow::MainWindow(HINSTANCE instance, std::ostream& console, Closing closing, std::optional<form::Scale> scale,
                       const ProgramStart& start)
    : instance_(instance),
      closing_(closing),
      elevation_([this] { PostMessageW(window_, WM_CLOSE, 0, 0); }),
      form_(*this,
            {.messageBoxes = &messageBoxes_,
             .fileDialog = &fileDialog_,
             .debugLogPane = &pane_,
             .elevation = &elevation_},
            console),
      natives_(form::controls().size() + 1) {  // the form area, then one per row
  for (const form::Control& row : form::controls()) native(row.id).row = &row;
  registerWindowClass(instance_, windowProc);
  const std::wstring title = widen(form::kWindowTitle);
  window_ = CreateWindowExW(kWindowExStyle, kWindowClass, title.c_str(), kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                            CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance_, this);
  if (!window_)
    throw std::runtime_error("the window could not be created: " + platform::win32::systemMessage(GetLastError()));
  try {
    messageBoxes_.setOwner(window_);
    fileDialog_.setOwner(window_);
    native(ControlId::formArea).window = window_;
    // Made before the controls, they lie in front of them where they scroll below them.
    statusBar_ = std::make_unique<StatusBar>(window_, instance_, kStatusBarId);
    toolBar_ = std::make_unique<ToolBar>(window_, instance_);
    createMenu();
    // The window takes its size before the controls exist, and each control is made at
    // its place with its font: under Wine every move and every redraw of a control is a
    // round trip to the server.
    layOut(dpiOf(window_), scale);
    const SIZE outer = withinWorkArea(outerSizeFor(scale_.size(form::kClientSize)));
    SetWindowPos(window_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    createControls();
    raiseOverlapping();
    if (start.logAfterFirstPaint) pane_.holdBack();
    form_.startUp(start.ahead);
  } catch (...) {
    // Quietly: a quit message now would also end the box that reports the failure.
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
    throw;
  }
}

MainWindow::~MainWindow() {
  if (accelerators_) DestroyAcceleratorTable(accelerators_);
  if (window_) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
}

void MainWindow::show(int how) {
  // Shown as the program was started to show it, but without the redraw that comes with
  // it, then drawn once: showing erases every control and the update paints each again,
  // and under Wine each of these is a round trip to the server.
  showingUndrawn_ = true;
  ShowWindow(window_, how);
  showingUndrawn_ = false;
  // The focus first, which the activation gave the window: the box it goes to is drawn
  // with the rest.
  SetFocus(control(ControlId::seasonNameBox));
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  PostMessageW(window_, kReleaseLog, 0, 0);  // after the paints the loop still has to do
}

HWND MainWindow::control(ControlId id) const { return native(id).window; }

int MainWindow::commandOf(ControlId id) { return kFirstCommand + static_cast<int>(id); }

std::optional<ControlId> MainWindow::controlOfCommand(int id) {
  const int index = id - kFirstCommand;
  if (index <= 0 || index > static_cast<int>(form::controls().size())) return std::nullopt;
  return static_cast<ControlId>(index);
}

void MainWindow::createControls() {
  const std::vector<form::Rect> places = anchoredPlaces();
  for (const form::Control& row : form::controls()) createControl(row, places[static_cast<std::size_t>(row.id)]);
  // The tool bar first, as it is seen first.
  tabStops_ = {toolBar_->findBox(), toolBar_->showOnlyTicked()};
  for (ControlId id : form::tabOrder()) tabStops_.push_back(control(id));
}

bool MainWindow::handleTab(const MSG& key) {
  HWND focus = GetFocus();
  if (key.message != WM_KEYDOWN || key.wParam != VK_TAB || !focus || !IsChild(window_, focus)) return false;
  if (controls::Control(focus).dialogCode(&key) & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return false;
  // The stop that holds the focus: a day box's is the edit inside it.
  const auto count = static_cast<std::ptrdiff_t>(tabStops_.size());
  std::ptrdiff_t at = -1;
  for (std::ptrdiff_t i = 0; i < count && at < 0; ++i)
    if (tabStops_[i] == focus || IsChild(tabStops_[i], focus)) at = i;
  const std::ptrdiff_t step = GetKeyState(VK_SHIFT) < 0 ? count - 1 : 1;
  if (at < 0) at = step == 1 ? count - 1 : 0;
  for (std::ptrdiff_t tried = 1; tried <= count; ++tried) {
    HWND next = tabStops_[(at + step * tried) % count];
    if (!IsWindowVisible(next) || !IsWindowEnabled(next)) continue;
    // As the dialog keys do: a text box's whole text is selected when Tab comes to it.
    if (controls::Control(next).dialogCode() & DLGC_HASSETSEL) controls::Edit(next).selectAll();
    SetFocus(next);
    return true;
  }
  return false;
}

void MainWindow::createControl(const form::Control& row, const form::Rect& place) {
  Native& n = native(row.id);
  HWND parent = control(row.parent);
  const int id = commandOf(row.id);
  const std::wstring text = widen(row.text);
  const HFONT font = fontFor(row);
  const auto make = [&](DWORD exStyle, const wchar_t* windowClass, const wchar_t* title, DWORD style) {
    return CreateWindowExW(exStyle, windowClass, title, style, place.x, place.y, place.width, place.height, parent,
                           idMenu(id), instance_, nullptr);
  };
  switch (row.kind) {
    case Kind::label:
      n.window = make(0, WC_STATICW, text.c_str(), kChild | SS_LEFT | SS_NOPREFIX);
      break;
    case Kind::notice:
      n.window = make(0, WC_STATICW, text.c_str(), (kChild & ~WS_VISIBLE) | SS_LEFT | SS_NOPREFIX);
      break;
    case Kind::textBox:
      n.window = make(WS_EX_CLIENTEDGE, WC_EDITW, text.c_str(), kChild | WS_TABSTOP | ES_AUTOHSCROLL);
      break;
    case Kind::button:
      n.window = make(0, WC_BUTTONW, text.c_str(), kChild | WS_TABSTOP | BS_PUSHBUTTON);
      break;
    case Kind::panel:
      n.window = createPanel(parent, instance_, id, toRect(place));
      break;
    case Kind::groupBox:
      n.window = createGroupBox(parent, instance_, id, text.c_str(), toRect(place));
      break;
    case Kind::carTree: {
      // Buttons and lines at the root too: "All cars", the only item at the start, opens there.
      n.window = make(
          WS_EX_CLIENTEDGE, WC_TREEVIEWW, L"",
          kChild | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_FULLROWSELECT | TVS_SHOWSELALWAYS);
      if (!n.window) break;
      // Check boxes are switched on after creation, before the first item, as the
      // control asks; a car's tool tip names its seasons.
      SetWindowLongPtrW(n.window, GWL_STYLE, GetWindowLongPtrW(n.window, GWL_STYLE) | TVS_CHECKBOXES | TVS_INFOTIP);
      controls::Control(n.window).setFont(font, false);
      const std::size_t nodes = form_.carTree().size();
      carItems_.assign(nodes, nullptr);
      carChildrenMade_.assign(nodes, false);
      carOpen_.assign(nodes, false);
      insertCarItem(TVI_ROOT, TVI_FIRST, form::CarTree::kRoot);
      break;
    }
    case Kind::trackList:
      n.window = make(WS_EX_CLIENTEDGE, WC_LISTBOXW, L"",
                      kChild | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
      break;
    case Kind::dayBox:
      // At the height of its list dropped down, as placeControl gives it: every move of a
      // drop-down moves its list, a window of its own, too.
      n.window = CreateWindowExW(0, WC_COMBOBOXW, L"", kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL,
                                 place.x, place.y, place.width, droppedHeight(place.height, lineHeight(font)), parent,
                                 idMenu(id), instance_, nullptr);
      if (!n.window) break;
      {
        // Its list, not shown yet, draws nothing while the days go in.
        const controls::ComboBox box(n.window);
        const controls::Control list(box.list());
        list.setRedraw(false);
        for (std::string_view day : form::dayNames()) box.addString(widen(day));
        list.setRedraw(true);
      }
      break;
    case Kind::numberBox:
      n.numberBox =
          std::make_unique<NumberBox>(parent, instance_, id, row.minimum, row.maximum, form::defaultNumber(row),
                                      toRect(place), arrowWidth_);
      n.window = n.numberBox->edit();
      break;
    case Kind::debugLogPane:
      n.window = make(WS_EX_CLIENTEDGE, WC_EDITW, L"",
                      kChild | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | ES_NOHIDESEL);
      if (n.window) pane_.attach(n.window);
      break;
  }
  if (!n.window)
    throw std::runtime_error("the control " + std::string(row.name) +
                             " could not be created: " + platform::win32::systemMessage(GetLastError()));
  if (n.numberBox)
    n.numberBox->setFont(font, false);
  else if (row.kind != Kind::carTree)
    controls::Control(n.window).setFont(font, false);
  n.placed = place;
  if (row.kind == Kind::dayBox && controls::ComboBox(n.window).itemHeight() != lineHeight(font))
    placeControl(n, place, true);  // its list's entries are not a line of its font high
  nameForScreenReaders(n);
}

void MainWindow::nameForScreenReaders(const Native& n) {
  giveAccessibleText(n.window, *n.row);
  // A number box's arrows are a control of their own beside the edit.
  if (n.numberBox) giveAccessibleText(n.numberBox->arrows(), *n.row);
  if (n.row->kind == Kind::dayBox) {
    // The focus goes to the edit inside the drop-down, and the reader says what has it.
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof(parts);
    if (GetComboBoxInfo(n.window, &parts)) giveAccessibleText(parts.hwndItem, *n.row);
  }
}

HTREEITEM MainWindow::insertCarItem(HTREEITEM parent, HTREEITEM after, form::NodeId node) {
  const form::CarTree& tree = form_.carTree();
  // A branch's expand button shows by what the find shows below it, asked as it is drawn.
  const bool car = tree.level(node) == form::CarTree::Level::car;
  const bool open = !car && carOpen_[node] && !form_.shownTree().children(node).empty();
  carItems_[node] = controls::TreeView(control(ControlId::carTree))
                        .insertItemAfter(parent, after, widen(tree.label(node)), static_cast<LPARAM>(node),
                                         tree.ticked(node) ? kTicked : 1, open, car ? 0 : I_CHILDRENCALLBACK);
  if (open) addCarItems(node);
  return carItems_[node];
}

void MainWindow::addCarItems(form::NodeId node) {
  if (carChildrenMade_[node] || !carItems_[node]) return;
  carChildrenMade_[node] = true;
  HTREEITEM after = TVI_FIRST;
  for (form::NodeId child : form_.shownTree().children(node)) after = insertCarItem(carItems_[node], after, child);
}

void MainWindow::showCarTree(const form::CarTree& tree) {
  const controls::TreeView view(control(ControlId::carTree));
  view.setRedraw(false);
  // Started up again, perhaps with some items hidden by a find: all go, and the tree is
  // made anew from "All cars", closed as at launch.
  view.deleteItem(TVI_ROOT);
  carItems_.assign(tree.size(), nullptr);
  carChildrenMade_.assign(tree.size(), false);
  carOpen_.assign(tree.size(), false);
  insertCarItem(TVI_ROOT, TVI_FIRST, form::CarTree::kRoot);
  view.setRedraw(true);
  InvalidateRect(view.handle(), nullptr, TRUE);
}

HFONT MainWindow::fontFor(const form::Control& row) const {
  switch (row.font) {
    case form::Font::title:
      return titleFont_.get();
    case form::Font::credit:
      return creditFont_.get();
    case form::Font::standard:
      break;
  }
  return dialogFont_.get();
}

void MainWindow::layOut(UINT dpi, std::optional<form::Scale> scale) {
  dialogFont_ = dialogFont(dpi);
  scale_ = scale.value_or(scaleFor(dialogFont_.get()));
  titleFont_ = fittingFont(ControlId::titleLabel, dpi);
  creditFont_ = fittingFont(ControlId::creditLabel, dpi);
  arrowWidth_ = systemMetric(SM_CXVSCROLL, dpi);
  statusBar_->setFont(dialogFont_.get());
  toolBar_->setFont(dialogFont_.get());
  toolBarWidth_ = -1;
  for (Native& n : natives_) {
    if (!n.row) continue;
    const HFONT font = fontFor(*n.row);
    if (n.numberBox)
      n.numberBox->setFont(font, true);
    else if (n.window)
      controls::Control(n.window).setFont(font, false);
    n.placed.reset();  // the arrows' width and a drop-down's height follow the DPI too
    n.start = scale_.rect(n.row->place);
    if (n.row->place.width == 0 && n.row->place.height == 0) {
      // Sized to its text.
      const std::wstring text = widen(n.row->text);
      const SIZE extent = textExtent(font, text.c_str(), static_cast<int>(text.size()));
      n.start.width = extent.cx;
      n.start.height = extent.cy;
    }
  }
}

Font MainWindow::fittingFont(ControlId label, UINT dpi) const {
  // The face's width is not the layout's: where the text would run past the container's
  // edge, which would cut it off, the font is made smaller until it fits.
  const form::Control& row = form::control(label);
  const int room = scale_.rect(form::control(row.parent).place).width - scale_.rect(row.place).x;
  const std::wstring text = widen(row.text);
  const form::FontFace face = form::faceOf(row.font).value_or(form::FontFace{"Arial", 8.25, true});
  Font font = fontOf(face, face.points, dpi);
  for (double smaller = face.points - 0.25; smaller >= face.points / 2; smaller -= 0.25) {
    if (textExtent(font.get(), text.c_str(), static_cast<int>(text.size())).cx <= room) break;
    font = fontOf(face, smaller, dpi);
  }
  return font;
}

form::Size MainWindow::startSizeOf(ControlId container) const {
  if (container == ControlId::formArea) return scale_.size(form::kClientSize);
  const form::Rect& r = native(container).start;
  return {r.width, r.height};
}

SIZE MainWindow::outerSizeFor(form::Size formArea) const {
  return outerSize({formArea.width, formTop() + formArea.height + statusBar_->height()}, kWindowStyle, kWindowExStyle,
                   dpiOf(window_), true);
}

SIZE MainWindow::withinWorkArea(SIZE outer) const {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTONEAREST), &monitor)) return outer;
  return {std::min<LONG>(outer.cx, monitor.rcWork.right - monitor.rcWork.left),
          std::min<LONG>(outer.cy, monitor.rcWork.bottom - monitor.rcWork.top)};
}

form::Size MainWindow::shownFormArea() const {
  RECT client;
  GetClientRect(window_, &client);
  return {client.right, std::max<int>(client.bottom - formTop() - statusBar_->height(), 0)};
}

int MainWindow::formTop() const { return ToolBar::height(scale_); }

void MainWindow::applyAnchors() {
  if (anchoring_) return;  // a scroll bar shown or hidden on the way; the outer call goes on
  anchoring_ = true;
  // The form area is never smaller than the form; what does not show scrolls.
  const form::Size least = scale_.size(form::kMinimumClientSize);
  const form::Size visible = shownFormArea();
  const auto style = GetWindowLongPtrW(window_, GWL_STYLE);
  const UINT dpi = dpiOf(window_);
  const SIZE bars{systemMetric(SM_CXVSCROLL, dpi), systemMetric(SM_CYHSCROLL, dpi)};
  const SIZE room{visible.width + ((style & WS_VSCROLL) ? bars.cx : 0),
                  visible.height + ((style & WS_HSCROLL) ? bars.cy : 0)};
  fitScrollBars(window_, {least.width, least.height}, room, bars);
  statusBar_->fitToParent();
  if (const int width = shownFormArea().width; width != toolBarWidth_) {
    toolBar_->place(width, scale_);
    toolBarWidth_ = width;
  }
  const std::vector<form::Rect> places = anchoredPlaces();
  for (Native& n : natives_)
    if (n.row && n.window) placeControl(n, places[static_cast<std::size_t>(n.row->id)]);
  anchoring_ = false;
}

std::vector<form::Rect> MainWindow::anchoredPlaces() const {
  const form::Size least = scale_.size(form::kMinimumClientSize);
  const form::Size shown = shownFormArea();
  const POINT scrolled{GetScrollPos(window_, SB_HORZ), GetScrollPos(window_, SB_VERT)};
  std::vector<form::Size> now(natives_.size());
  now[static_cast<std::size_t>(ControlId::formArea)] = {std::max(shown.width, least.width),
                                                        std::max(shown.height, least.height)};
  std::vector<form::Rect> places(natives_.size());
  for (const Native& n : natives_) {
    if (!n.row) continue;
    form::Rect r = form::anchoredPlace(n.start, n.row->anchors, startSizeOf(n.row->parent),
                                       now[static_cast<std::size_t>(n.row->parent)]);
    if (n.row->parent == ControlId::formArea) {
      r.x -= scrolled.x;
      r.y += formTop() - scrolled.y;
    }
    now[static_cast<std::size_t>(n.row->id)] = {r.width, r.height};
    places[static_cast<std::size_t>(n.row->id)] = r;
  }
  return places;
}

void MainWindow::placeControl(Native& n, const form::Rect& r, bool always) {
  // A move to where a control is already costs a round trip to the server under Wine.
  if (!always && n.placed == r) return;
  n.placed = r;
  if (n.numberBox) {
    n.numberBox->place(toRect(r), arrowWidth_);
  } else if (n.row->kind == Kind::dayBox) {
    const int dropped = droppedHeight(r.height, controls::ComboBox(n.window).itemHeight());
    SetWindowPos(n.window, nullptr, r.x, r.y, r.width, dropped, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    SetWindowPos(n.window, nullptr, r.x, r.y, r.width, r.height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void MainWindow::scroll(int bar, int request) {
  // A line: a row of the form, or as far across as a row is high.
  const int line = static_cast<int>(13 * (bar == SB_VERT ? scale_.y : scale_.x));
  if (scrollBy(window_, bar, request, line)) applyAnchors();
}

void MainWindow::raiseOverlapping() {
  // A control made later lies in front of an earlier sibling that it overlaps (the
  // "Debug info" group over the settings panel's empty lower part). Siblings stack in
  // the order made, the first on top, so it goes just above the first one it overlaps.
  for (const Native& later : natives_) {
    if (!later.row) continue;
    for (const Native& earlier : natives_) {
      if (&earlier == &later) break;
      if (!earlier.row || earlier.row->parent != later.row->parent || !overlap(earlier.window, later.window)) continue;
      HWND above = GetWindow(earlier.window, GW_HWNDPREV);
      SetWindowPos(later.window, above ? above : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      break;
    }
  }
}

HWND MainWindow::listOf(form::TrackList list) const {
  return control(list == form::TrackList::added ? ControlId::addedTracksList : ControlId::notAddedTracksList);
}

std::string MainWindow::text(ControlId box) { return windowTextUtf8(control(box)); }

void MainWindow::setText(ControlId box, std::string_view utf8) {
  const Native& n = native(box);
  if (n.row && n.row->kind == Kind::dayBox) {
    if (const std::optional<std::size_t> index = form::dayIndex(utf8)) {
      controls::ComboBox(n.window).select(*index);
    } else {
      controls::ComboBox(n.window).selectNone();
      setWindowTextUtf8(n.window, utf8);  // a day of its own, shown as typed
    }
    return;
  }
  if (n.row && n.row->kind == Kind::notice) {
    SetWindowTextW(n.window, toControlLines(utf8).c_str());  // its lines, one a line
    ShowWindow(n.window, utf8.empty() ? SW_HIDE : SW_SHOWNA);
    return;
  }
  setWindowTextUtf8(n.window, utf8);
}

int MainWindow::number(ControlId box) { return native(box).numberBox->value(); }

void MainWindow::setNumber(ControlId box, int value) { native(box).numberBox->setValue(value); }

void MainWindow::refillTracks(form::TrackList list, const std::vector<std::string>& names) {
  const controls::ListBox box(listOf(list));
  box.setRedraw(false);
  box.reset();
  for (const std::string& name : names) box.addString(widen(name));
  box.setRedraw(true);
  InvalidateRect(box.handle(), nullptr, TRUE);
  UpdateWindow(box.handle());
}

void MainWindow::appendTrack(form::TrackList list, const std::string& name) {
  controls::ListBox(listOf(list)).addString(widen(name));
}

void MainWindow::removeTrack(form::TrackList list, std::size_t index) {
  const controls::ListBox box(listOf(list));
  box.deleteString(index);
  box.select(form_.trackLists().selectedRow(list));
}

void MainWindow::takeUserState() {
  // Ticks are taken as they are made; one whose message still waits (the command came in a
  // message sent to the window) is taken first. Reading every item back instead took half
  // a second at 50,000 car files under Wine, whose control looks each item up among all.
  MSG tick;
  while (PeekMessageW(&tick, window_, kTickMade, kTickMade, PM_REMOVE | PM_NOYIELD | PM_QS_POSTMESSAGE))
    takeTick(static_cast<form::NodeId>(tick.wParam));
  for (form::TrackList list : {form::TrackList::notAdded, form::TrackList::added}) {
    const int selected = controls::ListBox(listOf(list)).selected();
    if (selected != form_.trackLists().selectedRow(list)) form_.onTrackSelected(list, selected);
  }
}

void MainWindow::onButton(ControlId id) {
  takeUserState();
  form_.onButtonClicked(id);
}

int MainWindow::commandOf(form::MenuCommand command) { return kFirstMenuCommand + static_cast<int>(command); }

int MainWindow::installationCommandOf(std::size_t entry) { return kFirstInstallationCommand + static_cast<int>(entry); }

// The menus above the form, from the layer's tables, and their shortcuts ("Ctrl+O"). The
// Installation menu gets its entries each time it opens (fillInstallationMenu).
void MainWindow::createMenu() {
  HMENU bar = CreateMenu();
  std::vector<ACCEL> keys;
  const std::pair<std::string_view, std::span<const form::MenuItem>> menus[] = {
      {form::kSeasonMenuTitle, form::seasonMenu()},
      {form::kInstallationMenuTitle, form::installationCommands()},
      {form::kHelpMenuTitle, form::helpMenu()}};
  for (const auto& [title, items] : menus) {
    HMENU menu = CreatePopupMenu();
    if (title == form::kInstallationMenuTitle) installationMenu_ = menu;
    for (const form::MenuItem& item : items) {
      std::string text(item.text);
      if (item.shortcut.ctrlKey) text += "\t" + form::shortcutText(item.shortcut);
      AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(commandOf(item.command)), widen(text).c_str());
      if (item.shortcut.ctrlKey)  // a letter's virtual key is its upper-case character
        keys.push_back({FCONTROL | FVIRTKEY, static_cast<WORD>(item.shortcut.ctrlKey),
                        static_cast<WORD>(commandOf(item.command))});
    }
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(menu), widen(title).c_str());
  }
  SetMenu(window_, bar);
  keys.push_back({FCONTROL | FVIRTKEY, static_cast<WORD>(form::kFindShortcut.ctrlKey), ToolBar::kFindBoxId});
  accelerators_ = CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

void MainWindow::onMenu(form::MenuCommand command) {
  takeUserState();
  form_.onMenuCommand(command);
}

void MainWindow::fillInstallationMenu() {
  while (GetMenuItemCount(installationMenu_) > 0) DeleteMenu(installationMenu_, 0, MF_BYPOSITION);
  const std::vector<form::InstallationEntry> entries = form_.installationEntries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const UINT state = (entries[i].inUse ? MF_CHECKED : MF_UNCHECKED) | (entries[i].choosable ? 0 : MF_GRAYED);
    AppendMenuW(installationMenu_, MF_STRING | state, static_cast<UINT_PTR>(installationCommandOf(i)),
                widen(entries[i].text).c_str());
  }
  AppendMenuW(installationMenu_, MF_SEPARATOR, 0, nullptr);
  for (const form::MenuItem& item : form::installationCommands()) {
    const bool offered = item.command != form::MenuCommand::forgetInstallation || form_.canForgetInstallation();
    AppendMenuW(installationMenu_, MF_STRING | (offered ? 0 : MF_GRAYED), static_cast<UINT_PTR>(commandOf(item.command)),
                widen(item.text).c_str());
  }
}

void MainWindow::showCarTicks(const form::CarTree& tree) {
  const controls::TreeView view(control(ControlId::carTree));
  view.setRedraw(false);
  for (form::NodeId node = 0; node < carItems_.size() && node < tree.size(); ++node) {
    if (carItems_[node])
      view.setItemState(carItems_[node], INDEXTOSTATEIMAGEMASK(tree.ticked(node) ? kTicked : 1), TVIS_STATEIMAGEMASK);
  }
  // Opened, so the user sees which cars the season ticked; other branches stay as they are.
  // From "All cars" down, as each branch's items are made when it opens.
  for (form::NodeId branch : tree.branchesAboveTicked()) {
    carOpen_[branch] = true;
    if (carItems_[branch]) {
      addCarItems(branch);
      view.expand(carItems_[branch]);
    }
    form_.onBranchOpened(branch, true);  // opened as if by the user: it stays through finding
  }
  view.setRedraw(true);
  InvalidateRect(view.handle(), nullptr, TRUE);
}

void MainWindow::setStatus(std::string_view utf8) { statusBar_->setText(utf8); }

void MainWindow::onCommand(int id, int code, HWND from) {
  for (const auto items : {form::seasonMenu(), form::installationCommands(), form::helpMenu()})
    for (const form::MenuItem& item : items)
      if (id == commandOf(item.command) && (code == 0 || code == 1)) return onMenu(item.command);  // menu or shortcut
  if (id >= ToolBar::kStripId && id <= ToolBar::kShowOnlyTickedId) return onToolBarCommand(id, code);
  if (id >= kFirstInstallationCommand && code == 0) {
    takeUserState();
    return form_.onSwitchInstallation(static_cast<std::size_t>(id - kFirstInstallationCommand));
  }
  const std::optional<ControlId> which = controlOfCommand(id);
  if (!which || !from) return;
  const Native& n = native(*which);
  if (!n.row) return;
  switch (n.row->kind) {
    case Kind::button:
      if (code == BN_CLICKED) onButton(*which);
      break;
    case Kind::textBox:
    case Kind::dayBox:
      if (code == EN_CHANGE || code == CBN_EDITCHANGE) {
        // A pasted line break or control character never stays in a single-line box.
        std::wstring text = windowText(from);
        if (fitSingleLine(text)) {
          SetWindowTextW(from, text.c_str());
          const auto end = static_cast<int>(text.size());
          if (n.row->kind == Kind::textBox)
            controls::Edit(from).select(end, end);
          else
            controls::ComboBox(from).selectInEdit(end, end);
        }
      }
      break;
    case Kind::numberBox:
      if (code == EN_KILLFOCUS) n.numberBox->takeEntry();
      break;
    default:
      break;
  }
}

LRESULT CALLBACK MainWindow::windowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self || !self->window_) return DefWindowProcW(window, message, w, l);
  return self->handleMessage(message, w, l);
}

LRESULT MainWindow::handleMessage(UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_COMMAND:
      onCommand(LOWORD(w), HIWORD(w), reinterpret_cast<HWND>(l));
      return 0;
    case WM_NOTIFY:
      return onNotify(*reinterpret_cast<const NMHDR*>(l));
    case WM_CONTEXTMENU:
      if (onContextMenu({GET_X_LPARAM(l), GET_Y_LPARAM(l)}, l == -1)) return 0;
      return DefWindowProcW(window_, message, w, l);
    case kTickMade:
      takeTick(static_cast<form::NodeId>(w));
      return 0;
    case WM_SIZE:
      applyAnchors();
      return 0;
    case WM_INITMENUPOPUP:
      if (reinterpret_cast<HMENU>(w) == installationMenu_) fillInstallationMenu();
      return 0;
    case WM_WINDOWPOSCHANGING:
      if (showingUndrawn_) reinterpret_cast<WINDOWPOS*>(l)->flags |= SWP_NOREDRAW | SWP_DEFERERASE;
      return DefWindowProcW(window_, message, w, l);
    case WM_GETMINMAXINFO: {
      // Where the form is larger than the screen (at 175 %), the window may shrink to it.
      const SIZE outer = withinWorkArea(outerSizeFor(scale_.size(form::kMinimumClientSize)));
      auto* info = reinterpret_cast<MINMAXINFO*>(l);
      info->ptMinTrackSize = {outer.cx, outer.cy};
      return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      if (l) return DefWindowProcW(window_, message, w, l);  // a number box's arrows, handed on
      scroll(message == WM_HSCROLL ? SB_HORZ : SB_VERT, LOWORD(w));
      return 0;
    case WM_DPICHANGED: {
      // Moved to a monitor of another DPI: fonts and places for it, in the size it suggests.
      layOut(HIWORD(w));
      const RECT* suggested = reinterpret_cast<const RECT*>(l);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      applyAnchors();
      return 0;
    }
    case kReleaseLog:
      pane_.release();
      return 0;
    case WM_CLOSE:
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      if (closing_ == Closing::endsProgram) PostQuitMessage(0);
      window_ = nullptr;
      return 0;
    default:
      return DefWindowProcW(window_, message, w, l);
  }
}

}  // namespace quorvane::win32
