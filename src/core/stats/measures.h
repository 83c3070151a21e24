#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/count.h"
#include "core/stats/dispersion.h"

namespace termsift {

// The 2x2 table of one word type: a of its tokens among the c tokens of the text to explore, b
// among the d tokens of the reference corpus without that text.
struct KeynessCounts {
  Count a = 0;
  Count b = 0;
  Count c = 0;
  Count d = 0;
};

// What a measure is computed from: the 2x2 table of a word type and, where the files of the run
// were counted one by one, its spread over them and how many files each side has.
struct MeasureInput {
  KeynessCounts counts = {};
  Dispersion dispersion = {};
  double filesText = kNotCounted;
  double filesReference = kNotCounted;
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

// Text-dispersion keyness (Egbert and Biber 2019): G^2 of the document counts, the files of the
// text to explore that hold the word type among all its files against the same for the
// reference corpus. Meaningful with several files on each side; NaN where the files were not
// counted.
double TextDispersionKeyness(const MeasureInput& in);

// The upper tail of chi^2 with one degree of freedom at x.
double ChiSquaredOneTail(long double x);

// One column a measure adds to the results.
struct MeasureColumn {
  std::string_view name;    // column name of the CSV file and of the XLSX sheet
  std::string_view header;  // header of the window's table and of the result file
  bool usesSmoothing = false;
  double (*value)(const MeasureInput&, const MeasureOptions&) = nullptr;
  // Needs the files of the run counted one by one, which a run does only when asked; its cells
  // are blank where its value is NaN (files not counted, or a word type that none holds).
  bool fromFiles = false;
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

// Whether any of the columns needs the files counted one by one.
bool NeedFiles(std::span<const MeasureColumn* const> columns);
// The text of a value of `column`: FormatReal, or nothing where a column from files has NaN.
std::string MeasureText(const MeasureColumn& column, double value, char16_t decimalSeparator);

// The columns of `measures` in the order given; a measure given twice adds its columns once.
std::vector<const MeasureColumn*> ColumnsOf(std::span<const Measure* const> measures);

// The header text of a column; a column that depends on the smoothing names it:
//   MeasureHeader(simple maths, {1.5}, u',') == "Simple maths (S = 1,5)"
std::string MeasureHeader(const MeasureColumn& column, const MeasureOptions& options,
                          char16_t decimalSeparator);

}  // namespace termsift
