#include "core/results/resultfile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "core/common/error.h"
#include "core/common/hugepages.h"
#include "core/common/inputfile.h"
#include "core/common/lineends.h"
#include "core/common/numbertext.h"
#include "core/common/rowtext.h"
#include "core/common/strictutf8.h"
#include "core/common/utf.h"
#include "core/common/visiblename.h"
#include "core/common/wordfield.h"
#include "core/results/resultsort.h"

namespace termsift {

namespace {

// D, Subd, then every table row; `addRows` takes each UTF-8 row with its line end.
template <class AddRows>
void ForEachResultRow(Count D, Count Subd, const ResultTable& table, AddRows&& addRows) {
  std::string row;
  for (const Count total : {D, Subd}) {
    row.clear();
    AppendRow(row, {FormatCount(total)});
    addRows(row);
  }
  // Reused from row to row, so that a million rows make no million strings.
  std::vector<std::string> cells(static_cast<std::size_t>(table.ColumnCount()));
  for (std::size_t at = 0; at < table.RowCount(); ++at) {
    const bool dataRow = at >= 1 && at <= table.DataRowCount();
    for (int column = 0; column < table.ColumnCount(); ++column) {
      std::string& cell = cells[static_cast<std::size_t>(column)];
      cell.clear();
      if (column != 0) {
        table.AppendCellUtf8(cell, at, column);
      } else if (dataRow) {
        AppendWordField(cell, table.Word(at));
      } else {
        AppendWordField(cell, table.Cell(at, column));
      }
    }
    row.clear();
    AppendRow(row, cells, kFieldSeparator, kLineEnd);
    addRows(row);
  }
}

// Hands out the lines of the text as byte views: CR LF, CR and LF each end a line, and a line
// end at the very end starts no empty last line.
class ByteLines {
 public:
  explicit ByteLines(std::string_view text) : text_(text), nextLineFeed_(text.find('\n')) {}

  bool Next(std::string_view& line) {
    if (position_ >= text_.size()) return false;
    ++number_;
    // Two searches for one byte each, LF and then CR before it, run far faster than one for
    // either byte. The next LF is kept, so a text with CR alone is not searched to its end for
    // every line.
    if (nextLineFeed_ < position_) nextLineFeed_ = text_.find('\n', position_);
    std::size_t end = text_.substr(0, nextLineFeed_).find('\r', position_);
    if (end == std::string_view::npos) end = nextLineFeed_;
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
  std::size_t Number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t nextLineFeed_;
  std::size_t position_ = 0;
  std::size_t number_ = 0;
};

constexpr int kFieldCount = 6;

// A row's fields: the first six TAB-separated pieces, and how many pieces the row has.
struct Fields {
  std::string_view field[kFieldCount];
  std::size_t count = 0;
};

Fields SplitFields(std::string_view line) {
  Fields fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    const std::string_view piece = line.substr(start, tab - start);
    if (fields.count < kFieldCount) fields.field[fields.count] = piece;
    ++fields.count;
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// The character after the sign and the digits that start a number text, where its decimal
// separator stands; nothing when there is none or it lies outside U+0001 to U+FFFF.
std::optional<char16_t> SeparatorAfterDigits(std::string_view text) {
  std::size_t at = text.find_first_not_of(' ');
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  at = text.find_first_not_of("0123456789", std::min(at, text.size()));
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t length = std::min<std::size_t>(text.size() - at, 3);
  for (std::size_t size = 1; size <= length; ++size) {
    if (IsStrictUtf8(text.substr(at, size))) {
      const std::u16string unit = FromUtf8(text.substr(at, size));
      if (unit.size() == 1) return unit[0];
    }
  }
  return std::nullopt;
}

std::optional<double> ReadMinimalRatio(std::string_view text, char16_t separator) {
  if (text == "INF") return std::numeric_limits<double>::infinity();
  if (text == "-INF") return -std::numeric_limits<double>::infinity();
  if (text == "NAN") return std::numeric_limits<double>::quiet_NaN();
  // Either separator: the file may come from a system with other regional settings. Failing
  // those, any other separator that the command line may write.
  for (const char16_t candidate : {separator, u'.', u','}) {
    if (!FitDecimalSeparator(candidate)) continue;
    try {
      return ReadReal(text, candidate);
    } catch (const Error&) {
    }
  }
  // Looked for only now: nearly every file has one of the separators above.
  const std::optional<char16_t> written = SeparatorAfterDigits(text);
  if (!written || !FitDecimalSeparator(*written)) return std::nullopt;
  try {
    return ReadReal(text, *written);
  } catch (const Error&) {
    return std::nullopt;
  }
}

// Reads one file; every error names the file and the line.
class ResultFileReader {
 public:
  ResultFileReader(const std::filesystem::path& path, std::string_view text, char16_t separator,
                   std::optional<LoadOrder> order)
      : path_(path), text_(text), lines_(text), separator_(separator), order_(order) {}

  // The measure columns the header names, once Read has run.
  const std::vector<const MeasureColumn*>& Measures() const { return measures_; }

  ResultList Read() {
    ResultList list;
    list.D = Total();
    list.Subd = Total();
    ResultData& data = list.Data.emplace();
    std::string_view line;
    if (list.Subd > list.D) {
      FailAt(2, "the text to explore (" + std::to_string(list.Subd) +
                    " tokens) is larger than the reference corpus (" + std::to_string(list.D) +
                    " tokens)");
    }
    if (!NextLine(line)) FailAt(lines_.Number() + 1, "the header row is missing");
    if (SplitFields(line).count >= kFieldCount && TryRow(line)) {
      Fail("the header row is missing; this line is a row of results");
    }
    measures_ = MeasuresOfHeader(line, list.settings.measures);
    // Every row is checked first, in the file's order, keeping only where its line starts and its
    // sort key. The entries are then made in the order asked, each written once after the one
    // before, instead of being made in the file's order and moved into place: the rows' values
    // are read twice, but no copy of them all is kept.
    std::vector<KeyedItem> rows;
    rows.reserve(CountByte(text_, '\n'));
    OfferHugePages(rows.data(), rows.capacity() * sizeof(KeyedItem));
    while (NextLine(line)) {
      const Fields fields = SplitFields(line);
      if (fields.count < kFieldCount) {
        Fail("a row has six fields separated by TAB, this one has " + std::to_string(fields.count));
      }
      if (fields.count == kFieldCount && line.size() == kFieldCount - 1) continue;
      const TDatova record = Record(fields, list.D, list.Subd);
      rows.push_back({order_ ? NumericKey(record, order_->key) : 0,
                      static_cast<std::uint64_t>(line.data() - text_.data())});
    }
    if (order_) SortKeyedItems(rows, order_->descending);
    data.reserve(rows.size());
    OfferHugePages(data.data(), data.capacity() * sizeof(ResultEntry));
    constexpr std::size_t kAhead = 8;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // The rows' lines lie scattered over the file when it was not saved in this order.
      if (i + kAhead < rows.size()) __builtin_prefetch(text_.data() + rows[i + kAhead].tag);
      const Fields fields = SplitFields(LineAt(rows[i].tag));
      data.push_back(
          {WordTypeFromField(FromUtf8(fields.field[0])), Record(fields, list.D, list.Subd)});
    }
    return list;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { FailAt(lines_.Number(), what); }
  [[noreturn]] void FailAt(std::size_t lineNumber, const std::string& what) const {
    throw Error("File \"" + VisibleName(path_.string()) + "\", line " + std::to_string(lineNumber) +
                ": " + what);
  }

  bool NextLine(std::string_view& line) {
    if (!lines_.Next(line)) return false;
    if (line.find('\0') != std::string_view::npos) Fail("holds a U+0000 character");
    if (!IsStrictUtf8(line)) Fail("not valid UTF-8");
    return true;
  }

  Count Total() {
    std::string_view line;
    if (!NextLine(line)) {
      FailAt(lines_.Number() + 1, "missing; a result file starts with the two token totals");
    }
    return CountField(line);
  }

  Count CountField(std::string_view text) const {
    const std::optional<Count> value = TryReadCount(text);
    if (!value) Fail("''" + ElidedText(text) + "'' is not a valid integer value");
    return *value;
  }

  // The line that starts at byte `start`, without its end. Lines are short, so a plain loop finds
  // the end sooner than a search for either of two bytes.
  std::string_view LineAt(std::size_t start) const {
    std::size_t end = start;
    while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n') ++end;
    return text_.substr(start, end - start);
  }

  // The values of one row, whose word is checked too; its counts must fit together as a run
  // gives them.
  TDatova Record(const Fields& fields, Count D, Count Subd) const {
    if (fields.field[0].size() > kMaxWordLength &&
        FromUtf8(fields.field[0]).size() > kMaxWordLength) {
      Fail("the word type is longer than " + std::to_string(kMaxWordLength) + " characters");
    }
    const std::optional<double> mr = ReadMinimalRatio(fields.field[1], separator_);
    if (!mr) Fail("'" + ElidedText(fields.field[1]) + "' is not a valid floating point value");
    TDatova record;
    record.LPR = *mr;
    record.F = CountField(fields.field[2]);
    record.FSub = CountField(fields.field[3]);
    record.LCL = CountField(fields.field[4]);
    record.UCL = CountField(fields.field[5]);
    if (record.F > D) {
      Fail("the reference frequency " + std::to_string(record.F) + " (field 3) is larger than " +
           "the reference corpus (" + std::to_string(D) + " tokens)");
    }
    if (record.FSub > Subd) {
      Fail("the frequency " + std::to_string(record.FSub) + " (field 4) is larger than the " +
           "text to explore (" + std::to_string(Subd) + " tokens)");
    }
    if (record.LCL > record.UCL) {
      Fail("the lower confidence limit " + std::to_string(record.LCL) + " (field 5) is above " +
           "the upper one, " + std::to_string(record.UCL) + " (field 6)");
    }
    return record;
  }

  // Whether the line reads as a row of results.
  bool TryRow(std::string_view line) const {
    const Fields fields = SplitFields(line);
    if (!ReadMinimalRatio(fields.field[1], separator_)) return false;
    for (int i = 2; i < kFieldCount; ++i) {
      if (!TryReadCount(fields.field[i])) return false;
    }
    return true;
  }

  const std::filesystem::path& path_;
  std::string_view text_;
  ByteLines lines_;
  char16_t separator_;
  std::optional<LoadOrder> order_;
  std::vector<const MeasureColumn*> measures_;
};

}  // namespace

void WriteResultFile(TextFileWriter& out, Count D, Count Subd, const ResultTable& table) {
  ForEachResultRow(D, Subd, table, [&out](std::string_view rows) { out.AddRows(rows); });
  out.Commit();
}

void WriteResultFile(const std::filesystem::path& path, Count D, Count Subd,
                     const ResultTable& table) {
  TextFileWriter out(path);
  WriteResultFile(out, D, Subd, table);
}

void WriteResultFile(std::ostream& out, Count D, Count Subd, const ResultTable& table) {
  errno = 0;
  out << kUtf8ByteOrderMark;
  ForEachResultRow(D, Subd, table, [&out](std::string_view rows) { out << rows; });
  FinishStandardOutput(out);
}

void LoadResultFile(const std::filesystem::path& path, ResultList& list, char16_t decimalSeparator,
                    std::vector<const MeasureColumn*>* measures, std::optional<LoadOrder> order) {
  const std::string bytes = ReadFileBytes(path.string());
  std::string_view text = bytes;
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  ResultFileReader reader(path, text, decimalSeparator, order);
  list = reader.Read();
  if (measures) *measures = reader.Measures();
}

std::vector<const MeasureColumn*> MeasuresOfHeader(std::string_view header,
                                                   MeasureOptions& options) {
  std::vector<const MeasureColumn*> found;
  std::size_t start = 0;
  for (int field = 0; start <= header.size(); ++field) {
    const std::size_t tab = std::min(header.find('\t', start), header.size());
    const std::string_view text = header.substr(start, tab - start);
    start = tab + 1;
    if (field < kFieldCount) continue;
    for (const Measure& measure : AllMeasures()) {
      for (const MeasureColumn& column : measure.columns) {
        if (text == column.header) {
          found.push_back(&column);
        } else if (column.usesSmoothing && text.starts_with(column.header) &&
                   text.substr(column.header.size()).starts_with(" (S = ") && text.ends_with(")")) {
          const std::string_view value =
              text.substr(column.header.size() + 6, text.size() - column.header.size() - 7);
          if (const std::optional<double> smoothing = ReadMinimalRatio(value, u'.')) {
            options.smoothing = *smoothing;
            found.push_back(&column);
          }
        }
      }
    }
  }
  return found;
}

}  // namespace termsift
