#include "generation/car_class_rewrite.h"

namespace quorvane {

ClassRewrite rewriteClassLines(std::string_view fileBytes, std::string_view, Diagnostics&) {
  return {std::string(fileBytes), false};
}
Result<CarFileUpdate> updateCarFile(const std::string&, const std::string&, Diagnostics&) {
  return CarFileUpdate::Unreadable;
}

}  // namespace quorvane
