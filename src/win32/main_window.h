#pragma once
// The Windows window: plain Win32 and common controls, made from the control table and
// nested as the table nests them. It shows what the layer's MainForm says and hands it
// what the user does; the behaviour is all in the layer.
#include <windows.h>
// after windows.h, which it needs
#include <commctrl.h>

#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "form/controls.h"
#include "form/main_form.h"
#include "form/season_menu.h"
#include "form/selection_menus.h"
#include "win32/debug_log_pane.h"
#include "win32/dialogs.h"
#include "win32/dpi.h"
#include "win32/elevation.h"
#include "win32/number_box.h"
#include "win32/status_bar.h"
#include "win32/tool_bar.h"

namespace quorvane::win32 {

// What the program's own start does beyond a window made for a test.
struct ProgramStart {
  form::StartUpScans* ahead = nullptr;  // the scans, begun before the window
  bool logAfterFirstPaint = false;      // the start-up's log goes into its pane once shown
};

class MainWindow final : public form::FormView {
 public:
  enum class Closing { endsProgram, onlyClosesWindow };

  // Registers the window class, builds the window and every control, and runs the
  // start-up sequence; the window is not shown yet. Throws when the window cannot be made.
  // The layout follows the dialog font, unless `scale` is given (tests that need a
  // window smaller than the screen).
  MainWindow(HINSTANCE instance, std::ostream& console, Closing closing = Closing::endsProgram,
             std::optional<form::Scale> scale = std::nullopt, const ProgramStart& start = {});
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Shows and paints the window, then puts what the log held back into its pane.
  void show(int how);
  HWND handle() const { return window_; }
  // The season menu's keyboard shortcuts, for the message loop's TranslateAccelerator.
  HACCEL accelerators() const { return accelerators_; }
  // Tab (Shift+Tab backwards) on a control of the window that does not want it: the focus
  // goes to the next control in tabOrder(), as the dialog keys would move it. False when
  // the key is not such a Tab.
  bool handleTab(const MSG& key);
  // The command identifier of a menu item of the layer's tables.
  static int commandOf(form::MenuCommand command);
  // The Installation menu, whose entries are made each time it opens (WM_INITMENUPOPUP).
  HMENU installationMenu() const { return installationMenu_; }
  // The command identifier of the Installation menu's entry `entry`.
  static int installationCommandOf(std::size_t entry);
  // The control's window (a number box: its edit); for the form area, the window itself.
  HWND control(form::ControlId id) const;
  // The status line below the form area.
  HWND statusBar() const { return statusBar_->handle(); }
  // The control the command identifier `id` names, if any.
  static std::optional<form::ControlId> controlOfCommand(int id);
  static int commandOf(form::ControlId id);
  // The tree item that shows a node of the car tree; null for a node not shown, or inside a
  // branch never opened, whose items are not made yet.
  HTREEITEM carItem(form::NodeId node) const { return node < carItems_.size() ? carItems_[node] : nullptr; }
  // The tool bar above the form area.
  const ToolBar& toolBar() const { return *toolBar_; }
  // Escape in the find box, and the keys of the tree's and the track list's menus while
  // they have the focus (Ctrl+T, ...): done, and true; false for any other message.
  bool handleSelectionKey(const MSG& key);

  form::MainForm& form() { return form_; }
  // The factors the layout is drawn at, from the dialog font at the window's DPI.
  const form::Scale& scale() const { return scale_; }
  EditDebugLogPane& debugLogPane() { return pane_; }

  // form::FormView
  std::string text(form::ControlId box) override;
  void setText(form::ControlId box, std::string_view utf8) override;
  int number(form::ControlId box) override;
  void setNumber(form::ControlId box, int value) override;
  void showCarTree(const form::CarTree& tree) override;
  void showCarTicks(const form::CarTree& tree) override;
  void refillTracks(form::TrackList list, const std::vector<std::string>& names) override;
  void appendTrack(form::TrackList list, const std::string& name) override;
  void removeTrack(form::TrackList list, std::size_t index) override;
  void setStatus(std::string_view utf8) override;
  void setShown(form::ControlId id, bool shown) override { ShowWindow(control(id), shown ? SW_SHOWNA : SW_HIDE); }
  void setTickedCount(std::string_view utf8) override;
  void showFound(const form::ShownTree& shown, std::span<const form::NodeId> open) override;
  void showTicks(std::span<const form::NodeId> cars) override;

 private:
  // A tick the user made in the tree, read once the control has made it (WPARAM: the node).
  static constexpr UINT kTickMade = WM_APP + 1;
  // The debug log pane takes what it held back, after the first paint.
  static constexpr UINT kReleaseLog = WM_APP + 2;
  static constexpr UINT kTicked = 2;  // the check box's state image: 1 empty, 2 ticked

  struct Native {
    const form::Control* row = nullptr;
    HWND window = nullptr;
    std::unique_ptr<NumberBox> numberBox;
    form::Rect start;  // at the present scale, in the container
    std::optional<form::Rect> placed;  // where it was put last, in the container
  };

  static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT handleMessage(UINT message, WPARAM w, LPARAM l);
  // Every control, each at its place for the window's present size.
  void createControls();
  void createControl(const form::Control& row, const form::Rect& place);
  // What a screen reader reads of the control: every part of it that a reader comes to.
  static void nameForScreenReaders(const Native& n);
  // The items of the node's shown children, made when its branch is first opened (and
  // below each child that is to show open): under Wine the tree view takes longer for
  // every message that names an item the more items it holds.
  void addCarItems(form::NodeId node);
  // The node's item under `parent` after `after`, with its tick, open if it is to be.
  HTREEITEM insertCarItem(HTREEITEM parent, HTREEITEM after, form::NodeId node);
  // Fonts, scale and every control's starting place for the window's DPI.
  void layOut(UINT dpi, std::optional<form::Scale> scale = std::nullopt);
  // The outer size of a window whose form area is `formArea`: the frame, the menu and
  // tool bars above and the status line below added.
  SIZE outerSizeFor(form::Size formArea) const;
  // Never more than the work area of the window's monitor holds.
  SIZE withinWorkArea(SIZE outer) const;
  // What shows of the form area: the client area between the tool bar and the status line.
  form::Size shownFormArea() const;
  // Every control where its anchors put it for the present client size, the form area
  // scrolled where it does not all show.
  void applyAnchors();
  // Each control's place (by ControlId) for the present client size and scrolling.
  std::vector<form::Rect> anchoredPlaces() const;
  // Moves the control to `place` unless it is there already (or `always`).
  void placeControl(Native& n, const form::Rect& place, bool always = false);
  void scroll(int bar, int request);
  void raiseOverlapping();
  void onCommand(int id, int code, HWND from);
  void onButton(form::ControlId id);
  void createMenu();
  void onMenu(form::MenuCommand command);
  // The installations found, the one in use checked, then the Installation commands.
  void fillInstallationMenu();
  // The ticks and selections the user made, into the models, before an action reads them.
  void takeUserState();
  // Finding, the tree's and the track list's menus, and ticks as they are made
  // (main_window_selection.cpp).
  void onToolBarCommand(int id, int code);
  LRESULT onNotify(const NMHDR& note);
  bool onContextMenu(POINT screen, bool fromKeyboard);
  void showSelectionMenu(POINT screen, const std::vector<form::SelectionMenuItem>& items, form::NodeId node);
  void takeTick(form::NodeId node);
  void showShownBelow(const form::ShownTree& shown, form::NodeId node);
  void forgetItemsBelow(form::NodeId node);
  // Where the form area begins in the client area: below the tool bar.
  int formTop() const;
  HWND listOf(form::TrackList list) const;
  Native& native(form::ControlId id) { return natives_[static_cast<std::size_t>(id)]; }
  const Native& native(form::ControlId id) const { return natives_[static_cast<std::size_t>(id)]; }
  HFONT fontFor(const form::Control& row) const;
  // Arial bold at `points`, or smaller where the label's text would not fit its container.
  Font fittingFont(form::ControlId label, UINT dpi) const;
  form::Size startSizeOf(form::ControlId container) const;

  HINSTANCE instance_;
  HACCEL accelerators_ = nullptr;
  HMENU installationMenu_ = nullptr;
  Closing closing_;
  HWND window_ = nullptr;
  EditDebugLogPane pane_;
  std::unique_ptr<StatusBar> statusBar_;
  std::unique_ptr<ToolBar> toolBar_;
  SystemMessageBoxes messageBoxes_;
  SystemFileDialog fileDialog_;
  SystemElevation elevation_;
  form::MainForm form_;
  std::vector<Native> natives_;
  std::vector<HTREEITEM> carItems_;  // by node; null for one not made (yet) or hidden
  std::vector<bool> carChildrenMade_;  // by node: the items of its shown children exist
  std::vector<bool> carOpen_;          // by node: the branch shows open, or will once made
  std::vector<HWND> tabStops_;       // in tabOrder()
  form::Scale scale_;
  int arrowWidth_ = 0;      // a number box's arrows: a scroll bar's width at the window's DPI
  int toolBarWidth_ = -1;   // what the tool bar was placed for last
  bool anchoring_ = false;  // in applyAnchors, whose scroll bars resize the client area
  bool showingFound_ = false;  // the layer opens the tree's branches: not the user
  bool showingUndrawn_ = false;  // in show(), which draws the window once it is shown
  Font dialogFont_, titleFont_, creditFont_;
};

}  // namespace quorvane::win32
