#pragma once
// The program's modal boxes: the system's message box, its open-file dialog and its folder
// dialog.
#include <windows.h>

#include "form/seams.h"

namespace quorvane::win32 {

class SystemMessageBoxes final : public form::MessageBoxes {
 public:
  void setOwner(HWND owner) { owner_ = owner; }
  void warning(const Message& message) override;
  bool confirm(const Message& message) override;
  void inform(const Message& message) override;
  void showText(const Message& message) override;

 private:
  HWND owner_ = nullptr;
};

class SystemFileDialog final : public form::FileDialog {
 public:
  void setOwner(HWND owner) { owner_ = owner; }
  std::string chooseFile(const form::FileDialogRequest& request) override;
  // The system's own folder dialog (the common item dialog picking folders).
  std::string chooseFolder(const form::FolderDialogRequest& request) override;

 private:
  HWND owner_ = nullptr;
};

// The dialog's filter as the system takes it: label, pattern, each ended by a null
// character, and one more at the end.
std::wstring dialogFilter(const form::FileDialogRequest& request);

}  // namespace quorvane::win32
