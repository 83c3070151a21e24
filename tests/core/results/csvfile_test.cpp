/*
 * Two tables of cases pin down how CSV output spells a real number and when it quotes a field.
 */
#include "core/results/csvfile.h"

#include <gtest/gtest.h>

#include <limits>

namespace termsift {
namespace {

// 7.0 / 3 needs all 17 digits, because 2.333333333333333 would read back as a neighbouring double.
TEST(CsvFileTest, RealsAreTheShortestTextThatReadsBack) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.1, "0.1"},
               {7.0 / 3, "2.3333333333333335"},
               {1e-300, "1e-300"},
               {-0.0, "-0"},
               {4294967295.0, "4294967295"},
               {std::numeric_limits<double>::infinity(), "inf"},
               {-std::numeric_limits<double>::infinity(), "-inf"},
               {std::numeric_limits<double>::quiet_NaN(), "nan"}};
  for (const auto& c : cases) EXPECT_EQ(ShortestReal(c.value), c.text) << c.text;
}

// A comma, quote, LF or CR forces quotes, and a quote inside is doubled. Spaces and tabs alone do
// not.
TEST(CsvFileTest, FieldsAreQuotedOnlyWhenTheyMustBe) {
  const struct {
    const char* field;
    const char* written;
  } cases[] = {{"house", "house"},
               {"NA", "NA"},
               {"a,b", "\"a,b\""},
               {"say \"hi\"", "\"say \"\"hi\"\"\""},
               {"two\nlines", "\"two\nlines\""},
               {"cr\rhere", "\"cr\rhere\""},
               {" padded ", " padded "},
               {"tab\there", "tab\there"}};
  for (const auto& c : cases) EXPECT_EQ(CsvField(c.field), c.written) << c.field;
}

}  // namespace
}  // namespace termsift
