/*
 * Checks how a season code is taken off the class lines of a car file held as bytes, and how car
 * file paths are built from the class tree. removeCodeFromClassLines and carriesCode are run on
 * the same bytes, so the two have to agree on what counts as the code. One test also runs the
 * removal on the output of rewriteClassLines, which ties the two formats together.
 */
#include "season/season_code_in_cars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generation/car_class_rewrite.h"
#include "support/outputs.h"

namespace quorvane {
namespace {

TEST(CodeRemoval, TakesOffOnlyThatNameAndKeepsEveryOtherByte) {
  struct Case {
    const char* what;
    std::string code, in, out;
  };
  // A name goes with one comma, and the pieces that stay keep their own blanks. "GT,,ATR," is four
  // pieces, two of them empty; without ATR three are left, so two commas stay. In the case with
  // several class lines, " CLASSES=" begins with a blank and so is no class line: its ATR stays,
  // and carriesCode must not count it either.
  const std::vector<Case> cases = {
      {"first of three", "ATR", "classes=\"ATR, GT, Alpha\"\r\n", "classes=\"GT, Alpha\"\r\n"},
      {"middle, other letter case, LF", "ATR", "Classes=\"GT, atr, Alpha\"\n", "Classes=\"GT, Alpha\"\n"},
      {"last, unquoted, no line end", "ATR", "classes=GT, Alpha, ATR", "classes=GT, Alpha"},
      {"the only name", "ATR", "classes=\"ATR\"\r\n", "classes=\"\"\r\n"},
      {"byte-order mark and lone CR stay", "ATR",
       "\xEF\xBB\xBF"
       "classes=\"ATR,GT\"\rx\r",
       "\xEF\xBB\xBF"
       "classes=\"GT\"\rx\r"},
      {"every class line, other lines untouched", "ATR",
       "Name=Andr\xE9\r\nclasses=\"ATR, GT\"\r\n\n CLASSES=\"ATR\"\nCLASSES=\" GT , ATR , Andr\xE9 \"\r\n",
       "Name=Andr\xE9\r\nclasses=\"GT\"\r\n\n CLASSES=\"ATR\"\nCLASSES=\" GT , Andr\xE9 \"\r\n"},
      {"Unicode letter case", "\xC3\x85TR", "classes=\"\xC3\xA5tr, GT\"\r\n", "classes=\"GT\"\r\n"},
      {"empty pieces stay", "ATR", "classes=\"GT,,ATR,\"\r\n", "classes=\"GT,,\"\r\n"},
      {"a trimmed code", " ATR ", "classes=\"GT, ATR\"\r\n", "classes=\"GT\"\r\n"},
      {"the name twice", "ATR", "classes=\"ATR,GT,atr\"\r\n", "classes=\"GT\"\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CodeRemoval r = removeCodeFromClassLines(c.in, c.code);
    EXPECT_EQ(r.bytes, c.out);
    EXPECT_TRUE(r.changed);
    EXPECT_FALSE(carriesCode(r.bytes, c.code));
  }
}

TEST(CodeRemoval, LeavesFilesThatDoNotCarryTheNameAsTheyAre) {
  const std::vector<std::string> files = {
      " classes=\"ATR\"\r\n",               // not a class line: a blank before it
      "classes =\"ATR\"\r\n",               // nor with a blank before the equals sign
      "classes=\"ATRX, XATR, ATR Y\"\r\n",  // other names that hold the code
      "classes=\"\"\r\nATR\r\n",            // the code outside a class line
      "classes=\"GT\",\"ATR\"\r\n",         // a quote inside makes the name "ATR
      "",
  };
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const CodeRemoval r = removeCodeFromClassLines(file, "ATR");
    EXPECT_EQ(r.bytes, file);
    EXPECT_FALSE(r.changed);
    EXPECT_FALSE(carriesCode(file, "ATR"));
  }
}

TEST(CodeRemoval, AUtf16FileIsNamedNotRewritten) {
  // The length is given because the text holds zero bytes, where a plain C string would end: 2
  // bytes of mark and 11 characters of 2 bytes each make 24.
  const std::string utf16(
      "\xFF\xFE"
      "c\0l\0a\0s\0s\0e\0s\0=\0A\0T\0R\0",
      24);
  // carriesCode has to find the code in UTF-16 text, in another letter case too, although the
  // removal only sets the utf16 flag and returns the bytes as they came.
  ASSERT_TRUE(carriesCode(utf16, "atr"));
  const CodeRemoval r = removeCodeFromClassLines(utf16, "ATR");
  EXPECT_EQ(r.bytes, utf16);
  EXPECT_FALSE(r.changed);
  EXPECT_TRUE(r.utf16);
}

// A file already in the rewrite's own form, without the code, comes back byte for byte.
TEST(CodeRemoval, UndoesTheClassRewriteOfAFileInItsOwnForm) {
  const std::string file = "// car\r\nclasses=\"GT, Alpha\"\r\nNumber=7\r\n";
  testing::Outputs o;
  const ClassRewrite tagged = rewriteClassLines(file, "ATR", o.d);
  // The rewrite puts the code first, with a comma and a blank after it. The removal must take all
  // three off to reach the old bytes.
  ASSERT_EQ(tagged.bytes, "// car\r\nclasses=\"ATR, GT, Alpha\"\r\nNumber=7\r\n");
  EXPECT_EQ(removeCodeFromClassLines(tagged.bytes, "ATR").bytes, file);
}

TEST(CarFilePaths, FollowTheTreeAsTheSelectionBuildsThem) {
  // Paths follow the order of the tree, not of the alphabet, and NGT, which has no models, adds
  // none.
  std::vector<CarClass> classes{CarClass("GT"), CarClass("NGT"), CarClass("24H")};
  classes[0].models.emplace_back("M");
  classes[0].models[0].teams.emplace_back("T");
  classes[0].models[0].teams[0].cars = {"a.car", "b.CAR"};
  classes[2].models.emplace_back("N");
  classes[2].models[0].teams.emplace_back("U");
  classes[2].models[0].teams[0].cars = {"c.car"};
  EXPECT_EQ(
      carFilePaths("C:\\G\\GameData\\Teams\\", classes),
      (std::vector<std::string>{"C:\\G\\GameData\\Teams\\GT\\M\\T\\a.car", "C:\\G\\GameData\\Teams\\GT\\M\\T\\b.CAR",
                                "C:\\G\\GameData\\Teams\\24H\\N\\U\\c.car"}));
}

}  // namespace
}  // namespace quorvane
