// The program's own message box, open-file dialog and folder dialog, shown for real under
// Wine and answered from a second thread as a user would answer them.
#include <windows.h>
// after windows.h, which it needs
#include <commdlg.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/chosen_installation.h"
#include "support/temp_dir.h"
#include "win32/com_apartment.h"
#include "win32/controls/control.h"
#include "win32/controls/status_bar.h"
#include "win32/dialogs.h"
#include "win32/dpi.h"
#include "window_fixture.h"

namespace quorvane::win32::testing {
namespace {

using form::ControlId;

// Waits for a dialog of this thread's process with the caption, lets `answer` read and
// close it; whether it ever came.
class DialogAnswerer {
 public:
  template <typename Answer>
  DialogAnswerer(const wchar_t* caption, Answer answer)
      : thread_([this, caption, answer] {
          // Up to 400 looks 25 ms apart, so a dialog that never comes ends the wait after about
          // ten seconds and found() returns false instead of the test hanging.
          for (int i = 0; i < 400 && !found_; ++i) {
            // Shown only once it is set up: found earlier, its controls may still be empty.
            if (HWND dialog = FindWindowW(L"#32770", caption); dialog && IsWindowVisible(dialog)) {
              // Runs on the second thread while the test's own thread sits in the dialog's modal
              // loop. What `answer` writes through its captures may be read only after found() has
              // joined.
              answer(dialog);
              found_ = true;
            } else {
              Sleep(25);
            }
          }
        }) {}
  ~DialogAnswerer() { wait(); }
  bool found() {
    // The join comes before the read, so a true result also means that `answer` has finished.
    wait();
    return found_;
  }

 private:
  void wait() {
    // Both found() and the destructor come here, and joining a thread a second time would throw.
    if (thread_.joinable()) thread_.join();
  }
  // Declared before thread_, because members are initialised in this order and the thread reads
  // the flag as soon as it starts.
  std::atomic<bool> found_{false};
  std::thread thread_;
};

// The static control that shows a box's icon.
HWND iconOf(HWND box) {
  for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    wchar_t name[16] = {};
    GetClassNameW(c, name, 16);
    // The low style bits hold one type number, not separate flags, so they are masked out and
    // compared whole.
    if (std::wstring(name) == L"Static" && (GetWindowLongPtrW(c, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) return c;
  }
  return nullptr;
}

TEST_F(WindowTest, AWarningIsTheSystemsBoxWithTheExclamationIcon) {
  // Takes the place of the fixture's window. makeWindow's recorders are not set on this one, so
  // its boxes are the real ones.
  window = std::make_unique<MainWindow>(GetModuleHandleW(nullptr), console, MainWindow::Closing::onlyClosesWindow);
  std::wstring text, owner;
  HICON icon = nullptr;
  DialogAnswerer answerer(L"GDB Code Entry Error", [&](HWND box) {
    text = textOf(GetDlgItem(box, 0xFFFF));  // the box's message
    icon = reinterpret_cast<HICON>(SendMessageW(iconOf(box), STM_GETICON, 0, 0));
    owner = GetWindow(box, GW_OWNER) == window->handle() ? L"the window" : L"another";
    // Posted, not sent, so this thread does not have to wait while the box closes.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  click(ControlId::generateButton);  // returns once the box is closed
  ASSERT_TRUE(answerer.found());
  EXPECT_EQ(text, L"You must enter a season code.");
  // The system's stock icons are shared, so loading the same one again gives the same handle and
  // the handles can be compared.
  EXPECT_EQ(icon, LoadIconW(nullptr, IDI_EXCLAMATION));
  EXPECT_EQ(owner, L"the window");
}

TEST_F(WindowTest, ChooseFileOpensTheSystemsDialogForTgaFiles) {
  window = std::make_unique<MainWindow>(GetModuleHandleW(nullptr), console, MainWindow::Closing::onlyClosesWindow);
  quorvane::testing::TempDir dir;
  // The a and its combining mark are two characters, and the path must come back from the dialog
  // with both.
  const std::filesystem::path icon = dir.path() / L"Sa\u0308son.tga";
  quorvane::testing::writeBytes(icon, "tga");
  std::wstring filter, folder;
  DialogAnswerer answerer(L"Select season icon file", [&](HWND dialog) {
    wchar_t opened[MAX_PATH] = {};
    // The pointer is usable by the dialog because both threads live in one process.
    SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(opened));
    folder = opened;
    wchar_t shown[64] = {};
    GetWindowTextW(GetDlgItem(dialog, 0x470), shown, 64);  // the file type box
    filter = shown;
    SetWindowTextW(GetDlgItem(dialog, 0x47C), icon.c_str());  // the file name box
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  click(ControlId::chooseIconButton);
  ASSERT_TRUE(answerer.found());
  EXPECT_EQ(filter, L"tga files (*.tga)");
  // The request names the folder as "c:\", so the case is levelled before the comparison.
  // CharUpperW changes the string in place and returns it.
  EXPECT_EQ(CharUpperW(folder.data()), std::wstring(L"C:\\")) << "opens at drive C:";
  EXPECT_EQ(textOf(control(ControlId::iconPathBox)), icon.wstring());
}

TEST_F(WindowTest, ChooseGameFolderOpensTheSystemsFolderDialog) {
  const ComApartment apartment;  // as wWinMain joins one
  quorvane::testing::ForgetsChoice reset;
  window = std::make_unique<MainWindow>(GetModuleHandleW(nullptr), console, MainWindow::Closing::onlyClosesWindow);
  quorvane::testing::TempDir dir;
  const std::filesystem::path game = dir.path() / L"GTR";
  // One car file and no track, which is what the status line has to count below.
  quorvane::testing::writeBytes(game / "GameData/Teams/GT/M1/T1/a.car", "Classes=\"GT\"\r\n");
  // Started before the command is sent, since SendMessageW returns only once the dialog has been
  // answered.
  DialogAnswerer answerer(L"Choose game folder", [&](HWND dialog) {
    SetWindowTextW(GetDlgItem(dialog, 0x480), game.c_str());  // the file name box
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  });
  // Installation > Choose game folder…, as the menu reports it.
  SendMessageW(window->handle(), WM_COMMAND, MAKEWPARAM(MainWindow::commandOf(form::MenuCommand::chooseGameFolder), 0),
               0);
  ASSERT_TRUE(answerer.found());
  EXPECT_EQ(controls::StatusBar(window->statusBar()).text(),
            L"Installation " + game.wstring() + L": 1 car file, 0 tracks.");
}

TEST_F(WindowTest, ThePreviewShowsItsTextInAMonospaceFontForTheWindowsDpi) {
  // Hides the fixture's recorder of the same name, so the text is shown in a real dialog.
  SystemMessageBoxes boxes;
  boxes.setOwner(window->handle());
  LOGFONTW font{};
  bool stock = true;
  UINT dpi = 0;
  std::wstring text;
  DialogAnswerer answerer(L"Preview changes", [&](HWND dialog) {
    HWND pane = GetDlgItem(dialog, 100);
    const HFONT shown = controls::Control(pane).font();
    stock = shown == GetStockObject(ANSI_FIXED_FONT) || shown == GetStockObject(SYSTEM_FIXED_FONT);
    // Copies the font's description while the dialog is still open, so the checks below need no
    // handle that may have gone with it.
    GetObjectW(shown, sizeof(font), &font);
    dpi = dpiOf(dialog);
    text = textOf(pane);
    PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  boxes.showText({"\u00c5sa \u0416\u0443\u043a\nline", "Preview changes"});
  ASSERT_TRUE(answerer.found());
  EXPECT_EQ(text, L"\u00c5sa \u0416\u0443\u043a\r\nline");
  EXPECT_FALSE(stock);
  EXPECT_EQ(font.lfHeight, -MulDiv(9, static_cast<int>(dpi), 72)) << "9 points at the dialog's DPI";
  // The low two bits hold the pitch and the higher ones the font family.
  EXPECT_EQ(font.lfPitchAndFamily & 3, FIXED_PITCH);
  EXPECT_NE(font.lfCharSet, ANSI_CHARSET) << "the whole of Unicode, not one code page";
}

TEST(PreviewFont, IsConsolasOrCourierNewAtNinePointsForTheDpi) {
  for (UINT dpi : {96u, 144u, 192u}) {
    SCOPED_TRACE(dpi);
    const Font font = previewFont(dpi);
    ASSERT_NE(font.get(), nullptr);
    LOGFONTW f{};
    GetObjectW(font.get(), sizeof(f), &f);
    // 9 points of 72 to the inch are an eighth of the DPI: 96 gives -12, 144 gives -18 and 192
    // gives -24. The cast comes before the minus because negating an unsigned value would wrap
    // round.
    EXPECT_EQ(f.lfHeight, -static_cast<LONG>(dpi) / 8) << "9 points";
    // GetObjectW reports the face the font was created with, not the one the system picks when
    // drawing.
    EXPECT_TRUE(std::wstring(f.lfFaceName) == L"Consolas" || std::wstring(f.lfFaceName) == L"Courier New")
        << std::wstring(f.lfFaceName);
  }
}

}  // namespace
}  // namespace quorvane::win32::testing
