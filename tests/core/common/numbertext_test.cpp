/*
 * Pins down how numbers become text and text becomes numbers: reals, counts and 32-bit integers.
 * Most tests walk a table of inputs and exact results, while the whole-number test takes printf as
 * its reference. Writing keeps 15 significant digits and reading is strict about spaces, signs and
 * separators, so the two halves meet in the round-trip test, which writes a value, reads it back
 * and writes it again. The Try functions return an empty optional for text they refuse, where
 * ReadReal and the local ReadInteger throw an Error quoting it.
 */
#include "core/common/numbertext.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/error.h"

namespace termsift {
namespace {

// TryReadInteger, throwing the message the result-file loader gives for a field that is no
// integer.
std::int32_t ReadInteger(std::string_view text) {
  if (const std::optional<std::int32_t> value = TryReadInteger(text)) return *value;
  // The two apostrophes on either side belong to the message; ReadReal puts one on either side.
  throw Error("''" + std::string(text) + "'' is not a valid integer value");
}

struct FormatCase {
  double value;
  const char* text;
};

// Expected texts come from the exact binary value rounded half up to 15 significant digits.
TEST(FormatRealTest, RoundsTheExactValueHalfUpTo15Digits) {
  // Halves are rounded away from zero, whatever the sign. 0x1p-22 is exactly 2.384185791015625E-7,
  // 16 digits ending in 5, so it becomes 2.38418579101563E-7 where half-even would keep the 2.
  // 999999999999999.5 carries through fifteen nines to 10^15, which then takes the scientific
  // form.
  const FormatCase cases[] = {
      {0.1, "0.1"},
      {7.0 / 3, "2.33333333333333"},
      {1.0 / 3, "0.333333333333333"},
      {0.30000000000000004, "0.3"},
      {123.456, "123.456"},
      {-0.25, "-0.25"},
      {0.5, "0.5"},
      {2.5, "2.5"},
      {100.0, "100"},
      {123456789012345.0, "123456789012345"},
      {123456789012345.67, "123456789012346"},
      {0.00012345678901234567, "0.000123456789012346"},
      // Exact ties: half up, where round-half-even would go the other way.
      {1000000000000005.0, "1.00000000000001E15"},
      {100000000000000.5, "100000000000001"},
      {0x1p-22, "2.38418579101563E-7"},
      {-0x1p-22, "-2.38418579101563E-7"},
      // Within a millionth of a unit of the tie, on either side.
      {1708186.062647535, "1708186.06264753"},
      {6.581703191519615e-05, "6.58170319151961E-5"},
      {7.010282040205845, "7.01028204020585"},
      // Rounding up carries into a new leading digit.
      {999999999999999.5, "1E15"},
      {999999999999999.6, "1E15"},
      {0.00009999999999999999, "0.0001"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatReal(c.value, u'.'), c.text) << c.text;
  }
}

// From 0.0001 up to, but not including, 10^15 the form is fixed, and the choice falls after
// rounding. 9.9999999999999e-05 has 14 nines, stays below 0.0001 and is written with an exponent,
// while the sixteen nines in the test above round up to 0.0001.
TEST(FormatRealTest, ChoosesFixedOrScientificByTheRoundedMagnitude) {
  const FormatCase cases[] = {
      {0.0001, "0.0001"},
      {-0.0001, "-0.0001"},
      {9.9999999999999e-05, "9.9999999999999E-5"},
      {1e-5, "1E-5"},
      {1.5e-7, "1.5E-7"},
      {100000000000000.0, "100000000000000"},
      {1e15, "1E15"},
      {-1e15, "-1E15"},
      {1.23456789012346e20, "1.23456789012346E20"},
      {12345678901234567890.0, "1.23456789012346E19"},
      {1e100, "1E100"},
      {5e-324, "4.94065645841247E-324"},
      {2.2250738585072014e-308, "2.2250738585072E-308"},
      {DBL_MAX, "1.79769313486232E308"},
      {-DBL_MAX, "-1.79769313486232E308"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatReal(c.value, u'.'), c.text) << c.text;
  }
}

TEST(FormatRealTest, WritesSpecialValues) {
  // Zero loses its sign. The texts for infinities and NaN go one way only: ReadReal refuses "INF"
  // and "NAN".
  EXPECT_EQ(FormatReal(0.0, u'.'), "0");
  EXPECT_EQ(FormatReal(-0.0, u'.'), "0");
  EXPECT_EQ(FormatReal(std::numeric_limits<double>::infinity(), u'.'), "INF");
  EXPECT_EQ(FormatReal(-std::numeric_limits<double>::infinity(), u'.'), "-INF");
  EXPECT_EQ(FormatReal(std::numeric_limits<double>::quiet_NaN(), u'.'), "NAN");
}

TEST(FormatRealTest, WritesTheSeparatorAsUtf8) {
  EXPECT_EQ(FormatReal(2.5, u','), "2,5");
  EXPECT_EQ(FormatReal(-0.0001, u','), "-0,0001");
  EXPECT_EQ(FormatReal(1.5e-7, u','), "1,5E-7");
  // U+066B takes the two bytes D9 AB in UTF-8. The literal is split because the escape \xAB would
  // otherwise take in the digit 5 after it.
  EXPECT_EQ(FormatReal(2.5, u'\u066B'),
            "2\xD9\xAB"
            "5");
  EXPECT_EQ(FormatReal(1000.0, u','), "1000");
}

// Whole numbers up to 15 digits are written as printf writes them without decimals, on both
// sides of 10^15 - 1 and of every power of ten.
TEST(FormatRealTest, WritesWholeNumbersAsTheirDigits) {
  std::vector<double> values{1,
                             -1,
                             2,
                             9,
                             10,
                             99,
                             100,
                             101,
                             999999999999999,
                             -999999999999999,
                             100000000000000,
                             123456789012345};
  // Powers of ten up to 10^15 are exact in a double, so multiplying adds no error. The last power
  // used is 10^14.
  for (double power = 1; power < 1e15; power *= 10) {
    for (const double value : {power - 1, power, power + 1}) {
      values.push_back(value);
      values.push_back(-value);
    }
  }
  std::mt19937_64 random(17);
  std::uniform_int_distribution<std::int64_t> whole(-999999999999999, 999999999999999);
  // The bounds lie below 2^53, so each whole number converts to double exactly.
  for (int i = 0; i < 2000; ++i) values.push_back(static_cast<double>(whole(random)));
  for (const double value : values) {
    // The loop over powers adds 0 and -0 (1 - 1 and its negative). printf writes the latter as
    // "-0", FormatReal as "0".
    if (value == 0) continue;
    std::array<char, 32> expected{};
    std::snprintf(expected.data(), expected.size(), "%.0f", value);
    EXPECT_EQ(FormatReal(value, u','), expected.data());
  }
}

TEST(FormatCountTest, CountsReadTheSameThroughEitherFormat) {
  const struct {
    std::uint32_t value;
    const char* text;
  } cases[] = {{0, "0"}, {7, "7"}, {1000000, "1000000"}, {4294967295u, "4294967295"}};
  // A 32-bit count is exact in a double and has at most ten digits, so FormatReal does not reach
  // its scientific form.
  for (const auto& c : cases) {
    EXPECT_EQ(FormatCount(c.value), c.text);
    EXPECT_EQ(FormatReal(c.value, u','), c.text);
  }
}

struct ReadCase {
  const char* text;
  char16_t separator;
  double value;
};

TEST(ReadRealTest, ReadsTheWholeGrammar) {
  // Spaces may stand at both ends, and digits may be absent on one side of the separator.
  // Underflow is no error: 1E-400 gives 0. A zero stays 0 however large its exponent, even one of
  // twenty digits that fits no 64-bit integer.
  const ReadCase cases[] = {
      {"5", u'.', 5},
      {"5.", u'.', 5},
      {".5", u'.', 0.5},
      {"5.5", u'.', 5.5},
      {"99,5", u',', 99.5},
      {" 2.5 ", u'.', 2.5},
      {"+3", u'.', 3},
      {"-12,5E3", u',', -12500},
      {"  -12,5e+3  ", u',', -12500},
      {"1E-5", u'.', 1e-5},
      {"1e-05", u'.', 1e-5},
      {".5e1", u'.', 5},
      {"5.e1", u'.', 50},
      {"007", u'.', 7},
      {"0.1", u'.', 0.1},
      {"2\xD9\xAB"
       "5",
       u'\u066B', 2.5},
      {"1E-400", u'.', 0},
      {"0E99999999999999999999", u'.', 0},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(ReadReal(c.text, c.separator), c.value) << c.text;
    const std::optional<long double> extended = TryReadReal(c.text, c.separator);
    ASSERT_TRUE(extended.has_value()) << c.text;
    EXPECT_EQ(static_cast<double>(*extended), c.value) << c.text;
  }
}

TEST(ReadRealTest, RejectsEverythingElse) {
  // The separator must be the one asked for, and grouping marks are refused. A tab does not pass
  // as a space. "2\xD9" ends after the first of the two bytes of U+066B, so the separator must
  // match whole.
  const struct {
    const char* text;
    char16_t separator;
  } cases[] = {
      {"", u'.'},      {" ", u'.'},     {"+", u'.'},          {"-", u'.'},       {".", u'.'},
      {"99,5", u'.'},  {"99.5", u','},  {"1,000", u'.'},      {"1.000,5", u','}, {"2.5\t", u'.'},
      {"\t2.5", u'.'}, {"INF", u'.'},   {"NAN", u'.'},        {"0x1A", u'.'},    {"1E", u'.'},
      {"1E+", u'.'},   {"E5", u'.'},    {"--1", u'.'},        {"- 1", u'.'},     {"1 2", u'.'},
      {"1.2.3", u'.'}, {"1e5.5", u'.'}, {"2\xD9", u'\u066B'},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(TryReadReal(c.text, c.separator).has_value()) << c.text;
    EXPECT_THROW(ReadReal(c.text, c.separator), Error) << c.text;
  }
}

TEST(ReadRealTest, QuotesTheTextInItsMessage) {
  try {
    ReadReal(" 1,5 ", u'.');
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "' 1,5 ' is not a valid floating point value");
  }
}

TEST(ReadRealTest, RoundsOnceStraightToDouble) {
  // Halfway between 1 and the next double, nudged up far below long double's precision: rounding
  // through long double first would land on the tie and round to even.
  const char* text = "1.00000000000000011102230246251565404236316680908203125000000000000001";
  // The digits up to ...203125 are exactly 1 + 2^-53, the tie between 1 and 1 + 2^-52. The final 1
  // lifts the value above the tie, so the upper neighbour is right; losing that digit would give
  // 1.
  EXPECT_EQ(ReadReal(text, u'.'), std::nextafter(1.0, 2.0));
  EXPECT_EQ(ReadReal("0.1", u'.'), 0.1);
  // The extended result is the long double nearest to 0.1, not the double 0.1 widened.
  EXPECT_EQ(*TryReadReal("0.1", u'.'), 0.1L);
}

TEST(ReadRealTest, AnOverflowIsAnInfinityOrAnError) {
  // TryReadReal turns overflow into a signed infinity, even where the exponent itself fits no
  // 64-bit integer. ReadReal throws instead, and by the range of double: 1E309 is already too
  // large for it.
  EXPECT_EQ(TryReadReal("1E99999", u'.'), std::numeric_limits<long double>::infinity());
  EXPECT_EQ(TryReadReal("-0.001E99999", u'.'), -std::numeric_limits<long double>::infinity());
  EXPECT_EQ(TryReadReal("1E99999999999999999999", u'.'),
            std::numeric_limits<long double>::infinity());
  EXPECT_EQ(TryReadReal("1E400", u'.'), 1E400L);
  EXPECT_EQ(TryReadReal("1E-99999", u'.'), 0.0L);
  EXPECT_TRUE(std::signbit(*TryReadReal("-1E-99999", u'.')));
  EXPECT_EQ(ReadReal("1.7976931348623157E308", u'.'), DBL_MAX);
  EXPECT_THROW(ReadReal("1E309", u'.'), Error);
  EXPECT_THROW(ReadReal("-1E309", u'.'), Error);
  EXPECT_EQ(ReadReal("4.9406564584124654E-324", u'.'), 5e-324);
}

TEST(ReadRealTest, EveryWrittenTextReadsBackToAValueThatWritesTheSame) {
  const double values[] = {
      DBL_MAX, -DBL_MAX, std::nextafter(DBL_MAX, 0.0), 5e-324, DBL_MIN, 1e15 - 1, 1e15, 7.0 / 3,
      0.0001,  123456.5};
  for (const double value : values) {
    for (const char16_t separator : {u'.', u','}) {
      const std::string text = FormatReal(value, separator);
      // Fifteen digits do not identify a double, so the value read back may be a neighbour; it is
      // the text that must repeat. Rounding moves a value by at most 5 parts in 10^15, within the
      // tolerance. For 5e-324 the tolerance itself underflows to 0, so that value must come back
      // exactly.
      const double back = ReadReal(text, separator);
      EXPECT_EQ(FormatReal(back, separator), text);
      EXPECT_LE(std::fabs(back - value), std::fabs(value) * 1e-14) << text;
    }
  }
  // DBL_MAX is about 1.7976931348623157E308 and is written as 1.79769313486232E308, which is
  // larger than any double. The loop above needs that text to read back as a finite value; the
  // next 15-digit text is an overflow.
  EXPECT_THROW(ReadReal("1.79769313486233E308", u'.'), Error);
}

TEST(TryReadCountTest, ReadsWrittenCountsAndRefusesSignsAndHexadecimal) {
  // Leading spaces and a plus sign pass, but a trailing space does not. A minus sign is refused
  // even before 0. 18446744073709551616 is 2^64, one past the largest unsigned 64-bit value.
  const struct {
    const char* text;
    std::optional<Count> value;
  } cases[] = {
      {"0", 0},
      {"4294967295", 4294967295u},
      {"2147483648", 2147483648u},
      {" +3000000000", 3000000000u},
      {"-1", std::nullopt},
      {"-0", std::nullopt},
      {"$FF", std::nullopt},
      {"0x10", std::nullopt},
      {"18446744073709551616", std::nullopt},
      {"", std::nullopt},
      {"1 ", std::nullopt},
      {"+", std::nullopt},
      {"1.5", std::nullopt},
      {"--1", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TryReadCount(c.text), c.value) << c.text;
  }
}

TEST(ReadIntegerTest, ReadsDecimalAndHexadecimal) {
  // "$", "x" and "0x" in either case mark hexadecimal, and a leading 0 alone does not mean octal.
  // Hexadecimal digits give the 32-bit pattern, so $FFFFFFFF is -1, and a sign before the prefix
  // then negates: -$10 is -16.
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"0", 0},
      {"08", 8},
      {" 1", 1},
      {"+17", 17},
      {"-17", -17},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"000000000000000000042", 42},
      {"$10", 16},
      {"x1f", 31},
      {"X1F", 31},
      {"0x7FFFFFFF", 2147483647},
      {"0XaB", 171},
      {"$FFFFFFFF", -1},
      {"x80000000", std::numeric_limits<std::int32_t>::min()},
      {"-$10", -16},
      {"  +$0000000001", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadInteger(c.text), c.value) << c.text;
  }
}

TEST(ReadIntegerTest, RejectsEverythingElse) {
  // Unlike ReadReal, a space after the number is refused. A sign must come before the prefix, a
  // prefix needs a digit after it, and $100000000 needs 33 bits.
  const char* const cases[] = {
      "",           " ",    "+",   "-",   "2147483648", "-2147483649", "99999999999999999999",
      "$100000000", "$",    "x",   "0x",  "1 ",         "1\t",         "\t1",
      "1.0",        "1e3",  "--1", "+-1", "- 1",        "$-1",         "0x+1",
      "$G",         "0x1 ", "1a",  "$$1", "0xx1"};
  for (const char* text : cases) {
    EXPECT_FALSE(TryReadInteger(text).has_value()) << text;
    EXPECT_THROW(ReadInteger(text), Error) << text;
  }
}

TEST(ReadIntegerTest, QuotesTheTextTwiceInItsMessage) {
  try {
    ReadInteger("12 ");
    FAIL();
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "''12 '' is not a valid integer value");
  }
}

}  // namespace
}  // namespace termsift
