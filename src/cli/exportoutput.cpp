/*
 * Sends the column names and then the rows of each Rows call to a single CSV or XLSX writer chosen
 * at construction; Commit comes last.
 */
#include "cli/exportoutput.h"

#include "core/results/exportrows.h"

namespace termsift::cli {

ExportOutput::ExportOutput(OutputFormat format, const std::filesystem::path& path,
                           const TableView& view, bool withFile)
    : view_(view) {
  if (format == OutputFormat::kXlsx) {
    xlsx_.emplace(path);
  } else {
    csv_.emplace(path);
  }
  // Comes after a writer is in place, because Sink() dereferences csv_ whenever xlsx_ is empty.
  Sink().Columns(ExportColumnNames(view_.measures, withFile));
}

ExportSink& ExportOutput::Sink() {
  if (xlsx_) return *xlsx_;
  return *csv_;
}

void ExportOutput::Rows(ResultList& results, char16_t decimalSeparator,
                        std::optional<std::u16string_view> file) {
  ExportResultRows(results, decimalSeparator, view_, file, Sink());
}

void ExportOutput::Commit(const XlsxWriter::Settings& settings) {
  if (xlsx_) {
    xlsx_->Commit(settings);
  } else {
    csv_->Commit();
  }
}

}  // namespace termsift::cli
