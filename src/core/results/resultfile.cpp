#include "results/resultfile.h"

#include <ostream>
#include <string>
#include <string_view>

#include "common/error.h"
#include "common/numbertext.h"
#include "common/textfile.h"
#include "common/utf.h"
#include "corpus/decoding.h"
#include "corpus/filebytes.h"

namespace termsift {

namespace {

// D, Subd, then every table row with its cells joined by TAB; `addLine` takes each UTF-8 line.
template <class AddLine>
void ForEachResultLine(Count D, Count Subd, const ResultTable& table, AddLine&& addLine) {
  addLine(FormatCount(D));
  addLine(FormatCount(Subd));
  std::string line;
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    line.clear();
    for (int column = 0; column < ResultTable::kColumnCount; ++column) {
      if (column > 0) line += '\t';
      line += ToUtf8(table.Cell(row, column));
    }
    addLine(line);
  }
}

// Hands out the lines of UTF-8 text as byte views: CR LF, CR and LF each end a line, and a line
// end at the very end starts no empty last line.
class ByteLines {
 public:
  explicit ByteLines(std::string_view text) : text_(text) {}

  bool Next(std::string_view& line) {
    if (position_ >= text_.size()) return false;
    const std::size_t end = text_.find_first_of("\r\n", position_);
    if (end == std::string_view::npos) {
      line = text_.substr(position_);
      position_ = text_.size();
      return true;
    }
    line = text_.substr(position_, end - position_);
    position_ =
        end + (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1);
    return true;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

std::string_view RequiredLine(ByteLines& lines, int index) {
  std::string_view line;
  if (!lines.Next(line)) throw Error("List index out of bounds (" + std::to_string(index) + ")");
  return line;
}

void StoreField(ResultEntry& entry, int number, std::string_view field, char16_t separator) {
  switch (number) {
    case 0:
      entry.text = FromUtf8(field);
      break;
    case 1:
      entry.record.LPR = ReadReal(field, separator);
      break;
    case 2:
      entry.record.F = static_cast<std::uint32_t>(ReadInteger(field));
      break;
    case 3:
      entry.record.FSub = static_cast<std::uint32_t>(ReadInteger(field));
      break;
    case 4:
      entry.record.LCL = static_cast<std::uint32_t>(ReadInteger(field));
      break;
    case 5:
      entry.record.UCL = static_cast<std::uint32_t>(ReadInteger(field));
      break;
    default:
      break;
  }
}

// The last character always closes the last field, even a TAB, which then stays in that field.
void ReadDataLine(std::string_view line, ResultData& data, char16_t separator) {
  ResultEntry& entry = data.emplace_back(ResultEntry{u"a", TDatova{}});
  int number = 0;
  std::size_t start = 0;
  for (std::size_t p = 0; p < line.size(); ++p) {
    const bool last = p + 1 == line.size();
    if (!last && line[p] != '\t') continue;
    const std::size_t end = last ? line.size() : p;
    StoreField(entry, number++, line.substr(start, end - start), separator);
    start = p + 1;
  }
}

}  // namespace

void WriteResultFile(const std::filesystem::path& path, Count D, Count Subd,
                     const ResultTable& table) {
  TextFileWriter out(path);
  ForEachResultLine(D, Subd, table, [&out](std::string_view line) { out.AddLine(line); });
  out.Commit();
}

void WriteResultFile(std::ostream& out, Count D, Count Subd, const ResultTable& table) {
  out << "\xEF\xBB\xBF";
  ForEachResultLine(D, Subd, table, [&out](std::string_view line) { out << line << "\r\n"; });
  out.flush();
  if (!out) throw Error("Stream write error");
}

void LoadResultFile(const std::filesystem::path& path, ResultList& list,
                    char16_t decimalSeparator) {
  const std::string bytes = ReadFileBytes(path.string());
  ByteLines lines(Utf8FileText(bytes).bytes);
  list.D = static_cast<std::uint32_t>(ReadInteger(RequiredLine(lines, 0)));
  list.Subd = static_cast<std::uint32_t>(ReadInteger(RequiredLine(lines, 1)));
  ResultData& data = list.Ensure();
  std::string_view line;
  if (!lines.Next(line)) return;
  while (lines.Next(line)) ReadDataLine(line, data, decimalSeparator);
}

}  // namespace termsift
