#pragma once
// The start-up's two scans run ahead: they need nothing but the installation, so a
// program begins them on a thread of its own before it starts its toolkit, and
// MainForm::startUp takes their results instead of scanning. Their debug log and console
// trace texts are kept apart and put in where the scans would have written them, so the
// log, the trace, the tree and the list are the same as from a start-up that scans.
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/car_catalogue.h"
#include "season/interrupted_rewrites.h"

namespace quorvane::form {

class StartUpScans {
 public:
  // What the scans found, with the texts they wrote, car scan first.
  struct Results {
    std::vector<CarClass> cars;
    std::optional<std::vector<std::string>> tracks;
    std::string carLog, carTrace, trackLog, trackTrace;
    // Car files a killed run left half rewritten that the car scan could not put back.
    std::optional<HalfWritten> halfWritten;
    // Car files the car scan could not read, so the tree lacks them.
    std::vector<std::string> unreadableCars;
  };

  // Looks the installation up (hold a platform::LookupScope around this and the start-up,
  // so both read the same) and, when there is one, begins the scans.
  static std::unique_ptr<StartUpScans> begin();
  ~StartUpScans();

  // Waits for the scans and hands their results over once, if they were made for
  // `installDir`; otherwise nothing, and the start-up scans by itself.
  std::optional<Results> take(const std::string& installDir);

 private:
  StartUpScans(std::string installDir, std::future<Results> running);
  std::string installDir_;
  std::future<Results> running_;
};

}  // namespace quorvane::form
