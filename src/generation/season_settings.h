#pragma once
// The race weekend, pit-lane limits and points: the 38 values the season file carries, a
// struct for each session. The initial values are the defaults every start begins from.
#include <string>

namespace quorvane {

// A practice session or the warm-up.
struct Session {
  std::string day;
  int hour = 0, minute = 0, duration = 0;
  bool operator==(const Session&) const = default;
};

struct Qualifying {
  std::string day;
  int hour = 0, minute = 0, duration = 0, laps = 0;
  bool operator==(const Qualifying&) const = default;
};

struct Race {
  std::string day;
  int hour = 0, minute = 0, duration = 0, timescaled = 0, laps = 0;
  bool operator==(const Race&) const = default;
};

// The pit lane's speed limit in the race and in every other session.
struct PitSpeeds {
  int race = 60, practice = 60;
  bool operator==(const PitSpeeds&) const = default;
};

// The championship points for places one to eight.
struct Points {
  int first = 10, second = 8, third = 6, fourth = 5, fifth = 4, sixth = 3, seventh = 2, eighth = 1;
  bool operator==(const Points&) const = default;
};

struct SeasonSettings {
  Session practice1{"Friday", 11, 0, 180};
  Session practice2{"Friday", 15, 0, 180};
  Qualifying qualify1{"Saturday", 11, 0, 45, 999};
  Qualifying qualify2{"Saturday", 13, 0, 45, 999};
  Session warmup{"Sunday", 9, 0, 45};
  Race race{"Sunday", 11, 0, 180, 180, 120};
  PitSpeeds pitSpeed;
  Points points;
  bool operator==(const SeasonSettings&) const = default;
};

// One of the 38 values, for the tables that bind a box or a season file line to it:
// &settingOf<&SeasonSettings::race, &Race::laps>. The same value gives the same function.
template <auto Group, auto Value>
auto& settingOf(SeasonSettings& settings) {
  return settings.*Group.*Value;
}
using NumberSetting = int& (*)(SeasonSettings&);
using DaySetting = std::string& (*)(SeasonSettings&);

}  // namespace quorvane
