#include "win32/dialogs.h"

#include <commdlg.h>
#include <shobjidl.h>

#include <algorithm>
#include <vector>

#include "platform/system_library_win32.h"
#include "platform/utf16_win32.h"
#include "win32/controls/edit.h"
#include "win32/dpi.h"

namespace quorvane::win32 {

using platform::win32::narrow;
using platform::win32::widen;

void SystemMessageBoxes::warning(const Message& message) {
  MessageBoxW(owner_, widen(message.text).c_str(), widen(message.caption).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

bool SystemMessageBoxes::confirm(const Message& message) {
  return MessageBoxW(owner_, widen(message.text).c_str(), widen(message.caption).c_str(),
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void SystemMessageBoxes::inform(const Message& message) {
  MessageBoxW(owner_, widen(message.text).c_str(), widen(message.caption).c_str(), MB_OK | MB_ICONINFORMATION);
}

namespace {

// A dialog made in memory: a read-only, scrolling edit of a monospace font above a
// Close button; Enter and Escape close it as well.
constexpr WORD kTextPane = 100;

INT_PTR CALLBACK textDialogProc(HWND dialog, UINT message, WPARAM w, LPARAM l) {
  switch (message) {
    case WM_INITDIALOG: {
      HWND pane = GetDlgItem(dialog, kTextPane);
      // Scaled for the dialog's DPI and with more than the ANSI code page: names of cars and
      // tracks may be in any script. The dialog owns it until it is destroyed.
      HFONT font = previewFont(dpiOf(dialog)).release();
      SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(font));
      const controls::Edit edit(pane);
      edit.setFont(font, false);
      edit.removeLengthLimit();  // a preview of a thousand cars is long
      SetWindowTextW(pane, reinterpret_cast<const wchar_t*>(l));
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) EndDialog(dialog, 0);
      return TRUE;
    case WM_DESTROY:
      DeleteObject(reinterpret_cast<HGDIOBJ>(GetWindowLongPtrW(dialog, DWLP_USER)));
      return FALSE;
    default:
      return FALSE;
  }
}

void align(std::vector<WORD>& t) {
  if (t.size() % 2) t.push_back(0);  // DWORD boundaries for each item
}
void put(std::vector<WORD>& t, DWORD v) {
  t.push_back(LOWORD(v));
  t.push_back(HIWORD(v));
}
void put(std::vector<WORD>& t, const std::wstring& s) {
  t.insert(t.end(), s.begin(), s.end());
  t.push_back(0);
}
void item(std::vector<WORD>& t, DWORD style, short x, short y, short cx, short cy, WORD id, WORD classAtom,
          const std::wstring& text) {
  align(t);
  put(t, style);
  put(t, 0);  // extended style
  for (short v : {x, y, cx, cy}) t.push_back(static_cast<WORD>(v));
  t.push_back(id);
  t.push_back(0xFFFF);
  t.push_back(classAtom);
  put(t, text);
  t.push_back(0);  // no creation data
}

}  // namespace

void SystemMessageBoxes::showText(const Message& message) {
  // Text in an edit control ends its lines with CR LF.
  std::wstring text;
  for (wchar_t c : widen(message.text)) {
    if (c == L'\n') text.push_back(L'\r');
    text.push_back(c);
  }
  std::vector<WORD> t;
  put(t, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT);
  put(t, 0);
  t.push_back(2);  // items
  for (short v : {0, 0, 480, 300}) t.push_back(static_cast<WORD>(v));
  t.push_back(0);  // no menu
  t.push_back(0);  // the dialog class
  put(t, widen(message.caption));
  t.push_back(9);
  put(t, L"Segoe UI");
  item(t,
       WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
           ES_AUTOHSCROLL,
       7, 7, 466, 264, kTextPane, 0x0081, L"");
  item(t, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 423, 278, 50, 14, IDOK, 0x0080, L"Close");
  DialogBoxIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(t.data()), owner_,
                          textDialogProc, reinterpret_cast<LPARAM>(text.c_str()));
}

std::wstring dialogFilter(const form::FileDialogRequest& request) {
  std::wstring filter = widen(request.filterLabel);
  filter.push_back(L'\0');
  filter += widen(request.filterPattern);
  filter.push_back(L'\0');
  filter.push_back(L'\0');
  return filter;
}

std::string SystemFileDialog::chooseFile(const form::FileDialogRequest& request) {
  // Room for the longest path the system takes.
  std::vector<wchar_t> file(32768, L'\0');
  const std::wstring name = widen(request.fileName);
  name.copy(file.data(), std::min(name.size(), file.size() - 1));
  const std::wstring filter = dialogFilter(request);
  const std::wstring directory = widen(request.initialDirectory);
  const std::wstring title = widen(request.title);

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner_;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = directory.c_str();
  dialog.lpstrTitle = title.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                 (request.restoreDirectory ? OFN_NOCHANGEDIR : 0);
  if (!GetOpenFileNameW(&dialog)) return request.fileName;
  return narrow(file.data());
}

namespace {

// Releases a COM object of the system's when it goes.
template <typename T>
class Released {
 public:
  ~Released() {
    if (object_) object_->Release();
  }
  T** out() { return &object_; }
  T* get() const { return object_; }
  T* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

}  // namespace

std::string SystemFileDialog::chooseFolder(const form::FolderDialogRequest& request) {
  // From ole32 and shell32 as first needed: the program imports neither (system_library_win32.h).
  using CreateFn = HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*);
  using FreeFn = void(WINAPI*)(LPVOID);
  using ItemFromPathFn = HRESULT(WINAPI*)(PCWSTR, IBindCtx*, REFIID, void**);
  static const auto create = platform::win32::systemLibraryFunction<CreateFn>(L"ole32.dll", "CoCreateInstance");
  static const auto freeMemory = platform::win32::systemLibraryFunction<FreeFn>(L"ole32.dll", "CoTaskMemFree");
  static const auto itemFromPath =
      platform::win32::systemLibraryFunction<ItemFromPathFn>(L"shell32.dll", "SHCreateItemFromParsingName");
  Released<IFileOpenDialog> dialog;
  if (!create || !freeMemory ||
      FAILED(create(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                    reinterpret_cast<void**>(dialog.out()))))
    return {};
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  // The process's working directory stays where it was, as the open-file dialog leaves it.
  dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR);
  dialog->SetTitle(widen(request.title).c_str());
  if (Released<IShellItem> start; itemFromPath && !request.initialDirectory.empty() &&
                                  SUCCEEDED(itemFromPath(widen(request.initialDirectory).c_str(), nullptr,
                                                         IID_IShellItem, reinterpret_cast<void**>(start.out()))))
    dialog->SetFolder(start.get());
  Released<IShellItem> chosen;
  if (FAILED(dialog->Show(owner_)) || FAILED(dialog->GetResult(chosen.out()))) return {};  // cancelled
  PWSTR path = nullptr;
  if (FAILED(chosen->GetDisplayName(SIGDN_FILESYSPATH, &path))) return {};
  const std::string folder = narrow(path);
  freeMemory(path);
  return folder;
}

}  // namespace quorvane::win32
