#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/common/count.h"

namespace termsift {

// The 2x2 table of one word type: a of its tokens among the c tokens of the text to explore, b
// among the d tokens of the reference corpus without that text.
struct KeynessCounts {
  Count a = 0;
  Count b = 0;
  Count c = 0;
  Count d = 0;
};

struct MeasureOptions {
  double smoothing = 1.0;  // S of simple maths
  bool operator==(const MeasureOptions&) const = default;
};

// Each value is finite where its definition is; an undefined one (a reference without tokens
// of its own, a count beyond its total) is NaN.
double PerMillionText(const KeynessCounts& t);
double PerMillionReference(const KeynessCounts& t);
double LogLikelihood(const KeynessCounts& t);   // G^2, never negative
double LogLikelihoodP(const KeynessCounts& t);  // upper tail of chi^2 with one degree of freedom
double LogRatio(const KeynessCounts& t);
double PercentDiff(const KeynessCounts& t);
double Bic(const KeynessCounts& t);
double SimpleMaths(const KeynessCounts& t, double smoothing);

// The upper tail of chi^2 with one degree of freedom at x.
double ChiSquaredOneTail(long double x);

// One column a measure adds to the results.
struct MeasureColumn {
  std::string_view name;    // column name of the CSV file and of the XLSX sheet
  std::string_view header;  // header of the window's table and of the result file
  bool usesSmoothing = false;
  double (*value)(const KeynessCounts&, const MeasureOptions&) = nullptr;
};

// A measure the user can ask for by name; it adds one or more columns, in this order.
struct Measure {
  std::string_view name;
  std::span<const MeasureColumn> columns;
};

// Every measure, in the order the help text lists them. A new measure is one more entry here.
std::span<const Measure> AllMeasures();
const Measure* FindMeasure(std::string_view name);
// The column named `name` (a CSV column name), or null.
const MeasureColumn* FindMeasureColumn(std::string_view name);

// The header text of a column; a column that depends on the smoothing names it:
//   MeasureHeader(simple maths, {1.5}, u',') == "Simple maths (S = 1,5)"
std::string MeasureHeader(const MeasureColumn& column, const MeasureOptions& options,
                          char16_t decimalSeparator);

}  // namespace termsift
