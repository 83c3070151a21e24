/*
 * Streams export rows into a workbook under a temporary name and gives it the target's name at the
 * end. The constructor creates the temporary file and both sheets, Columns and Row fill the first
 * sheet downwards through the shared row_, and Commit adds the settings, closes and renames.
 * Library errors go through Check, which turns them into exceptions. Without a Commit that got as
 * far as closing the workbook, the destructor closes it and removes the temporary file.
 */
#include "core/results/xlsxfile.h"

#include <sys/stat.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <cerrno>
#include <cmath>
#include <limits>
#include <system_error>

#include "core/common/error.h"
#include "core/common/utf.h"
#include "core/results/csvfile.h"

namespace termsift {

namespace {

namespace fs = std::filesystem;

[[noreturn]] void ThrowCannot(const char* verb, const fs::path& target, const std::string& why) {
  throw Error(std::string("Cannot ") + verb + " file \"" + target.string() + "\". " + why);
}

lxw_row_t RowIndex(std::size_t row) {
  return static_cast<lxw_row_t>(row);
}

lxw_col_t ColumnIndex(std::size_t column) {
  return static_cast<lxw_col_t>(column);
}

}  // namespace

XlsxWriter::XlsxWriter(fs::path path) : target_(std::move(path)) {
  // A hidden file beside the target, so that the rename that completes it stays on one disk.
  // Built by appending: GCC 12 warns falsely of overlapping copies in "." + string at -O3.
  std::string hidden = ".";
  // For a target "a.xlsx" the pattern is ".a.xlsx.XXXXXX"; mkstemp replaces the six X in place, so
  // the name is taken over only after that call.
  hidden += target_.filename().string();
  hidden += ".XXXXXX";
  std::string name = (target_.parent_path() / hidden).string();
  const int descriptor = ::mkstemp(name.data());
  if (descriptor < 0) {
    ThrowCannot("create", target_, std::generic_category().message(errno));
  }
  // mkstemp makes the file private; the workbook gets the mode a new file would have.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(descriptor, 0666 & ~mask);
  ::close(descriptor);
  temporary_ = name;
  lxw_workbook_options options{};
  // In this mode the library keeps only the current row in memory, so rows must be written from
  // top to bottom.
  options.constant_memory = LXW_TRUE;
  workbook_ = workbook_new_opt(temporary_.c_str(), &options);
  if (workbook_ != nullptr) {
    rows_ = workbook_add_worksheet(workbook_, "keywords");
    settings_ = workbook_add_worksheet(workbook_, "settings");
  }
  if (rows_ == nullptr || settings_ == nullptr) {
    // The destructor does not run when a constructor throws, so the temporary file has to be
    // removed here.
    std::error_code ignored;
    fs::remove(temporary_, ignored);
    ThrowCannot("create", target_, "The workbook could not be started.");
  }
}

XlsxWriter::~XlsxWriter() {
  // Closing writes the file and frees the workbook, so the removal must come second. After Commit
  // has taken the workbook, the pointer is null and nothing is left to do.
  if (workbook_ != nullptr) {
    workbook_close(workbook_);
    std::error_code ignored;
    fs::remove(temporary_, ignored);
  }
}

void XlsxWriter::Check(int error, std::string_view what) const {
  if (error == LXW_NO_ERROR) return;
  if (error == LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE) {
    ThrowCannot("write", target_,
                "An XLSX sheet holds at most 1048575 rows of results; write CSV instead.");
  }
  ThrowCannot("write", target_,
              std::string(what) + ": " + lxw_strerror(static_cast<lxw_error>(error)));
}

void XlsxWriter::Text(lxw_worksheet* sheet, std::size_t row, std::size_t column,
                      std::string_view text) {
  const std::string copy(text);  // the library wants a terminated string
  Check(worksheet_write_string(sheet, RowIndex(row), ColumnIndex(column), copy.c_str(), nullptr),
        copy.size() > 64 ? copy.substr(0, 64) + "..." : copy);
}

void XlsxWriter::Columns(std::span<const std::string_view> names) {
  for (std::size_t column = 0; column < names.size(); ++column) {
    Text(rows_, row_, column, names[column]);
  }
  ++row_;
}

void XlsxWriter::Row(std::span<const ExportCell> cells) {
  // LXW_ROW_MAX is 1048576, so the last row index is 1048575; one heading row leaves 1048575 for
  // results. Testing before the loop also stops a row without cells.
  if (row_ >= LXW_ROW_MAX) Check(LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE, {});
  for (std::size_t column = 0; column < cells.size(); ++column) {
    const ExportCell& cell = cells[column];
    if (const auto* text = std::get_if<std::u16string_view>(&cell)) {
      Text(rows_, row_, column, ToUtf8(*text));
    } else {
      const double value = std::holds_alternative<Count>(cell)
                               ? static_cast<double>(std::get<Count>(cell))
                               : std::get<double>(cell);
      // A number cell cannot hold infinity or NaN, so these go in as text.
      if (std::isfinite(value)) {
        Check(worksheet_write_number(rows_, RowIndex(row_), ColumnIndex(column), value, nullptr),
              ShortestReal(value));
      } else {
        Text(rows_, row_, column, ShortestReal(value));
      }
    }
  }
  ++row_;
}

// To be called once, after the last row, as closing frees both sheets.
void XlsxWriter::Commit(const Settings& settings) {
  for (std::size_t row = 0; row < settings.size(); ++row) {
    Text(settings_, row, 0, settings[row].first);
    Text(settings_, row, 1, settings[row].second);
  }
  lxw_workbook* workbook = workbook_;
  // Cleared before closing, because workbook_close frees the workbook even when it fails and the
  // destructor must not close it again.
  workbook_ = nullptr;
  const lxw_error error = workbook_close(workbook);
  std::error_code renamed;
  if (error == LXW_NO_ERROR) fs::rename(temporary_, target_, renamed);
  if (error != LXW_NO_ERROR || renamed) {
    std::error_code ignored;
    fs::remove(temporary_, ignored);
    ThrowCannot("create", target_, renamed ? renamed.message() : lxw_strerror(error));
  }
}

}  // namespace termsift
