#pragma once
// Catalogue records built by hand, for tests that fill a car tree without scanning.
#include <string>
#include <utility>
#include <vector>

#include "catalogue/car_catalogue.h"

namespace quorvane::testing {

inline Team makeTeam(std::string name, std::vector<std::string> cars) {
  Team t(std::move(name));
  t.cars = std::move(cars);
  return t;
}

inline CarModel makeModel(std::string name, std::vector<Team> teams) {
  CarModel m(std::move(name));
  m.teams = std::move(teams);
  return m;
}

inline CarClass makeClass(std::string name, std::vector<CarModel> models) {
  CarClass k(std::move(name));
  k.models = std::move(models);
  return k;
}

}  // namespace quorvane::testing
