#pragma once
// The start-up's steps one at a time, for the benchmark that times each of them and for
// tests that fill the window without scanning an installation. The program runs them all
// through MainForm::startUp and has no use for this header.
#include <optional>
#include <string>
#include <vector>

#include "form/main_form.h"

namespace quorvane::form {

class StartUpSteps {
 public:
  explicit StartUpSteps(MainForm& form) : form_(form) {}

  void applyDefaults() { form_.applyDefaults(); }
  std::optional<std::string> reportInstallation() { return form_.reportInstallation(); }
  void fillCarTree(const std::vector<CarClass>& allCars) { form_.fillCarTree(allCars); }
  void fillTracks(const std::vector<std::string>& names) { form_.fillTracks(names); }

 private:
  MainForm& form_;
};

}  // namespace quorvane::form
