// Every test of this program keeps the undo journal in a temporary folder of its own, so
// no test writes into the state folder of the user who runs it. Tests that look at the
// journal set the folder themselves.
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
#ifdef _WIN32
    env_.emplace("LOCALAPPDATA", folder_->str());
#else
    env_.emplace("XDG_STATE_HOME", folder_->str());
#endif
  }
  void TearDown() override {
    env_.reset();
    folder_.reset();
  }

 private:
  std::unique_ptr<testing::TempDir> folder_;
  std::optional<testing::ScopedEnv> env_;
};

[[maybe_unused]] ::testing::Environment* const kPrivateStateFolder =
    ::testing::AddGlobalTestEnvironment(new PrivateStateFolder);

}  // namespace
}  // namespace quorvane
