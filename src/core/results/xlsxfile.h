#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/results/exportrows.h"

struct lxw_workbook;
struct lxw_worksheet;

namespace termsift {

// Writes an export as an XLSX workbook: the rows on the first sheet, "keywords" (word types and
// file names as text, counts and finite reals as numbers, "inf", "-inf" and "nan" as text), and
// name-value pairs on a second sheet, "settings". The workbook is written beside the target and
// takes its name on Commit() only, so a failed export leaves no file behind and the old one as
// it was. Rows are streamed, so a batch of many files costs little memory.
class XlsxWriter : public ExportSink {
 public:
  using Settings = std::vector<std::pair<std::string, std::string>>;

  // Throws Error("Cannot create file \"<path>\". <reason>").
  explicit XlsxWriter(std::filesystem::path path);
  XlsxWriter(const XlsxWriter&) = delete;
  XlsxWriter& operator=(const XlsxWriter&) = delete;
  ~XlsxWriter() override;

  void Columns(std::span<const std::string_view> names) override;
  // Throws Error when the sheet is full (1048576 rows) or a text is longer than a cell holds.
  void Row(std::span<const ExportCell> cells) override;
  // Writes the settings sheet and completes the file. Throws Error.
  void Commit(const Settings& settings);

 private:
  void Text(lxw_worksheet* sheet, std::size_t row, std::size_t column, std::string_view text);
  void Check(int error, std::string_view what) const;

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  lxw_workbook* workbook_ = nullptr;
  lxw_worksheet* rows_ = nullptr;
  lxw_worksheet* settings_ = nullptr;
  std::size_t row_ = 0;
};

}  // namespace termsift
