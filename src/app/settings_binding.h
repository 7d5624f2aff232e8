/*
 * Pairs pointers to data members, not objects, so a row names a setting and a control without
 * holding either. A loop applies a row with .* or ->* to a particular SeasonSettings and Form1;
 * the form's side yields a pointer to the control, which must be set by then. Days and numbers
 * have separate tables because their value and control types differ.
 */
#pragma once
// Which control holds which season setting: one table, read by initValues (defaults into
// the controls) and by seasonSettings (the controls into the season file's record), so
// the two can never pair a control with different settings.
#include <array>
#include <string>

#include "app/form1.h"
#include "generation/season_settings.h"

namespace quorvane {

struct DaySetting {
  std::string SeasonSettings::*field;
  QComboBox* Form1::*box;
};

struct NumberSetting {
  int SeasonSettings::*field;
  // NumberBox rather than QSpinBox, so code going through the table can call readValue() and take
  // an entry still being typed.
  NumberBox* Form1::*box;
};

// The size must match the rows: a seventh row does not compile, while a missing one leaves a pair
// of null member pointers that a loop would still visit.
inline constexpr std::array<DaySetting, 6> kDaySettings{{
    {&SeasonSettings::prac1day, &Form1::prac1day},
    {&SeasonSettings::prac2day, &Form1::prac2day},
    {&SeasonSettings::qual1day, &Form1::qual1day},
    {&SeasonSettings::qual2day, &Form1::qual2day},
    {&SeasonSettings::warmupday, &Form1::warmupday},
    {&SeasonSettings::raceday, &Form1::raceday},
}};

// The types keep a day box from being paired with a number, but not two numbers from being
// crossed: qual1hour beside qual2hour would compile, so check that both sides of a new row agree.
inline constexpr std::array<NumberSetting, 32> kNumberSettings{{
    {&SeasonSettings::prac1hour, &Form1::prac1hour},
    {&SeasonSettings::prac1minute, &Form1::prac1minute},
    {&SeasonSettings::prac1duration, &Form1::prac1duration},
    {&SeasonSettings::prac2hour, &Form1::prac2hour},
    {&SeasonSettings::prac2minute, &Form1::prac2minute},
    {&SeasonSettings::prac2duration, &Form1::prac2duration},
    {&SeasonSettings::qual1hour, &Form1::qual1hour},
    {&SeasonSettings::qual1minute, &Form1::qual1minute},
    {&SeasonSettings::qual1duration, &Form1::qual1duration},
    {&SeasonSettings::qual1laps, &Form1::qual1laps},
    {&SeasonSettings::qual2hour, &Form1::qual2hour},
    {&SeasonSettings::qual2minute, &Form1::qual2minute},
    {&SeasonSettings::qual2duration, &Form1::qual2duration},
    {&SeasonSettings::qual2laps, &Form1::qual2laps},
    {&SeasonSettings::warmuphour, &Form1::warmuphour},
    {&SeasonSettings::warmupminute, &Form1::warmupminute},
    {&SeasonSettings::warmupduration, &Form1::warmupduration},
    {&SeasonSettings::racehour, &Form1::racehour},
    {&SeasonSettings::raceminute, &Form1::raceminute},
    {&SeasonSettings::raceduration, &Form1::raceduration},
    {&SeasonSettings::racetimescaled, &Form1::racetimescaled},
    {&SeasonSettings::racelaps, &Form1::racelaps},
    {&SeasonSettings::racePitSpeed, &Form1::racePitSpeed},
    {&SeasonSettings::pracPitSpeed, &Form1::pracPitSpeed},
    {&SeasonSettings::firstPlacePoints, &Form1::firstPlacePoints},
    {&SeasonSettings::secondPlacePoints, &Form1::secondPlacePoints},
    {&SeasonSettings::thirdPlacePoints, &Form1::thirdPlacePoints},
    {&SeasonSettings::fourthPlacePoints, &Form1::fourthPlacePoints},
    {&SeasonSettings::fifthPlacePoints, &Form1::fifthPlacePoints},
    {&SeasonSettings::sixthPlacePoints, &Form1::sixthPlacePoints},
    {&SeasonSettings::seventhPlacePoints, &Form1::seventhPlacePoints},
    {&SeasonSettings::eighthPlacePoints, &Form1::eighthPlacePoints},
}};

}  // namespace quorvane
