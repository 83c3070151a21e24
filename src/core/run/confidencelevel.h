#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/run/runhost.h"

namespace termsift {

// The tail probability q = (100 - level)/200 of the confidence level typed by the user. A text
// that is not a number, or a level outside 0 to 100, is replaced by 95 after telling the host.
//   ReadTailProbability("99,5", u',', host) == 0.0025L
long double ReadTailProbability(std::string_view levelText, char16_t decimalSeparator,
                                RunHost& host);

// The level as a run reads it, once, before it counts anything: as ReadTailProbability, and a
// level below 50 (most likely a significance level typed in its place) is put to the host.
// Nothing when the host's user does not want to go on with it.
std::optional<long double> TailProbabilityBeforeCounting(std::string_view levelText,
                                                         char16_t decimalSeparator, RunHost& host);

// The window's question about a level below 50, and the command line's warning.
std::string LowLevelQuestion(std::string_view levelText);
std::string LowLevelWarning(std::string_view levelText);

}  // namespace termsift
