#include "core/run/confidencelevel.h"

#include <string>

#include "core/common/numbertext.h"

namespace termsift {

long double ReadTailProbability(std::string_view levelText, char16_t decimalSeparator,
                                RunHost& host) {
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
    level = *read;
  }
  return (100.0L - level) / 200.0L;
}

}  // namespace termsift
