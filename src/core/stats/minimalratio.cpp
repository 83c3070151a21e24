#include "core/stats/minimalratio.h"

namespace termsift {

double MinimalRatio(Count k, Count LCL, Count UCL) {
  // The quotient is formed in extended precision and only then rounded, so that results do
  // not depend on whether the compiler keeps intermediates in wider registers.
  if (k >= UCL) {
    return static_cast<double>(static_cast<long double>(k) / static_cast<long double>(UCL));
  }
  if (k <= LCL && LCL != 0) {
    return static_cast<double>(static_cast<long double>(k) / static_cast<long double>(LCL));
  }
  return 1.0;
}

}  // namespace termsift
