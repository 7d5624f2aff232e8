#pragma once
// The race weekend, pit-lane limits and points: the 38 values the season file carries.
// The initial values are the defaults every start begins from.
#include <string>

namespace quorvane {

struct SeasonSettings {
  std::string prac1day = "Friday";
  int prac1hour = 11, prac1minute = 0, prac1duration = 180;
  std::string prac2day = "Friday";
  int prac2hour = 15, prac2minute = 0, prac2duration = 180;
  std::string qual1day = "Saturday";
  int qual1hour = 11, qual1minute = 0, qual1duration = 45, qual1laps = 999;
  std::string qual2day = "Saturday";
  int qual2hour = 13, qual2minute = 0, qual2duration = 45, qual2laps = 999;
  std::string warmupday = "Sunday";
  int warmuphour = 9, warmupminute = 0, warmupduration = 45;
  std::string raceday = "Sunday";
  int racehour = 11, raceminute = 0, raceduration = 180, racetimescaled = 180, racelaps = 120;
  int racePitSpeed = 60;
  int pracPitSpeed = 60;
  int firstPlacePoints = 10, secondPlacePoints = 8, thirdPlacePoints = 6, fourthPlacePoints = 5,
      fifthPlacePoints = 4, sixthPlacePoints = 3, seventhPlacePoints = 2, eighthPlacePoints = 1;
  bool operator==(const SeasonSettings&) const = default;
};

}  // namespace quorvane
