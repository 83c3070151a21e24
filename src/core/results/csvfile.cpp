/*
 * Turns the cells of an export into lines of CSV. Columns and Row build their line in the same
 * buffer, which each clears first, and then hand it to the file writer. Only names and texts pass
 * through the quoting step; numbers are appended as formatted.
 */
#include "core/results/csvfile.h"

#include <charconv>
#include <cmath>

#include "core/common/numbertext.h"
#include "core/common/utf.h"

namespace termsift {

namespace {

// Appends `field`, a CSV field already, after a comma unless it is the first of the line.
void Append(std::string& line, std::string_view field, bool first) {
  if (!first) line += ',';
  line += field;
}

}  // namespace

std::string ShortestReal(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  // The longest shortest form of a double has 24 characters, as in -2.2250738585072014e-308, so
  // the conversion cannot run out of room.
  char buffer[32];
  const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string CsvField(std::string_view utf8) {
  if (utf8.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(utf8);
  std::string field = "\"";
  // The text a"b becomes "a""b".
  for (const char c : utf8) {
    if (c == '"') field += '"';
    field += c;
  }
  field += '"';
  return field;
}

void CsvWriter::Columns(std::span<const std::string_view> names) {
  line_.clear();
  for (std::size_t i = 0; i < names.size(); ++i) Append(line_, CsvField(names[i]), i == 0);
  out_.AddLine(line_);
}

void CsvWriter::Row(std::span<const ExportCell> cells) {
  line_.clear();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const ExportCell& cell = cells[i];
    if (const auto* text = std::get_if<std::u16string_view>(&cell)) {
      Append(line_, CsvField(ToUtf8(*text)), i == 0);
    } else if (const auto* count = std::get_if<Count>(&cell)) {
      Append(line_, FormatCount(*count), i == 0);
    } else {
      Append(line_, ShortestReal(std::get<double>(cell)), i == 0);
    }
  }
  out_.AddLine(line_);
}

}  // namespace termsift
