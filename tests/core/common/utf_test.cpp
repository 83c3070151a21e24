/*
 * Checks the conversion between UTF-16 and UTF-8 in both directions, by tables and by a round
 * trip. Neither direction rejects bad input: what cannot be converted becomes U+FFFD, and the text
 * around it is kept.
 */
#include "core/common/utf.h"

#include <gtest/gtest.h>

namespace termsift {
namespace {

TEST(ToUtf8Test, EncodesEveryLengthAndReplacesLoneSurrogates) {
  // Some literals are split because a hex escape takes all the hex digits after it, so a following
  // "b" would become part of the number. In DC00 D800 the halves are in the wrong order and form
  // no pair, so each is replaced.
  const struct {
    std::u16string_view utf16;
    std::string_view utf8;
  } cases[] = {
      {u"", ""},
      {u"abc", "abc"},
      {u"\u00E9", "\xC3\xA9"},
      {u"\u07FF\u0800", "\xDF\xBF\xE0\xA0\x80"},
      {u"\uFFFF", "\xEF\xBF\xBF"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
      {std::u16string_view(u"a\xD800"
                           "b",
                           3),
       "a\xEF\xBF\xBD"
       "b"},
      {std::u16string_view(u"\xDC00\xD800", 2), "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {std::u16string_view(u"x\xD83D", 2), "x\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUtf8(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(FromUtf8Test, DecodesValidTextAndReplacesEachBadByte) {
  // The count of replacements matters: E2 82 before "a" gives two, one for each byte, and the
  // letter survives.
  const struct {
    std::string_view utf8;
    std::u16string_view utf16;
  } cases[] = {
      {"", u""},
      {"abc", u"abc"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong '/'
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},  // overlong '/'
      {"\xF0\x80\x80\xAF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"a\x80"
       "b",
       u"a\uFFFDb"},
      {"\xC3", u"\uFFFD"},  // cut short at the end
      {"\xE2\x82"
       "a",
       u"\uFFFD\uFFFDa"},  // cut short before a letter
      {"\xFF\xFE", u"\uFFFD\uFFFD"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FromUtf8(c.utf8), c.utf16) << c.utf8;
  }
}

TEST(Utf8RoundTripTest, ValidTextSurvivesBothWays) {
  // U+1D11E takes two units in UTF-16 and four bytes in UTF-8. A lone surrogate would not survive,
  // as it comes back as U+FFFD.
  const std::u16string text = u"Slov\u00EDk \u0159e\u010D \U0001D11E \u4E2D";
  EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

}  // namespace
}  // namespace termsift
