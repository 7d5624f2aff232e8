// Only Windows keeps a VirtualStore; a Wine prefix has none.
#include "platform/virtual_store.h"

namespace quorvane::platform {

std::vector<VirtualStoreCopy> virtualStoreCopies(std::string_view) { return {}; }

}  // namespace quorvane::platform
