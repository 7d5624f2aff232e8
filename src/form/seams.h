#pragma once
// What the layer needs of a window beyond its controls' values: the modal boxes and the
// debug log pane. The program's windows implement these with their toolkit; tests give
// preset answers and record what was asked, so nothing waits for a person.
#include <string>
#include <string_view>

#include "generation/generate_command.h"  // Message

namespace quorvane::form {

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;
  // A modal box with the text and caption, one OK button and the exclamation icon;
  // returns when the user closed it.
  virtual void warning(const Message& message) = 0;
  // A modal box with Yes and No buttons and the question icon: true for Yes. A window
  // that has none answers No, so nothing is changed without a question.
  virtual bool confirm(const Message& message) { return warning(message), false; }
  // A modal box with one OK button and the information icon.
  virtual void inform(const Message& message) { warning(message); }
  // A modal window with the caption and the text in a read-only, scrolling pane of a
  // fixed-width font (the preview), and one button to close it.
  virtual void showText(const Message& message) { inform(message); }
};

// How the icon's open-file dialog is set up; applied afresh before every display.
struct FileDialogRequest {
  std::string initialDirectory;  // "c:\" on Windows, the home directory elsewhere
  std::string filterLabel;       // "tga files (*.tga)"
  std::string filterPattern;     // "*.tga"
  std::string fileName;          // empty
  std::string title;             // "Select season icon file"
  bool restoreDirectory = true;  // the process's working directory is restored on close
  bool operator==(const FileDialogRequest&) const = default;
};

// How the folder dialog is set up.
struct FolderDialogRequest {
  std::string initialDirectory;  // empty: where the system opens it
  std::string title;
  bool operator==(const FolderDialogRequest&) const = default;
};

class FileDialog {
 public:
  virtual ~FileDialog() = default;
  // Shows the dialog modally: the chosen existing file's full path, or the request's
  // file name (empty) after a cancel.
  virtual std::string chooseFile(const FileDialogRequest& request) = 0;
  // The system's folder dialog, modally: the chosen folder's full path, or empty after a
  // cancel (and where a window has none).
  virtual std::string chooseFolder(const FolderDialogRequest& request) { return (void)request, std::string(); }
};

// Starting the program again with an administrator's rights, for an installation this user
// may not change (Program Files). Windows only; elsewhere there is none, and nothing is
// offered.
class Elevation {
 public:
  virtual ~Elevation() = default;
  // Whether starting again as administrator could help: not when the program has those
  // rights already.
  virtual bool available() = 0;
  // Starts the program again through the system's elevation prompt and, once it has
  // started, closes this window; false when it was not started (the user said no).
  virtual bool restartAsAdministrator() = 0;
};

// The debug log's pane. The layer collects the log's texts and hands them over at the
// end of each user action (and before a message box opens), so a start-up that writes
// hundreds of thousands of texts reaches the pane in one piece.
class DebugLogPane {
 public:
  virtual ~DebugLogPane() = default;
  // Replaces the pane's whole content.
  virtual void replace(std::string_view utf8) = 0;
  // Appends after whatever the pane holds, text the user typed there included, and
  // scrolls to the end.
  virtual void append(std::string_view utf8) = 0;
  // Replaces or appends, as `replacing` says, handing the text over: a pane that keeps
  // the bytes as they are takes a start-up's megabytes without a copy.
  virtual void take(std::string utf8, bool replacing) { replacing ? replace(utf8) : append(utf8); }
  // The pane's whole content, line breaks as "\n".
  virtual std::string text() = 0;
};

}  // namespace quorvane::form
