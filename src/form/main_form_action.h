#pragma once
// MainForm's own: what every user action holds while it runs, for the files its
// handlers are written in.
#include "form/main_form.h"
#include "platform/registry.h"

namespace quorvane::form {

// One user action: the installation is looked up at most once while it runs, and what it
// wrote reaches the pane and standard output however it ends.
class MainForm::Action {
 public:
  explicit Action(MainForm& form) : form_(form) {}
  ~Action() { form_.endAction(); }
  Action(const Action&) = delete;
  Action& operator=(const Action&) = delete;

 private:
  platform::LookupScope lookup_;
  MainForm& form_;
};

}  // namespace quorvane::form
