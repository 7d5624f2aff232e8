// What a user does in the Win32 window reaches the layer: clicks, keys and typing, ticks
// and selections; boxes and the file dialog go through the seams.
#include <gtest/gtest.h>

#include <cstring>

#include "catalogue/car_catalogue.h"
#include "form/main_form.h"
#include "form/start_up_steps.h"
#include "win32/controls/list_box.h"
#include "win32/controls/status_bar.h"
#include "win32/controls/tree_view.h"
#include "window_fixture.h"

namespace quorvane::win32::testing {
namespace {

using form::ControlId;

TEST_F(WindowTest, StartsWithTheDefaultsAndNoInstallation) {
  // The folder after "in " is empty because the fixture removes any recorded installation before
  // the window is built.
  EXPECT_EQ(window->debugLogPane().text(), "installed in \n");
  EXPECT_TRUE(GetWindowLongPtrW(control(ControlId::installationNotice), GWL_STYLE) & WS_VISIBLE)
      << "says that none was found";
  const std::wstring notice = textOf(control(ControlId::installationNotice));
  EXPECT_NE(notice.find(L"\r\n"), std::wstring::npos) << "the places looked at, one a line";
  // The first line feed sits right behind the first carriage return, so no bare line feed comes
  // before it.
  EXPECT_EQ(notice.find(L"\n"), notice.find(L"\r\n") + 1);

  HWND tree = control(ControlId::carTree);
  const std::vector<HTREEITEM> roots = childItems(tree, nullptr);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(itemLabel(tree, roots[0]), L"All cars");
  EXPECT_FALSE(controls::TreeView(tree).expanded(roots[0]));
  controls::TreeView(tree).expand(roots[0]);
  std::vector<std::wstring> classes;
  for (HTREEITEM c : childItems(tree, roots[0])) classes.push_back(itemLabel(tree, c));
  EXPECT_EQ(classes, (std::vector<std::wstring>{L"GT", L"NGT", L"24H"}));
  EXPECT_TRUE(listEntries(control(ControlId::notAddedTracksList)).empty());

  // Goes through the form's own table, so a number or day box added there is checked without a
  // change here.
  for (const form::Control& row : form::controls()) {
    SCOPED_TRACE(std::string(row.name));
    if (row.kind == form::Kind::numberBox) {
      EXPECT_EQ(textOf(control(row.id)), std::to_wstring(form::defaultNumber(row)));
    } else if (row.kind == form::Kind::dayBox) {
      EXPECT_EQ(window->text(row.id), form::defaultDay(row));
    }
  }
}

TEST_F(WindowTest, NumberBoxesTakeWhatIsTypedWhenTheyAreRead) {
  struct Case {
    ControlId box;
    const wchar_t* typed;
    int value;
  };
  // Numbers outside a box's range go to its nearest end, even when they are too long for an int:
  // 99999999999999 becomes 23 in the hour box and -5 becomes 0 points. Spaces around a number are
  // ignored.
  const Case cases[] = {
      {ControlId::practicePitSpeedBox, L"150", 100},  // its maximum is 100
      {ControlId::racePitSpeedBox, L"150", 150},      // and this one's 200
      {ControlId::raceHourBox, L"99999999999999", 23},
      {ControlId::raceLapsBox, L" 7 ", 7},
      {ControlId::firstPlacePointsBox, L"-5", 0},
      {ControlId::practice1HourBox, L"ten", 11},  // not a number: the default stays
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(c.typed)));
    SetWindowTextW(control(c.box), c.typed);
    // Reading the settings also writes the accepted number back into the box, so this has to come
    // before the check of the box's text.
    SeasonSettings read = form().seasonSettings();
    EXPECT_EQ(form::control(c.box).number(read), c.value);
    EXPECT_EQ(textOf(control(c.box)), std::to_wstring(c.value)) << "the box shows what it holds";
  }
  // Leaving the box takes the entry too.
  SetWindowTextW(control(ControlId::racePitSpeedBox), L"250");
  // Sends the notification an edit control gives its parent on losing the focus, so the test need
  // not move the real focus. 250 comes back as 200, the box's maximum.
  SendMessageW(window->handle(), WM_COMMAND,
               MAKEWPARAM(MainWindow::commandOf(ControlId::racePitSpeedBox), EN_KILLFOCUS),
               reinterpret_cast<LPARAM>(control(ControlId::racePitSpeedBox)));
  EXPECT_EQ(textOf(control(ControlId::racePitSpeedBox)), L"200");
}

TEST_F(WindowTest, SingleLineBoxesDropPastedLineBreaks) {
  // Carriage return, line feed and vertical tab all go, and the letters around them close up.
  SetWindowTextW(control(ControlId::seasonCodeBox), L"AT\r\nR\x0B");
  EXPECT_EQ(window->text(ControlId::seasonCodeBox), "ATR");

  // A day box's text is typed or pasted into the edit inside it.
  COMBOBOXINFO combo{};
  // GetComboBoxInfo requires the size to be filled in before the call.
  combo.cbSize = sizeof(combo);
  ASSERT_TRUE(GetComboBoxInfo(control(ControlId::raceDayBox), &combo));
  // Selects the whole text first, so the replacement takes the place of the default day and is not
  // inserted into it. The Unicode line separator U+2028 must go just as the line feed does.
  SendMessageW(combo.hwndItem, EM_SETSEL, 0, -1);
  SendMessageW(combo.hwndItem, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"Sun\nday\u2028"));
  EXPECT_EQ(window->text(ControlId::raceDayBox), "Sunday");
  // A day of its own (a hand-edited season file's) is shown as it stands, as in the Qt window.
  window->setText(ControlId::raceDayBox, "Sun");
  // "Sun" is the beginning of "Sunday", yet it must not be completed to that entry.
  EXPECT_EQ(window->text(ControlId::raceDayBox), "Sun");
  window->setText(ControlId::raceDayBox, "Monday");
  EXPECT_EQ(window->text(ControlId::raceDayBox), "Monday");
}

TEST_F(WindowTest, TrackButtonsActOnTheListsTheUserSelectedIn) {
  // Brno stands in the list twice, to show how equal names are told apart when one of them moves.
  form::StartUpSteps(form()).fillTracks({"Anderstorp", "Brno", "Catalunya", "Brno"});
  HWND notAdded = control(ControlId::notAddedTracksList);
  HWND added = control(ControlId::addedTracksList);

  click(ControlId::addTrackButton);  // nothing selected: nothing happens
  EXPECT_TRUE(listEntries(added).empty());

  // Adding entry 3 takes out the first Brno, which leaves Anderstorp, Catalunya, Brno. Entry 0 is
  // then Anderstorp and after that Catalunya. Had the second Brno gone instead, the last click
  // would have added Brno again and left Catalunya behind.
  for (int entry : {3, 0, 0}) {  // the second Brno, then the first entry twice
    clickEntry(notAdded, entry);
    click(ControlId::addTrackButton);
  }
  EXPECT_EQ(listEntries(added), (std::vector<std::wstring>{L"Brno", L"Anderstorp", L"Catalunya"}));
  EXPECT_EQ(listEntries(notAdded), (std::vector<std::wstring>{L"Brno"})) << "the first Brno left the list";

  clickEntry(added, 2);
  click(ControlId::moveTrackUpButton);
  EXPECT_EQ(listEntries(added), (std::vector<std::wstring>{L"Brno", L"Catalunya", L"Anderstorp"}));
  // LB_ERR means that no entry is selected. Each further move therefore needs a new clickEntry,
  // and the press that follows without one must change nothing.
  EXPECT_EQ(controls::ListBox(added).selected(), LB_ERR) << "the list was rebuilt";
  click(ControlId::moveTrackUpButton);  // nothing selected any more
  EXPECT_EQ(listEntries(added), (std::vector<std::wstring>{L"Brno", L"Catalunya", L"Anderstorp"}));

  clickEntry(added, 0);
  click(ControlId::moveTrackDownButton);
  EXPECT_EQ(listEntries(added), (std::vector<std::wstring>{L"Catalunya", L"Brno", L"Anderstorp"}));

  clickEntry(added, 1);
  click(ControlId::removeTrackButton);
  EXPECT_EQ(listEntries(added), (std::vector<std::wstring>{L"Catalunya", L"Anderstorp"}));
  // A removed track goes back to the other list, even when an equal name is already there.
  EXPECT_EQ(listEntries(notAdded), (std::vector<std::wstring>{L"Brno", L"Brno"}));

  // The form's own lists must agree with what the controls show after all the moves.
  EXPECT_EQ(form().trackLists().entries(form::TrackList::added), (std::vector<std::string>{"Catalunya", "Anderstorp"}));
}

// Gives each class one model with one team "T", so the first child of a class and the first child
// of that model always lead to the cars. Only GT has two cars, which lets a test tick one and
// leave the other.
std::vector<CarClass> smallCatalogue() {
  auto oneModel = [](std::string className, std::string modelName, std::vector<std::string> cars) {
    CarClass k(std::move(className));
    CarModel m(std::move(modelName));
    Team t("T");
    t.cars = std::move(cars);
    m.teams.push_back(t);
    k.models.push_back(m);
    return k;
  };
  return {oneModel("GT", "M1", {"a.car", "b.car"}), oneModel("NGT", "M2", {"c.car"}), oneModel("24H", "M3", {"d.car"})};
}

TEST_F(WindowTest, TicksInTheTreeReachTheCollectedCarFiles) {
  form::StartUpSteps(form()).fillCarTree(smallCatalogue());
  HWND tree = control(ControlId::carTree);
  // Opens the whole tree first, so every car that is ticked below lies in an open branch.
  openAllBelow(tree, window->carItem(form::CarTree::kRoot));
  const HTREEITEM classes[3] = {window->carItem(form::CarTree::classNode(0)),
                                window->carItem(form::CarTree::classNode(1)),
                                window->carItem(form::CarTree::classNode(2))};
  // Steps from a class to its first model, to that model's first team and then to the team's cars.
  auto carsOf = [&](HTREEITEM c) { return childItems(tree, childItems(tree, childItems(tree, c)[0])[0]); };
  ASSERT_EQ(carsOf(classes[0]).size(), 2u);
  EXPECT_EQ(itemLabel(tree, carsOf(classes[0])[1]), L"b.car");

  pressSpaceOn(tree, carsOf(classes[2])[0]);  // 24H first, then GT: collected in tree order
  pressSpaceOn(tree, carsOf(classes[0])[1]);
  pressSpaceOn(tree, carsOf(classes[0])[0]);
  pressSpaceOn(tree, carsOf(classes[0])[0]);            // ticked and unticked again
  // M2's c.car must stay out of the log below: a tick on a model does not collect the cars under
  // it.
  pressSpaceOn(tree, childItems(tree, classes[1])[0]);  // a model: not a car
  EXPECT_TRUE(ticked(tree, carsOf(classes[0])[1]));

  // An empty season code would stop the button with its own warning, so the boxes are filled to
  // let the press get as far as the cars and tracks.
  SetWindowTextW(control(ControlId::seasonCodeBox), L"ATR");
  SetWindowTextW(control(ControlId::seasonNameBox), L"Season");
  SetWindowTextW(control(ControlId::iconPathBox), L"C:\\icon.tga");
  click(ControlId::generateButton);
  // No installation: the paths start at "\GameData"; two cars are too few.
  EXPECT_EQ(window->debugLogPane().text(),
            "installed in \n\\GameData\\Teams\\GT\\M1\\T\\b.car\n\\GameData\\Teams\\24H\\M3\\T\\d.car\n");
  // The cars are already in the log when the missing tracks stop the run, so both can be checked
  // after one press.
  ASSERT_EQ(boxes.shown.size(), 1u) << "the box went through the seam";
  EXPECT_EQ(boxes.shown[0], (Message{"You must add at least two tracks.", "Track Selection Error"}));
}

TEST_F(WindowTest, AnOpenedSeasonOpensTheBranchesAboveItsTickedCars) {
  form::StartUpSteps(form()).fillCarTree(smallCatalogue());
  const form::CarTree& cars = form().carTree();
  // The first team of the first model in class `c`, as a node of the form's tree and not as an
  // item of the control.
  auto teamOf = [&](std::size_t c) { return cars.children(cars.children(form::CarTree::classNode(c))[0])[0]; };
  HWND tree = control(ControlId::carTree);
  const controls::TreeView view(tree);
  auto expanded = [&](form::NodeId node) { return view.expanded(window->carItem(node)); };
  // The user had opened NGT's model and closed NGT again; the season ticks b.car in GT and
  // the 24H model, not a car.
  view.expand(window->carItem(form::CarTree::kRoot));
  view.expand(window->carItem(form::CarTree::classNode(1)));
  view.expand(window->carItem(cars.children(form::CarTree::classNode(1))[0]));
  view.collapse(window->carItem(form::CarTree::classNode(1)));
  // The root is closed last, so if it is open afterwards, the season's ticks opened it and not
  // these calls.
  view.collapse(window->carItem(form::CarTree::kRoot));
  // The ticks are entered in the form and not by keys on the control. showCarTicks then brings the
  // control into line with them.
  form().onCarTicked(cars.children(teamOf(0))[1], true);
  form().onCarTicked(cars.children(form::CarTree::classNode(2))[0], true);
  window->showCarTicks(cars);

  EXPECT_TRUE(ticked(tree, window->carItem(cars.children(teamOf(0))[1])));
  // The whole way down to b.car: the root, GT, its model M1 and the team T.
  for (form::NodeId open : {form::CarTree::kRoot, form::CarTree::classNode(0), cars.parent(teamOf(0)), teamOf(0)})
    EXPECT_TRUE(expanded(open)) << cars.label(open) << " holds the ticked car";
  EXPECT_FALSE(expanded(form::CarTree::classNode(2))) << "a ticked model is no car";
  EXPECT_FALSE(expanded(form::CarTree::classNode(1)));
  EXPECT_TRUE(expanded(cars.parent(teamOf(1)))) << "as the user left it";
}

TEST_F(WindowTest, EachActionSaysItsOutcomeOnTheStatusLine) {
  // Reads the control afresh on each call, because every action below replaces the text.
  auto statusLine = [&] { return controls::StatusBar(window->statusBar()).text(); };
  window->show(SW_SHOW);
  EXPECT_EQ(statusLine(), L"No installation of the simulator was found.");  // what start-up found
  click(ControlId::generateButton);
  EXPECT_EQ(statusLine(), L"Nothing was written: You must enter a season code.");
  // The shortcut undoes the last change only outside the text boxes, so the focus goes to the tree
  // before the key is pressed.
  SetFocus(control(ControlId::carTree));
  press('Z', withControl);  // Undo last change
  EXPECT_EQ(statusLine(), L"No installation of the simulator was found, so there is nothing to undo.");
  // One box from the generate button and one from the undo. What start-up found went to the status
  // line without a box.
  EXPECT_EQ(boxes.shown.size(), 2u) << "and each said it in a box too";
}

TEST_F(WindowTest, TheCarTreeShowsLinesAndAnExpandButtonAtTheRootThatAClickOpens) {
  HWND tree = control(ControlId::carTree);
  const auto style = GetWindowLongPtrW(tree, GWL_STYLE);
  EXPECT_EQ(style & (TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT), TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT);

  // A click on the button in front of "All cars", found where the tree says it is.
  const HTREEITEM root = window->carItem(form::CarTree::kRoot);
  RECT row{};
  // TVM_GETITEMRECT takes the item's handle from the start of the same buffer into which it then
  // writes the rectangle. memcpy puts it there without treating the RECT as another type.
  std::memcpy(&row, &root, sizeof(root));
  // TRUE asks for the label's rectangle alone, so row.left is where the text starts and the button
  // must lie to its left.
  ASSERT_TRUE(SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row)));
  const int y = (row.top + row.bottom) / 2;
  int button = -1;
  // Tries each pixel from the left edge up to the label and stops at the first that the tree
  // reports as the root's button.
  for (int x = 0; x < row.left && button < 0; ++x) {
    TVHITTESTINFO hit{};
    hit.pt = {x, y};
    if (SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) && hit.hItem == root &&
        (hit.flags & TVHT_ONITEMBUTTON))
      button = x;
  }
  ASSERT_GE(button, 0) << "no expand button in front of the root";
  // One pixel further in than the first hit, to be off the button's very edge.
  SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button + 1, y));
  SendMessageW(tree, WM_LBUTTONUP, 0, MAKELPARAM(button + 1, y));
  EXPECT_TRUE(controls::TreeView(tree).expanded(root));
}

TEST_F(WindowTest, ChooseFileAsksTheDialogSeamAndFillsTheIconPath) {
  dialog.answer = "C:\\Icons\\Sa\u0308son.tga";
  click(ControlId::chooseIconButton);
  // The narrow answer arrives as wide text with the combining mark still a character of its own.
  EXPECT_EQ(textOf(control(ControlId::iconPathBox)), L"C:\\Icons\\Sa\u0308son.tga");
  ASSERT_EQ(dialog.requests.size(), 1u);
  EXPECT_EQ(dialog.requests[0], form::iconDialogRequest());
  EXPECT_EQ(dialog.requests[0].initialDirectory, "c:\\");

  // A cancelled dialog answers with an empty string, and that empties the box: the path chosen
  // before is not kept.
  dialog.answer = "";  // cancelled
  click(ControlId::chooseIconButton);
  EXPECT_EQ(textOf(control(ControlId::iconPathBox)), L"");
}

TEST(SystemFileDialog, TakesTheFilterAsLabelAndPatternEachEndedByANull) {
  using namespace std::string_literals;
  // The s suffix keeps the nulls inside the literal as part of the string, where a plain
  // comparison would end at the first. The last null closes the whole list, after those that end
  // the label and the pattern.
  EXPECT_EQ(dialogFilter(form::iconDialogRequest()), L"tga files (*.tga)\0*.tga\0\0"s);
}

TEST_F(WindowTest, DebugLogPaneKeepsTheLogsLineBreaksAndWhatTheUserTyped) {
  HWND pane = control(ControlId::debugLogPane);
  SetWindowTextW(pane, L"typed\r\nby hand");
  // The appended text goes behind what the user typed. Its line feeds become CR LF in the control
  // and come back as single line feeds when the pane is read.
  window->debugLogPane().append("\nrefreshed\nshow");
  EXPECT_EQ(textOf(pane), L"typed\r\nby hand\r\nrefreshed\r\nshow");
  EXPECT_EQ(window->debugLogPane().text(), "typed\nby hand\nrefreshed\nshow");

  // No limit on its length: an edit control's own is 30,000 characters.
  const std::string line(999, 'x');
  std::string many;
  // 100 lines of 999 letters and a line feed make 100,000 characters, well over the control's own
  // limit.
  for (int i = 0; i < 100; ++i) many += line + "\n";
  window->debugLogPane().replace(many);
  EXPECT_EQ(window->debugLogPane().text(), many);
}

TEST(ProgramStart, TheStartUpLogGoesIntoThePaneAfterTheFirstPaintOrWhenThePaneIsEntered) {
  // Has to stand before the windows, which look for an installation while they are built. This
  // test does not use the fixture, so it clears the registry itself.
  const RecordedInstallation none{nullptr};
  for (const bool entered : {false, true}) {
    SCOPED_TRACE(entered ? "the pane entered" : "the window shown");
    std::ostringstream console;
    MainWindow window(GetModuleHandleW(nullptr), console, MainWindow::Closing::onlyClosesWindow, std::nullopt,
                      ProgramStart{nullptr, true});
    HWND pane = window.control(ControlId::debugLogPane);
    // textOf asks the control, which is still empty, while the pane's own text() already counts
    // the lines that are held back.
    EXPECT_EQ(textOf(pane), L"") << "held back while the window is built";
    EXPECT_EQ(window.debugLogPane().text(), "installed in \n") << "as the pane will show it";
    if (entered) {
      SetFocus(pane);
    } else {
      window.show(SW_SHOW);
      EXPECT_EQ(textOf(pane), L"") << "the paints go first";
      // Handles the waiting messages, the paints among them, after which the log must be in the
      // control.
      pumpMessages(window);
    }
    EXPECT_EQ(textOf(pane), L"installed in \r\n");
    DWORD start = 0, end = 0;
    SendMessageW(pane, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // "installed in " has 13 characters and CR LF adds two, so 15 is the position behind the last
    // one.
    EXPECT_EQ(start, 15u) << "scrolled to the end";
    window.debugLogPane().append("more\n");
    EXPECT_EQ(textOf(pane), L"installed in \r\nmore\r\n") << "later writes go straight in";
  }
}

}  // namespace
}  // namespace quorvane::win32::testing
