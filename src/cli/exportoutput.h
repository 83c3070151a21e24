#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "cli/cliarguments.h"
#include "core/results/csvfile.h"
#include "core/results/xlsxfile.h"

namespace termsift::cli {

// The CSV or XLSX output of a run, opened before the run so that an output that cannot be
// created is told before counting; its column names are written at once.
class ExportOutput {
 public:
  // Throws Error("Cannot create file ...").
  ExportOutput(OutputFormat format, const std::filesystem::path& path, const TableView& view,
               bool withFile);

  // The rows of one text: sorted by MR, largest first, as the result file has them, then as
  // the view shows them; `file` first in every row when given.
  void Rows(ResultList& results, char16_t decimalSeparator,
            std::optional<std::u16string_view> file);
  // Completes the file; XLSX adds the settings sheet. Throws Error.
  void Commit(const XlsxWriter::Settings& settings);

 private:
  ExportSink& Sink();

  TableView view_;
  std::optional<CsvWriter> csv_;
  std::optional<XlsxWriter> xlsx_;
};

}  // namespace termsift::cli
