#include <gtest/gtest.h>

#include "platform/text.h"

namespace quorvane::platform {
namespace {

// Unicode's simple mappings, also those that do not go both ways: the system's own tables
// on Windows leave those out, and both systems must still give one answer.
TEST(SimpleCaseMapping, OneWayMappingsAndCharactersOutsideTheBasicPlane) {
  struct Case {
    char32_t c, upper, lower;
  } cases[] = {
      {U'\u017F', U'S', U'\u017F'},             // long s
      {U'\u212A', U'\u212A', U'k'},             // Kelvin sign
      {U'\u2126', U'\u2126', U'\u03C9'},        // ohm sign
      {U'\u03C2', U'\u03A3', U'\u03C2'},        // final sigma
      {U'\u00B5', U'\u039C', U'\u00B5'},        // micro sign
      {U'\u01C5', U'\u01C4', U'\u01C6'},        // titlecase dz with caron
      {U'\u0130', U'\u0130', U'i'},             // capital I with dot
      {U'\u0131', U'I', U'\u0131'},             // dotless i
      {U'\u1E9E', U'\u1E9E', U'\u00DF'},        // capital sharp s
      {U'\u00DF', U'\u00DF', U'\u00DF'},        // sharp s: no simple upper
      {U'\u00E5', U'\u00C5', U'\u00E5'},
      {U'\U00010400', U'\U00010400', U'\U00010428'},  // Deseret, a surrogate pair in UTF-16
      {U'\U00010428', U'\U00010400', U'\U00010428'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(simpleUpper(c.c), c.upper) << std::hex << static_cast<unsigned>(c.c);
    EXPECT_EQ(simpleLower(c.c), c.lower) << std::hex << static_cast<unsigned>(c.c);
  }
  EXPECT_EQ(toUpper("cla\xC5\xBF\xC5\xBF" "es"), "CLASSES");
}

}  // namespace
}  // namespace quorvane::platform
