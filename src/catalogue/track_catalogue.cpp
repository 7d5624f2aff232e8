#include "catalogue/track_catalogue.h"

namespace quorvane {

std::optional<std::vector<std::string>> getTracks(const std::string&, Diagnostics&) { return std::nullopt; }

}  // namespace quorvane
