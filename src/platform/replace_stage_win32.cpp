// Windows flushes each temporary and renames it with MOVEFILE_WRITE_THROUGH at once, so a
// stage has nothing to gather: every replacement is made and durable when it returns.
#include "platform/replace_stage.h"

namespace quorvane::platform {

ReplaceStage::ReplaceStage(RenameFailure onRenameFailure) : onRenameFailure_(onRenameFailure) {}
ReplaceStage::~ReplaceStage() = default;
Status ReplaceStage::commit() { return Done{}; }
bool replacementsStaged() { return false; }
bool stageReplacement(const std::string&, const std::string&, const std::string&) { return false; }

}  // namespace quorvane::platform
