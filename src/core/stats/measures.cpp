#include "core/stats/measures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "core/common/numbertext.h"

namespace termsift {

namespace {

__extension__ using Wide = __int128;

constexpr double kUndefined = std::numeric_limits<double>::quiet_NaN();
constexpr long double kMillion = 1e6L;

long double Real(Count value) {
  return static_cast<long double>(value);
}

long double Real(Wide value) {
  return static_cast<long double>(value);
}

// A count beyond its total, or an empty total, leaves a rate undefined.
bool Defined(const KeynessCounts& t) {
  return t.a <= t.c && t.b <= t.d && t.c > 0 && t.d > 0;
}

// a d - b c exactly: both products of counts up to 2^53 fit in 128 bits.
Wide CrossDifference(const KeynessCounts& t) {
  return static_cast<Wide>(t.a) * static_cast<Wide>(t.d) -
         static_cast<Wide>(t.b) * static_cast<Wide>(t.c);
}

// (1 + x) ln(1 + x) - x for x >= -1, which O ln(O/E) - (O - E) is with x = (O - E)/E. Near 0 the
// direct form cancels, so the series sum_k>=2 (-x)^k / (k (k - 1)) is taken there.
long double ExcessTerm(long double x) {
  if (x <= -1.0L) return 1.0L;
  if (std::fabs(x) >= 0.125L) return (1.0L + x) * std::log1p(x) - x;
  long double sum = 0.0L;
  long double power = -x;  // (-x)^k, from k = 1
  for (int k = 2; k < 40; ++k) {
    power *= -x;
    const long double term = power / static_cast<long double>(k * (k - 1));
    sum += term;
    if (std::fabs(term) <= std::fabs(sum) * 1e-21L) break;
  }
  return sum;
}

// G^2 = 2 sum O ln(O/E) over the four cells (Dunning 1993; Rayson and Garside 2000), 0 ln 0 = 0.
// The deviations O - E of the four cells are +-(a d - b c)/(c + d) and sum to 0, so
// G^2 = 2 sum E h((O - E)/E) with h(x) = (1 + x) ln(1 + x) - x >= 0: a sum of non-negative
// terms that keeps its precision when O is close to E.
long double LogLikelihoodWide(const KeynessCounts& t) {
  const Count rowText = t.a + t.b;
  const Count rowRest = (t.c - t.a) + (t.d - t.b);
  const long double total = Real(t.c + t.d);
  const long double deviation = Real(CrossDifference(t)) / total;
  const std::array<long double, 4> expected = {
      Real(rowText) * Real(t.c) / total, Real(rowRest) * Real(t.c) / total,
      Real(rowText) * Real(t.d) / total, Real(rowRest) * Real(t.d) / total};
  const std::array<long double, 4> deviations = {deviation, -deviation, -deviation, deviation};
  long double sum = 0.0L;
  for (std::size_t cell = 0; cell < 4; ++cell) {
    if (expected[cell] > 0.0L) {
      sum += expected[cell] * ExcessTerm(deviations[cell] / expected[cell]);
    }
  }
  return 2.0L * sum;
}

double Narrow(long double value) {
  return static_cast<double>(value);
}

double PerMillionTextOf(const MeasureInput& in, const MeasureOptions&) {
  return PerMillionText(in.counts);
}
double PerMillionReferenceOf(const MeasureInput& in, const MeasureOptions&) {
  return PerMillionReference(in.counts);
}
double LogLikelihoodOf(const MeasureInput& in, const MeasureOptions&) {
  return LogLikelihood(in.counts);
}
double LogLikelihoodPOf(const MeasureInput& in, const MeasureOptions&) {
  return LogLikelihoodP(in.counts);
}
double LogRatioOf(const MeasureInput& in, const MeasureOptions&) {
  return LogRatio(in.counts);
}
double PercentDiffOf(const MeasureInput& in, const MeasureOptions&) {
  return PercentDiff(in.counts);
}
double BicOf(const MeasureInput& in, const MeasureOptions&) {
  return Bic(in.counts);
}
double SimpleMathsOf(const MeasureInput& in, const MeasureOptions& options) {
  return SimpleMaths(in.counts, options.smoothing);
}
double RangeTextOf(const MeasureInput& in, const MeasureOptions&) {
  return in.dispersion.rangeText;
}
double RangeReferenceOf(const MeasureInput& in, const MeasureOptions&) {
  return in.dispersion.rangeReference;
}
double DpTextOf(const MeasureInput& in, const MeasureOptions&) {
  return in.dispersion.dpText;
}
double TextDispersionKeynessOf(const MeasureInput& in, const MeasureOptions&) {
  return TextDispersionKeyness(in);
}

constexpr MeasureColumn kPerMillion[] = {
    {"pmw_reference", "Per million in the ref. text", false, PerMillionReferenceOf},
    {"pmw_text", "Per million in the subtext", false, PerMillionTextOf}};
constexpr MeasureColumn kLogLikelihood[] = {
    {"ll", "Log-likelihood (G\u00B2)", false, LogLikelihoodOf}};
constexpr MeasureColumn kLogLikelihoodP[] = {
    {"p_ll", "p of the log-likelihood", false, LogLikelihoodPOf}};
constexpr MeasureColumn kLogRatio[] = {{"log_ratio", "Log Ratio", false, LogRatioOf}};
constexpr MeasureColumn kPercentDiff[] = {{"pct_diff", "%DIFF", false, PercentDiffOf}};
constexpr MeasureColumn kBic[] = {{"bic", "BIC", false, BicOf}};
constexpr MeasureColumn kSimpleMaths[] = {{"simple_maths", "Simple maths", true, SimpleMathsOf}};

constexpr MeasureColumn kRangeText[] = {
    {"range_text", "Range in the subtext (files)", false, RangeTextOf, true}};
constexpr MeasureColumn kRangeReference[] = {
    {"range_reference", "Range in the ref. text (files)", false, RangeReferenceOf, true}};
constexpr MeasureColumn kDpText[] = {{"dp_text", "DP in the subtext", false, DpTextOf, true}};
constexpr MeasureColumn kTextDispersionKeyness[] = {
    {"tdk", "Text-dispersion keyness", false, TextDispersionKeynessOf, true}};

constexpr Measure kMeasures[] = {{"pmw", kPerMillion},
                                 {"ll", kLogLikelihood},
                                 {"p", kLogLikelihoodP},
                                 {"log_ratio", kLogRatio},
                                 {"pct_diff", kPercentDiff},
                                 {"bic", kBic},
                                 {"simple_maths", kSimpleMaths},
                                 {"range_text", kRangeText},
                                 {"range_reference", kRangeReference},
                                 {"dp_text", kDpText},
                                 {"tdk", kTextDispersionKeyness}};

}  // namespace

double PerMillionText(const KeynessCounts& t) {
  if (t.a > t.c || t.c == 0) return kUndefined;
  return Narrow(kMillion * Real(t.a) / Real(t.c));
}

double PerMillionReference(const KeynessCounts& t) {
  if (t.b > t.d || t.d == 0) return kUndefined;
  return Narrow(kMillion * Real(t.b) / Real(t.d));
}

double ChiSquaredOneTail(long double x) {
  // P(chi^2_1 > x) = P(|Z| > sqrt(x)) = erfc(sqrt(x / 2)); the complement form keeps tiny
  // p-values, where 1 - P(chi^2_1 <= x) would round to 0 long before.
  if (!(x > 0.0L)) return 1.0;
  return Narrow(std::erfc(std::sqrt(x / 2.0L)));
}

double LogLikelihood(const KeynessCounts& t) {
  if (!Defined(t)) return kUndefined;
  return Narrow(LogLikelihoodWide(t));
}

double LogLikelihoodP(const KeynessCounts& t) {
  if (!Defined(t)) return kUndefined;
  return ChiSquaredOneTail(LogLikelihoodWide(t));
}

// Log Ratio (Hardie 2014): log2 of the ratio of the relative frequencies, a zero count taken as
// 0.5. Counted in halves, the ratio is (A d)/(B c) with whole A and B; log2(1 + (A d - B c)/(B c))
// keeps its precision near equal rates.
double LogRatio(const KeynessCounts& t) {
  if (!Defined(t)) return kUndefined;
  const Wide halvesText = t.a == 0 ? 1 : 2 * static_cast<Wide>(t.a);
  const Wide halvesReference = t.b == 0 ? 1 : 2 * static_cast<Wide>(t.b);
  const Wide below = halvesReference * static_cast<Wide>(t.c);
  const Wide difference = halvesText * static_cast<Wide>(t.d) - below;
  return Narrow(std::log1p(Real(difference) / Real(below)) / std::log(2.0L));
}

// %DIFF (Gabrielatos and Marchi 2011): 100 (a/c - b/d)/(b/d) = 100 (a d - b c)/(b c); a word
// type absent from the reference has an infinite %DIFF.
double PercentDiff(const KeynessCounts& t) {
  if (!Defined(t)) return kUndefined;
  if (t.b == 0) return t.a == 0 ? kUndefined : std::numeric_limits<double>::infinity();
  const Wide below = static_cast<Wide>(t.b) * static_cast<Wide>(t.c);
  return Narrow(100.0L * Real(CrossDifference(t)) / Real(below));
}

// BIC (Wilson 2013): G^2 - df ln(N) with one degree of freedom and N = c + d tokens.
double Bic(const KeynessCounts& t) {
  if (!Defined(t)) return kUndefined;
  return Narrow(LogLikelihoodWide(t) - std::log(Real(t.c + t.d)));
}

// Simple maths (Kilgarriff 2009): (per million in the text + S)/(per million in the reference + S).
double SimpleMaths(const KeynessCounts& t, double smoothing) {
  if (!Defined(t)) return kUndefined;
  const long double s = smoothing;
  return Narrow((kMillion * Real(t.a) / Real(t.c) + s) / (kMillion * Real(t.b) / Real(t.d) + s));
}

double TextDispersionKeyness(const MeasureInput& in) {
  const Dispersion& d = in.dispersion;
  for (const double value : {d.rangeText, d.rangeReference, in.filesText, in.filesReference}) {
    if (std::isnan(value)) return kUndefined;
  }
  return LogLikelihood(
      KeynessCounts{static_cast<Count>(d.rangeText), static_cast<Count>(d.rangeReference),
                    static_cast<Count>(in.filesText), static_cast<Count>(in.filesReference)});
}

std::span<const Measure> AllMeasures() {
  return kMeasures;
}

const Measure* FindMeasure(std::string_view name) {
  for (const Measure& measure : kMeasures) {
    if (measure.name == name) return &measure;
  }
  return nullptr;
}

const MeasureColumn* FindMeasureColumn(std::string_view name) {
  for (const Measure& measure : kMeasures) {
    for (const MeasureColumn& column : measure.columns) {
      if (column.name == name) return &column;
    }
  }
  return nullptr;
}

std::vector<const MeasureColumn*> ColumnsOf(std::span<const Measure* const> measures) {
  std::vector<const MeasureColumn*> columns;
  std::vector<const Measure*> seen;
  for (const Measure* measure : measures) {
    if (std::find(seen.begin(), seen.end(), measure) != seen.end()) continue;
    seen.push_back(measure);
    for (const MeasureColumn& column : measure->columns) columns.push_back(&column);
  }
  return columns;
}

bool NeedFiles(std::span<const MeasureColumn* const> columns) {
  for (const MeasureColumn* column : columns) {
    if (column->fromFiles) return true;
  }
  return false;
}

std::string MeasureText(const MeasureColumn& column, double value, char16_t decimalSeparator) {
  if (column.fromFiles && std::isnan(value)) return {};
  return FormatReal(value, decimalSeparator);
}

std::string MeasureHeader(const MeasureColumn& column, const MeasureOptions& options,
                          char16_t decimalSeparator) {
  std::string header(column.header);
  if (column.usesSmoothing) {
    header += " (S = " + FormatReal(options.smoothing, decimalSeparator) + ")";
  }
  return header;
}

}  // namespace termsift
