/*
 * Feeds short byte literals to the text helpers and compares whole results, covering line
 * splitting, decoding by byte order mark, case mapping, trimming and UTF-8 coding. The tests share
 * no state, so they can run in any order. Malformed bytes appear throughout, since they must come
 * through unchanged, be replaced or be rejected, depending on the helper.
 */
#include <gtest/gtest.h>

#include "platform/text.h"

namespace quorvane::platform {
namespace {

using Lines = std::vector<std::string_view>;

// A line end closes a line and opens none, so "\r\r\n\n" is CR, CR LF, LF: three empty lines, not
// four.
TEST(SplitLines, AllThreeLineEndsAndAnUnendedLastLine) {
  struct Case {
    std::string_view text;
    Lines lines;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"\n", {""}},
      {"\r\r\n\n", {"", "", ""}},
      {"a\n\r", {"a", ""}},  // LF then CR: two line ends
      {"x\xff\r\ny", {"x\xff", "y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(splitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(Text, ByteOrderMarks) {
  EXPECT_EQ(skipUtf8Bom("\xEF\xBB\xBFGT"), "GT");
  EXPECT_EQ(skipUtf8Bom("\xEF\xBBGT"), "\xEF\xBBGT");
  EXPECT_EQ(decodeText("\xEF\xBB\xBF" "Classes"), "Classes");
  EXPECT_EQ(decodeText(std::string("\xFF\xFE" "C\0l\0\xC5\0", 8)), "Cl\xC3\x85");
  // Big-endian: D83D DE00 is a surrogate pair that joins into U+1F600, four bytes in UTF-8. The
  // explicit length keeps the zero bytes in the string.
  EXPECT_EQ(decodeText(std::string("\xFE\xFF\0C\xD8\x3D\xDE\x00", 8)), "C\xF0\x9F\x98\x80");
  EXPECT_EQ(decodeText(std::string("\xFF\xFE\x00\xD8" "A", 5)), "\xEF\xBF\xBD\xEF\xBF\xBD");  // lone surrogate, odd byte
  EXPECT_EQ(decodeText("plain \xE9"), "plain \xE9");
}

TEST(Text, UnicodeCaseMappingKeepsInvalidBytes) {
  EXPECT_EQ(toLower("ATR Gt"), "atr gt");
  EXPECT_EQ(toLower("\xC3\x85TR"), "\xC3\xA5tr");           // ÅTR -> åtr
  EXPECT_EQ(toUpper("\xC3\xA5tr"), "\xC3\x85TR");
  EXPECT_EQ(toUpper("\xD0\xB6"), "\xD0\x96");               // Cyrillic zhe
  EXPECT_EQ(toLower("A\xE9" "B\xC3"), "a\xE9" "b\xC3");     // Latin-1 and a cut sequence stay
  EXPECT_EQ(toUpper("stra\xC3\x9F" "e"), "STRA\xC3\x9F" "E");  // no simple upper for sharp s
}

TEST(Text, TrimsUnicodeWhiteSpaceOnly) {
  EXPECT_EQ(trimWhiteSpace(" \t ATR \r\n"), "ATR");
  EXPECT_EQ(trimWhiteSpace("\xC2\xA0" "ATR\xE3\x80\x80"), "ATR");  // no-break space, ideographic space
  EXPECT_EQ(trimWhiteSpace("\xE9 "), "\xE9");
  EXPECT_EQ(trimWhiteSpace("   "), "");
  EXPECT_EQ(trimWhiteSpace("\"GT\""), "\"GT\"");
}

TEST(Text, Utf8RoundTripAndRejects) {
  // One code point for each encoded length, from one byte to four.
  for (char32_t c : {U'A', U'\u00E9', U'\u20AC', U'\U0001F600'}) {
    std::string s;
    appendUtf8(s, c);
    const Decoded d = decodeUtf8(s, 0);
    EXPECT_EQ(d.codePoint, c);
    EXPECT_EQ(d.length, s.size());
  }
  // Length 0 signals rejection: an overlong zero, a surrogate, a value above U+10FFFF, a cut
  // sequence and a stray continuation byte.
  for (std::string_view bad : {"\xC0\x80", "\xED\xA0\x80", "\xF5\x80\x80\x80", "\xE2\x82", "\x80"})
    EXPECT_EQ(decodeUtf8(bad, 0).length, 0u) << testing::PrintToString(bad);
}

}  // namespace
}  // namespace quorvane::platform
