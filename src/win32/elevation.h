#pragma once
// Starting a program with an administrator's rights, through the system's elevation prompt,
// and the window's seam that starts quorvane.exe again so.
#include <windows.h>

#include <functional>
#include <string>

#include "form/seams.h"

namespace quorvane::win32 {

// Whether this process has an administrator's full rights already (an elevated token).
bool runsElevated();

// Starts `program` with `parameters` through the elevation prompt (ShellExecuteEx's
// "runas"); the new process's handle goes to `process`, when given, for the caller to
// close. False when it was not started: the user said no, or there is no such prompt.
bool startElevated(const std::wstring& program, const std::wstring& parameters, HANDLE* process = nullptr);

// The window's elevation: quorvane.exe again, with no arguments, as administrator; once it
// has started, `afterStart` (the window closes).
class SystemElevation final : public form::Elevation {
 public:
  using Starter = bool (*)(const std::wstring& program, const std::wstring& parameters, HANDLE* process);
  explicit SystemElevation(std::function<void()> afterStart, Starter start = startElevated)
      : afterStart_(std::move(afterStart)), start_(start) {}
  bool available() override { return !runsElevated(); }
  bool restartAsAdministrator() override;

 private:
  std::function<void()> afterStart_;
  Starter start_;
};

}  // namespace quorvane::win32
