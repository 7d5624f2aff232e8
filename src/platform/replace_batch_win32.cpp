// MoveFileEx with MOVEFILE_WRITE_THROUGH returns once the rename is on disk, so Windows has
// no directory syncs for a batch to gather.
#include "platform/filesystem.h"

namespace quorvane::platform {

ReplaceBatch::ReplaceBatch() = default;
ReplaceBatch::~ReplaceBatch() = default;

}  // namespace quorvane::platform
