/*
 * Turns the confidence level typed by the user into the tail probability of the limits, and words
 * the texts about unusually low levels. Reading falls back to 95 with a message, so it yields a
 * usable value for every input. The variant called before counting adds a question to the host and
 * returns nothing on refusal.
 */
#include "core/run/confidencelevel.h"

#include <string>

#include "core/common/numbertext.h"

namespace termsift {

long double ReadTailProbability(std::string_view levelText, char16_t decimalSeparator,
                                RunHost& host) {
  // Stands unless a valid level replaces it, and gives q = 5/200 = 0.025.
  long double level = 95.0L;
  const std::optional<long double> read = TryReadReal(levelText, decimalSeparator);
  if (!read) {
    host.ShowMessage("Significance level must be a number. Set to 5 % instead of " +
                     std::string(levelText));
  } else if (!(*read >= 0.0L && *read <= 100.0L)) {
    // The limits are defined only for q from 0 to 0.5; beyond that the upper limit can be 0,
    // which the Minimal Ratio would divide by.
    host.ShowMessage("Significance level must be between 0 and 100. Set to 5 % instead of " +
                     std::string(levelText));
  } else {
    // Both ends are allowed: 100 gives q = 0 and 0 gives q = 0.5.
    level = *read;
  }
  return (100.0L - level) / 200.0L;
}

std::optional<long double> TailProbabilityBeforeCounting(std::string_view levelText,
                                                         char16_t decimalSeparator, RunHost& host) {
  // A replaced text comes back as 0.025 and so raises no question. A level of 50 gives exactly
  // 0.25 and passes; 40 gives 0.3 and is asked about.
  const long double q = ReadTailProbability(levelText, decimalSeparator, host);
  // q above 0.25 is a level below 50.
  if (q > 0.25L && !host.ConfirmLowLevel(levelText)) {
    return std::nullopt;
  }
  return q;
}

namespace {

std::string LowLevelText(std::string_view levelText) {
  return "The confidence level " + std::string(levelText) +
         " % is below 50 %: it finds many more keywords than usual. A significance level of 5 % "
         "is a confidence level of 95 %.";
}

}  // namespace

std::string LowLevelQuestion(std::string_view levelText) {
  return LowLevelText(levelText) + " Go on with " + std::string(levelText) + " %?";
}

std::string LowLevelWarning(std::string_view levelText) {
  return "Warning: " + LowLevelText(levelText);
}

}  // namespace termsift
