#include "win32/dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "platform/utf16_win32.h"

namespace quorvane::win32 {

using platform::win32::narrow;
using platform::win32::widen;

void SystemMessageBoxes::warning(const Message& message) {
  MessageBoxW(owner_, widen(message.text).c_str(), widen(message.caption).c_str(), MB_OK | MB_ICONEXCLAMATION);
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

}  // namespace quorvane::win32
