// What a single-line box and a number box make of typed and pasted text.
#include "form/text_entry.h"

#include <gtest/gtest.h>

namespace quorvane::form {
namespace {

// Runs typed and pasted text through singleLine and numberEntry, one table row per case, and
// prints the row's label or text when it fails. The first test also puts single code points to
// dropsFromSingleLine, so the string function and the character test are held to the same edges.
// No state passes from one row to the next.
TEST(SingleLine, DropsEveryLineBreakAndControlCharacter) {
  struct Case {
    const char* what;
    // A std::string, not a const char*, because one row holds a NUL: "a\0b" is built with its
    // length of 3, where a plain pointer would end after "a".
    std::string pasted;
    std::string kept;
  };
  const Case cases[] = {
      {"CR LF", "Spring\r\nCup", "SpringCup"},
      {"LF alone, CR alone", "a\nb\rc", "abc"},
      {"line separator U+2028",
       "a\xE2\x80\xA8"
       "b",
       "ab"},
      {"paragraph separator U+2029",
       "a\xE2\x80\xA9"
       "b",
       "ab"},
      {"next line U+0085",
       "a\xC2\x85"
       "b",
       "ab"},
      {"vertical tab, form feed", "a\vb\fc", "abc"},
      {"NUL inside", std::string("a\0b", 3), "ab"},
      {"tab, escape, delete",
       "a\tb\x1B"
       "c\x7F"
       "d",
       "abcd"},
      {"other C1 controls",
       "a\xC2\x80"
       "b\xC2\x9F"
       "c",
       "abc"},
      {"letters, blanks and non-ASCII stay", " \xC3\x85TR Cup \xE2\x80\x93 2026 ",
       " \xC3\x85TR Cup \xE2\x80\x93 2026 "},
      {"neighbours of the dropped ones stay", "\xC2\xA0\xC2\xA0\xE2\x80\xA7\xE2\x80\xAA",
       "\xC2\xA0\xC2\xA0\xE2\x80\xA7\xE2\x80\xAA"},
      {"bytes that are not UTF-8 stay", "caf\xE9\n", "caf\xE9"},
      {"a cut-off sequence stays", "ab\xE2\x80", "ab\xE2\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(singleLine(c.pasted), c.kept) << c.what;

  // These and the next loop stand on both sides of each edge: U+001F drops and the blank U+0020
  // stays, U+009F drops and U+00A0 stays, U+2028 and U+2029 drop while U+2027 and U+202A stay.
  for (char32_t c : {U'\r', U'\n', U'\0', U'\x0B', U'\x0C', U'\x1F', U'\x7F', U'\x85', U'\x9F', U'\u2028', U'\u2029'})
    EXPECT_TRUE(dropsFromSingleLine(c)) << static_cast<unsigned>(c);
  for (char32_t c : {U' ', U'~', U'\xA0', U'\u2027', U'\u202A', U'\U0001F600'})
    EXPECT_FALSE(dropsFromSingleLine(c)) << static_cast<unsigned>(c);
}

TEST(NumberEntry, TypedValuesComeToTheNearerLimit) {
  struct Case {
    const char* typed;
    int minimum, maximum;
    // Empty when the text is no whole number. That differs from a number out of range, which gives
    // a limit.
    std::optional<int> value;
  };
  const Case cases[] = {
      {"5", 0, 23, 5},
      {"-5", 0, 23, 0},      // below the minimum: the minimum, not 5
      {"-1000", 0, 999, 0},  // and not the opposite limit
      {"150", 0, 100, 100},
      {"150", 0, 200, 150},
      {"99999999999999999999999", 0, 999, 999},
      {"-99999999999999999999999", 0, 999, 0},
      {" 42 ", 0, 99, 42},
      {"+7", 0, 99, 7},
      {"007", 0, 99, 7},
      {"-0", 0, 99, 0},
      {"", 0, 99, std::nullopt},
      {"-", 0, 99, std::nullopt},
      {"12a", 0, 99, std::nullopt},
      {"1 2", 0, 99, std::nullopt},
      {"1.5", 0, 99, std::nullopt},
      {"--5", 0, 99, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(numberEntry(c.typed, c.minimum, c.maximum), c.value) << '"' << c.typed << '"';
}

}  // namespace
}  // namespace quorvane::form
