/*
 * Maps corrections to and from their names, and turns the tail probability of a single test into
 * the one for m tests.
 */
#include "core/stats/correction.h"

#include <cmath>

namespace termsift {

std::string_view CorrectionName(Correction correction) {
  switch (correction) {
    case Correction::kBonferroni:
      return "bonferroni";
    case Correction::kSidak:
      return "sidak";
    case Correction::kNone:
      break;
  }
  return "none";
}

std::optional<Correction> ReadCorrection(std::string_view name) {
  // Matching goes through CorrectionName, so reading and writing agree; a new correction must be
  // added to this list to be readable.
  for (const Correction correction :
       {Correction::kNone, Correction::kBonferroni, Correction::kSidak}) {
    if (CorrectionName(correction) == name) return correction;
  }
  return std::nullopt;
}

std::string_view CorrectionTitle(Correction correction) {
  switch (correction) {
    case Correction::kBonferroni:
      return "Bonferroni";
    case Correction::kSidak:
      return "\u0160id\u00E1k";
    case Correction::kNone:
      break;
  }
  return "none";
}

long double CorrectedTailProbability(long double q, Correction correction, Count m) {
  if (m == 0) return q;
  const long double tests = static_cast<long double>(m);
  // q covers one side, so it is doubled to alpha, corrected, and halved again. For q = 0.025 and m
  // = 2, Bonferroni gives 0.0125 and Sidak about 0.01266.
  const long double alpha = 2.0L * q;
  switch (correction) {
    case Correction::kBonferroni:
      // Bonferroni (Dunn 1961): alpha / m.
      return alpha / tests / 2.0L;
    case Correction::kSidak:
      // Sidak (1967): 1 - (1 - alpha)^(1/m), as -expm1(log1p(-alpha)/m) so that a tiny alpha'
      // keeps its digits.
      return -std::expm1(std::log1p(-alpha) / tests) / 2.0L;
    case Correction::kNone:
      break;
  }
  return q;
}

}  // namespace termsift
