#pragma once

#include <cstdint>

#include "core/common/count.h"

namespace termsift {

// k/UCL when k >= UCL; k/LCL when k <= LCL and LCL != 0; otherwise 1.
double MinimalRatio(Count k, Count LCL, Count UCL);

}  // namespace termsift
