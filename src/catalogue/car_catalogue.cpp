#include "catalogue/car_catalogue.h"

namespace quorvane {

std::vector<klasse> getAllCars(const std::string&, Diagnostics&) {
  return {klasse("GT"), klasse("NGT"), klasse("24H")};
}
std::vector<model> fillKlass(const std::string&, Diagnostics&) { return {}; }
CarPathMapping fillKlass2(const std::string&, Diagnostics&) { return {}; }
std::optional<std::vector<std::string>> getCarDirs(const std::string&, Diagnostics&) { return std::nullopt; }
std::optional<std::vector<std::string>> getCarFiles2(const std::string&, Diagnostics&) { return std::nullopt; }
bool checkCarFile(const std::string&, Diagnostics&) { return false; }
bool isClassesLine(std::string_view) { return false; }
void printHashtable(const CarPathMapping&, Diagnostics&) {}

}  // namespace quorvane
