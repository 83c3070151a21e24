/*
 * Checks how the text of a confidence level becomes the probability of one tail, and which message
 * the host gets when the text cannot be used. A level L gives q = (100 - L) / 200, so 95 gives 5 /
 * 200 = 0.025, which is also the fallback.
 */
#include "core/run/confidencelevel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/core/run/recordinghost.h"

namespace termsift {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::RecordingHost;

struct LevelCase {
  std::string text;
  char16_t separator;
  long double q;
  std::string message;  // empty: no message
};

const std::string kNotNumber = "Significance level must be a number. Set to 5 % instead of ";
const std::string kOutOfRange =
    "Significance level must be between 0 and 100. Set to 5 % instead of ";

TEST(ConfidenceLevelTest, ReadsTheLevelOrFallsBackTo95) {
  // Both ends of the range are accepted: 0 gives 0.5 and 100 gives 0. The decimal separator must
  // be the chosen one, and spaces around the number are ignored. 1E5000 is too large even for an
  // 80-bit long double, but is reported as out of range, not as no number.
  const LevelCase cases[] = {
      {"95", u'.', 0.025L, ""},
      {" 90 ", u'.', 0.05L, ""},
      {"99", u'.', 0.005L, ""},
      {"99,5", u',', 0.0025L, ""},
      {"99,9", u',', 0.0005L, ""},
      {"0", u'.', 0.5L, ""},
      {"100", u'.', 0.0L, ""},
      {"abc", u'.', 0.025L, kNotNumber + "abc"},
      {"", u'.', 0.025L, kNotNumber},
      {"99,5", u'.', 0.025L, kNotNumber + "99,5"},
      {"99.5", u',', 0.025L, kNotNumber + "99.5"},
      {"101", u'.', 0.025L, kOutOfRange + "101"},
      {"-0.5", u'.', 0.025L, kOutOfRange + "-0.5"},
      {"1E5000", u'.', 0.025L, kOutOfRange + "1E5000"},
      {"-1E5000", u'.', 0.025L, kOutOfRange + "-1E5000"},
  };
  for (const LevelCase& c : cases) {
    RecordingHost host;
    const long double q = ReadTailProbability(c.text, c.separator, host);
    EXPECT_NEAR(static_cast<double>(q), static_cast<double>(c.q), 1e-16) << c.text;
    if (c.message.empty()) {
      EXPECT_THAT(host.messages, IsEmpty()) << c.text;
    } else {
      EXPECT_THAT(host.messages, ElementsAre(c.message)) << c.text;
    }
  }
}

// Compares without a tolerance in long double, which the casts to double in the test above cannot
// do. 95 and 99.5 are exact in binary, so the division is the one step that rounds.
TEST(ConfidenceLevelTest, WholeLevelsGiveTheExactTailProbability) {
  RecordingHost host;
  EXPECT_EQ(ReadTailProbability("95", u'.', host), (100.0L - 95.0L) / 200.0L);
  EXPECT_EQ(ReadTailProbability("99,5", u',', host), (100.0L - 99.5L) / 200.0L);
}

}  // namespace
}  // namespace termsift
