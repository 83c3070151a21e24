#pragma once

#include <optional>
#include <string_view>

#include "core/common/count.h"

namespace termsift {

// Correction of the confidence level for testing m word types at once.
enum class Correction { kNone, kBonferroni, kSidak };

// "none", "bonferroni", "sidak": the names the command line and the files use.
std::string_view CorrectionName(Correction correction);
std::optional<Correction> ReadCorrection(std::string_view name);
// "none", "Bonferroni", "Šidák", as the window shows them.
std::string_view CorrectionTitle(Correction correction);

// The tail probability q = alpha/2 of each limit, corrected for m tests: Bonferroni alpha/m,
// Sidak 1 - (1 - alpha)^(1/m). With m = 0 or no correction q stays as it is.
//   CorrectedTailProbability(0.025, Correction::kBonferroni, 1000) == 0.000025
long double CorrectedTailProbability(long double q, Correction correction, Count m);

}  // namespace termsift
