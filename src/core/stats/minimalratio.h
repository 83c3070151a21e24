#pragma once

#include <cstdint>

namespace termsift {

// k/UCL when k >= UCL; k/LCL when k <= LCL and LCL != 0; otherwise 1.
double MinimalRatio(std::uint32_t k, std::uint32_t LCL, std::uint32_t UCL);

}  // namespace termsift
