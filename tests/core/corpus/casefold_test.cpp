/*
 * Checks that lower-casing works on single UTF-16 units, giving one unit for one, so that a text
 * can be folded in place without moving what follows.
 */
#include "core/corpus/letters/casefold.h"

#include <gtest/gtest.h>

#include <string>

namespace termsift {
namespace {

struct CasePair {
  char16_t upper;
  char16_t lower;
};

TEST(LowerCaseTest, MapsTheCasedScriptsOfTheBasicPlane) {
  // The distance between the cases differs by script and even within one: 0x20 for A, 1 for
  // U+0100, while U+0178 maps down to U+00FF.
  const CasePair pairs[] = {
      {u'A', u'a'},     {u'Z', u'z'},     {0x00C0, 0x00E0},  // Latin
      {0x00DE, 0x00FE}, {0x0100, 0x0101}, {0x0178, 0x00FF}, {0x0130, u'i'},   {0x01C5, 0x01C6},
      {0x1E9E, 0x00DF}, {0x0386, 0x03AC}, {0x03A3, 0x03C3}, {0x03A9, 0x03C9},  // Greek
      {0x0401, 0x0451}, {0x042F, 0x044F}, {0x048A, 0x048B},                    // Cyrillic
      {0x0531, 0x0561}, {0x10A0, 0x2D00}, {0x13A0, 0xAB70},  // Armenian, Georgian, Cherokee
      {0x2C00, 0x2C30}, {0xFF21, 0xFF41}, {0x2160, 0x2170},  // Glagolitic, fullwidth, numerals
  };
  for (const CasePair& pair : pairs) {
    // The cast makes std::hex apply, so a failure names the unit by its code.
    EXPECT_EQ(LowerCase(pair.upper), pair.lower) << std::hex << static_cast<int>(pair.upper);
  }
}

TEST(LowerCaseTest, LeavesUncasedAndLowerUnitsAlone) {
  for (const char16_t unit :
       {u'a', u'0', u' ', char16_t{0x00DF}, char16_t{0x0131}, char16_t{0x03C3}, char16_t{0x0627},
        char16_t{0x4E00}, char16_t{0xD800}, char16_t{0xDC00}, char16_t{0xFFFF}}) {
    EXPECT_EQ(LowerCase(unit), unit) << std::hex << static_cast<int>(unit);
  }
}

TEST(LowerCaseTest, FoldsATextInPlaceKeepingItsLength) {
  // U+0130 becomes a plain i, one unit, not an i with a combining dot, which would take two and
  // lengthen the text.
  std::u16string text = u"\u0130STANBUL \u0394\u0399\u039A \u042F \U00010400 \u0130";
  LowerCaseInPlace(text);
  // The supplementary capital stays as it is: its halves are folded one by one.
  EXPECT_EQ(text, u"istanbul \u03B4\u03B9\u03BA \u044F \U00010400 i");
}

}  // namespace
}  // namespace termsift
