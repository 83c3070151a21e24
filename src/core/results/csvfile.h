#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

#include "core/common/textfile.h"
#include "core/results/exportrows.h"

namespace termsift {

// A real as the shortest text that reads back to the same double, "." as decimal separator,
// "inf", "-inf" and "nan" for the values that are not finite:
//   ShortestReal(0.1) == "0.1"; ShortestReal(7.0 / 3) == "2.3333333333333335"
std::string ShortestReal(double value);

// One CSV field (RFC 4180): quoted, with its quotes doubled, when it holds a comma, a quote,
// CR or LF; as it is otherwise.
std::string CsvField(std::string_view utf8);

// Writes an export as CSV: UTF-8 without byte-order mark, LF after every row, fields as
// CsvField makes them, counts in digits, reals as ShortestReal. Word types go in as they are, so
// `pandas.read_csv(path, keep_default_na=False)` gives each back unchanged.
class CsvWriter : public ExportSink {
 public:
  // Opens the file at once; "-" is standard output. Throws Error("Cannot create file ...").
  explicit CsvWriter(const std::filesystem::path& path) : out_(path, false, TextStyle::kPlain) {}

  void Columns(std::span<const std::string_view> names) override;
  void Row(std::span<const ExportCell> cells) override;
  // Completes the file; throws Error on a write failure, the old file then stays.
  void Commit() { out_.Commit(); }

 private:
  TextFileWriter out_;
  std::string line_;
};

}  // namespace termsift
