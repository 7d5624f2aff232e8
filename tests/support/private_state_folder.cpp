// Every test of this program keeps the undo journal and the chosen installation in
// temporary folders of its own, so no test reads or writes the state or the configuration
// of the user who runs it. Tests that look at either set the folder themselves.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "support/temp_dir.h"

namespace quorvane {
namespace {

class PrivateStateFolder final : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_ = std::make_unique<testing::TempDir>();
    config_ = std::make_unique<testing::TempDir>();
#ifdef _WIN32
    env_.emplace("LOCALAPPDATA", folder_->str());
    configEnv_.emplace("APPDATA", config_->str());
#else
    env_.emplace("XDG_STATE_HOME", folder_->str());
    configEnv_.emplace("XDG_CONFIG_HOME", config_->str());
#endif
  }
  void TearDown() override {
    env_.reset();
    configEnv_.reset();
    folder_.reset();
    config_.reset();
  }

 private:
  std::unique_ptr<testing::TempDir> folder_, config_;
  std::optional<testing::ScopedEnv> env_, configEnv_;
};

[[maybe_unused]] ::testing::Environment* const kPrivateStateFolder =
    ::testing::AddGlobalTestEnvironment(new PrivateStateFolder);

}  // namespace
}  // namespace quorvane
