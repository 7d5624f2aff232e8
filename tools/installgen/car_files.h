#pragma once
// The body of one synthetic car file: a few key = value lines and comments, and the class
// line in one of the forms real car files use.
#include <array>
#include <string>
#include <string_view>

#include "installgen/random.h"

namespace quorvane::installgen {

enum class ClassForm {
  quoted,             // Classes="GT, Alpha"
  unquoted,           // classes=GT, Alpha
  blankBeforeEquals,  // CLASSES = "GT"        a car, but no line to rewrite
  leadingBlank,       //  Classes="GT"         neither
  none,               // no class line at all
  twoLines,           // Classes="GT" ... classes="Alpha, GT"
  upperCase,          // CLASSES="GT,Alpha"
  emptyValue,         // classes=""
  emptyPieces,        // Classes="GT,,Alpha,"
  bomFirstLine,       // a UTF-8 byte-order mark, then the class line as the first line
  lastLineNoEnd,      // the class line last, with no line end after it
  latin1Value,        // Classes="GT, Andr\xE9": a byte that is not UTF-8 in the value
};

// Every block of this many car files of a class holds each form of the deck once, in an
// order the seed shuffles, so the counts of a class whose file count is a multiple of
// the block do not depend on the seed.
constexpr std::array<ClassForm, 16> kFormDeck = {
    ClassForm::quoted,
    ClassForm::quoted,
    ClassForm::quoted,
    ClassForm::quoted,
    ClassForm::quoted,
    ClassForm::unquoted,
    ClassForm::blankBeforeEquals,
    ClassForm::leadingBlank,
    ClassForm::none,
    ClassForm::twoLines,
    ClassForm::upperCase,
    ClassForm::emptyValue,
    ClassForm::emptyPieces,
    ClassForm::bomFirstLine,
    ClassForm::lastLineNoEnd,
    ClassForm::latin1Value,
};

struct CarRecipe {
  std::string_view CarClass;  // "GT"
  std::string_view model;     // "Model 007"
  std::string_view team;      // "Team 03"
  std::string_view stem;      // "car_00042"
  int number = 1;             // the race number
  ClassForm form = ClassForm::quoted;
};

// Line ends are mostly CR LF, sometimes LF, now and then a lone CR; some files get a
// byte-order mark or a Latin-1 byte in a comment or the description. All drawn from `random`.
std::string carFileBytes(const CarRecipe& recipe, Random& random);

}  // namespace quorvane::installgen
