#include "core/concordance/concordancetable.h"

#include <array>

#include "core/common/utf.h"
#include "core/common/visiblename.h"
#include "core/common/wordfield.h"

namespace termsift {

namespace {

void AddField(std::string& row, std::string_view field, RowFormat format, bool first) {
  if (!first) {
    row += format == RowFormat::kTsv ? '\t' : ',';
  }
  if (format == RowFormat::kCsv && field.find_first_of(",\"") != std::string_view::npos) {
    row += '"';
    for (const char byte : field) {
      row += byte;
      if (byte == '"') {
        row += '"';
      }
    }
    row += '"';
    return;
  }
  row += field;
}

}  // namespace

std::string ConcordanceHeader(RowFormat format) {
  std::string row;
  bool first = true;
  for (const std::string_view name : {"file", "line", "left", "node", "right"}) {
    AddField(row, name, format, first);
    first = false;
  }
  return row;
}

std::string ConcordanceRow(const std::string& file, std::uint32_t line, const ConcordanceLine& text,
                           RowFormat format) {
  std::string row;
  AddField(row, VisibleName(file), format, true);
  AddField(row, std::to_string(line), format, false);
  for (const std::u16string* part : {&text.left, &text.node, &text.right}) {
    AddField(row, ToUtf8(WordTypeAsField(*part)), format, false);
  }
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
