#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string_view>
#include <vector>

#include "core/common/textfile.h"
#include "core/results/resultlist.h"
#include "core/results/resulttable.h"

namespace termsift {

// The result file: UTF-8 with byte-order mark, CR LF after every line; D, Subd, then every
// table row (the header row first) with its cells joined by TAB. A word type's TAB, LF and CR
// are written as their control pictures (common/wordfield.h), so every row stays one line.
void WriteResultFile(const std::filesystem::path& path, Count D, Count Subd,
                     const ResultTable& table);
// The same into a writer opened beforehand; commits it.
void WriteResultFile(TextFileWriter& out, Count D, Count Subd, const ResultTable& table);
// The same bytes to a stream (the command line writes to standard output).
void WriteResultFile(std::ostream& out, Count D, Count Subd, const ResultTable& table);

// Reads a result file: the totals from lines 1 and 2, a header row on line 3 (any text that is
// not a row of results), then one row per line with at least six TAB-separated fields (more are
// ignored); a row of six empty fields, as a blank table saves it, adds nothing. Counts are
// read up to kMaxCount; the MR in the given decimal separator, "." or ",", or as INF, -INF or NAN.
// All or nothing: on success `list` holds the file's totals and entries in place of its own,
// on any error it stays as it was. Throws Error("Cannot open file ...") or an Error naming the
// file and the line: File "<path>", line <n>: <what is wrong>.
// The measure columns a loaded file has after its six (a result file saved with measures shown)
// are named in `measures`, when given, and their smoothing goes into the list's settings; the
// values are computed again from the counts, as for any other results.
// With `order`, the entries come sorted as SortByNumericKey(data, order->key, order->descending)
// would sort the file's rows (core/results/resultsort.h), without being moved into that order.
struct LoadOrder {
  int key;  // a numeric sort key
  bool descending;
};
void LoadResultFile(const std::filesystem::path& path, ResultList& list, char16_t decimalSeparator,
                    std::vector<const MeasureColumn*>* measures = nullptr,
                    std::optional<LoadOrder> order = std::nullopt);

// The measure columns named by the header fields after the sixth, in their order; fields that
// name no measure are passed over. The smoothing of "Simple maths (S = <S>)" goes into `options`.
std::vector<const MeasureColumn*> MeasuresOfHeader(std::string_view header,
                                                   MeasureOptions& options);

}  // namespace termsift
