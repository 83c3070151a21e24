/*
 * Writes a concordance as rows of text, comma-separated or TAB-separated. WriteConcordance sends
 * the header first, even when there are no hits, then reads the context of each hit in the given
 * order and passes on one finished row at a time, so the table is never held in memory as a whole.
 * The indices in the order must be valid for the hit list.
 */
#include "core/concordance/concordancetable.h"

#include <array>

#include "core/common/rowtext.h"
#include "core/common/visiblename.h"
#include "core/common/wordfield.h"

namespace termsift {

namespace {

// A field as the layout takes it: CSV quotes one that holds a comma or a quotation mark.
std::string Field(std::string_view field, RowFormat format) {
  if (format != RowFormat::kCsv || field.find_first_of(",\"") == std::string_view::npos) {
    return std::string(field);
  }
  // Quotation marks inside are doubled: a,"b" becomes "a,""b""".
  std::string quoted = "\"";
  for (const char byte : field) {
    quoted += byte;
    if (byte == '"') {
      quoted += '"';
    }
  }
  return quoted + '"';
}

char Separator(RowFormat format) {
  return format == RowFormat::kTsv ? kFieldSeparator : ',';
}

}  // namespace

std::string ConcordanceHeader(RowFormat format) {
  std::string row;
  AppendRow(row, std::array<std::string_view, 5>{"file", "line", "left", "node", "right"},
            Separator(format), std::string_view());
  return row;
}

std::string ConcordanceRow(const std::string& file, std::uint32_t line, const ConcordanceLine& text,
                           RowFormat format) {
  // VisibleName and WordField have already replaced TAB, LF and CR, so a field cannot break its
  // row and Field needs to look only for commas and quotation marks.
  const std::array<std::string, 5> fields = {
      Field(VisibleName(file), format), std::to_string(line), Field(WordField(text.left), format),
      Field(WordField(text.node), format), Field(WordField(text.right), format)};
  std::string row;
  AppendRow(row, fields, Separator(format), std::string_view());
  return row;
}

void WriteConcordance(const HitList& hits, std::span<const std::uint32_t> order,
                      ContextReader& reader, const ContextSettings& settings, RowFormat format,
                      const std::function<void(std::string_view)>& addLine) {
  addLine(ConcordanceHeader(format));
  for (const std::uint32_t index : order) {
    const HitList::File& file = hits.files()[hits.FileOf(index)];
    const WordHit& hit = hits[index];
    addLine(ConcordanceRow(file.name, hit.line, reader.Read(file.name, *file.layout, hit, settings),
                           format));
  }
}

}  // namespace termsift
