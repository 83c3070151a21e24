#pragma once

#include <string_view>

#include "core/run/runhost.h"

namespace termsift {

// The tail probability q = (100 - level)/200 of the confidence level typed by the user. A text
// that is not a number, or a level outside 0 to 100, is replaced by 95 after telling the host.
//   ReadTailProbability("99,5", u',', host) == 0.0025L
long double ReadTailProbability(std::string_view levelText, char16_t decimalSeparator,
                                RunHost& host);

}  // namespace termsift
