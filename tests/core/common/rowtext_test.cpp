/*
 * Checks how AppendRow adds a row to the end of a string, keeping what is there, with the
 * separator, line end, character width and kind of range open to the caller.
 */
#include "core/common/rowtext.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/wordfield.h"

namespace termsift {
namespace {

TEST(AppendRowTest, JoinsTheFieldsWithTabAndEndsTheRowWithCrLf) {
  std::string text = "before\r\n";
  // The empty middle field leaves two tabs side by side, and the row of one empty field below is a
  // bare CR LF.
  AppendRow(text, {"a", "", "1.5"});
  AppendRow(text, {""});
  AppendRow(text, {"no end"}, "");
  EXPECT_EQ(text, "before\r\na\t\t1.5\r\n\r\nno end");
}

TEST(AppendRowTest, TakesAnyRangeOfFieldsWithItsOwnSeparatorAndLineEnd) {
  std::string text;
  const std::vector<std::string> fields = {"x", "y"};
  AppendRow(text, fields, ';', std::string_view("\n"));
  EXPECT_EQ(text, "x;y\n");
  std::u16string wide;
  const std::array<std::u16string, 3> cells = {u"\u0159", u"", u"2"};
  AppendRow(wide, cells, u'\t', std::u16string_view(u"\n"));
  EXPECT_EQ(wide, u"\u0159\t\t2\n");
}

TEST(AppendRowTest, AWordFieldKeepsTheRowWhole) {
  std::string text;
  AppendRow(text, {WordField(u"a\tb\rc\nd"), "3"});
  EXPECT_EQ(text,
            "a\xE2\x90\x89"
            "b\xE2\x90\x8D"
            "c\xE2\x90\x8A"
            "d\t3\r\n");
}

}  // namespace
}  // namespace termsift
