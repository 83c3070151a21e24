#include "gui/results/selectiontext.h"

#include <QAbstractItemModel>
#include <QItemSelection>
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/hugepages.h"
#include "core/common/rowtext.h"
#include "core/common/wordfield.h"
#include "gui/results/resulttablemodel.h"

namespace termsift::gui {

namespace {

// Makes the text appended from `start` on a field: a word type with a TAB or a line break in it
// is written as in the program's files, with the control pictures, so it stays one cell; one
// that starts with a quotation mark is quoted the way spreadsheets read pasted text, or they
// would take the mark as the start of a quoted cell.
void MakeField(std::u16string& text, std::size_t start) {
  const std::u16string_view cell = std::u16string_view(text).substr(start);
  if (!cell.starts_with(u'"') && cell.find_first_of(u"\t\n\r") == std::u16string_view::npos) {
    return;
  }
  const std::u16string field = WordTypeAsField(std::u16string_view(text).substr(start));
  text.resize(start);
  if (!field.starts_with(u'"')) {
    text += field;
    return;
  }
  text += u'"';
  for (const char16_t unit : field) {
    text += unit;
    if (unit == u'"') text += u'"';
  }
  text += u'"';
}

// Appends a cell's display text: the results table's model gives it directly, any other model
// through data().
class CellTexts {
 public:
  explicit CellTexts(const QAbstractItemModel& model)
      : model_(model), table_(qobject_cast<const ResultTableModel*>(&model)) {}

  void Append(std::u16string& text, int row, int column) const {
    if (table_) {
      table_->AppendDisplayText(text, row, column);
      return;
    }
    const QString cell = model_.index(row, column).data().toString();
    text.append(reinterpret_cast<const char16_t*>(cell.utf16()),
                static_cast<std::size_t>(cell.size()));
  }

 private:
  const QAbstractItemModel& model_;
  const ResultTableModel* table_;
};

// After this many rows the length of the whole text is judged.
constexpr std::size_t kRowsToJudgeBy = 4096;

// Gives the text room for `rows` rows like those it holds, and offers that room to the system
// for huge pages: filled once from start to end, it then takes a page fault every 2 MiB instead
// of every 4 KiB. Room never written costs next to nothing.
void MakeRoom(QString& text, std::size_t rowsDone, std::size_t rows) {
  const double perRow = static_cast<double>(text.size()) / static_cast<double>(rowsDone);
  text.reserve(static_cast<qsizetype>(perRow * static_cast<double>(rows) * 1.25));
  OfferHugePages(text.constData(), static_cast<std::size_t>(text.capacity()) * sizeof(QChar));
}

}  // namespace

QString SelectionText(const QAbstractItemModel& model, const QItemSelection& selection,
                      bool withHeader) {
  const int rows = model.rowCount();
  const int columns = std::min(model.columnCount(), 64);
  // One bit per selected column of each row; ranges may overlap.
  std::vector<std::uint64_t> selected(static_cast<std::size_t>(rows), 0);
  std::uint64_t anyRow = 0;
  for (const QItemSelectionRange& range : selection) {
    const int left = std::max(range.left(), 0);
    const int right = std::min(range.right(), columns - 1);
    if (left > right) continue;
    const std::uint64_t bits = (~std::uint64_t{0} >> (63 - (right - left))) << left;
    for (int row = std::max(range.top(), 0); row <= std::min(range.bottom(), rows - 1); ++row) {
      selected[static_cast<std::size_t>(row)] |= bits;
    }
    anyRow |= bits;
  }
  const CellTexts cells(model);
  // Grown in place: a QString reallocates where a std::u16string would copy, and it needs no
  // copy at the end.
  QString text;
  std::u16string line;
  // A row's fields one after another in `cellText`, each a view into it once the row is done.
  std::u16string cellText;
  std::vector<std::size_t> ends;
  std::vector<std::u16string_view> fields;
  const auto appendRow = [&] {
    fields.clear();
    std::size_t start = 0;
    for (const std::size_t end : ends) {
      fields.push_back(std::u16string_view(cellText).substr(start, end - start));
      start = end;
    }
    // Pasted text ends its lines with LF alone, as the clipboard expects.
    line.clear();
    AppendRow(line, fields, u'\t', std::u16string_view(u"\n"));
    text.append(reinterpret_cast<const QChar*>(line.data()), static_cast<qsizetype>(line.size()));
    cellText.clear();
    ends.clear();
  };
  if (withHeader && anyRow != 0) {
    for (int column = 0; column < columns; ++column) {
      if ((anyRow >> column & 1) == 0) continue;
      const std::size_t start = cellText.size();
      cellText += model.headerData(column, Qt::Horizontal).toString().toStdU16String();
      MakeField(cellText, start);
      ends.push_back(cellText.size());
    }
    appendRow();
  }
  const auto selectedRows = static_cast<std::size_t>(std::count_if(
      selected.begin(), selected.end(), [](std::uint64_t mask) { return mask != 0; }));
  std::size_t rowsDone = 0;
  for (int row = 0; row < rows; ++row) {
    const std::uint64_t mask = selected[static_cast<std::size_t>(row)];
    if (mask == 0) continue;
    // A long text is given its room at once instead of growing step by step, each step into
    // fresh memory.
    if (rowsDone++ == kRowsToJudgeBy && selectedRows > 2 * kRowsToJudgeBy) {
      MakeRoom(text, kRowsToJudgeBy, selectedRows);
    }
    for (int column = 0; column < columns; ++column) {
      if ((anyRow >> column & 1) == 0) continue;
      if (mask >> column & 1) {
        const std::size_t start = cellText.size();
        cells.Append(cellText, row, column);
        MakeField(cellText, start);
      }
      ends.push_back(cellText.size());
    }
    appendRow();
  }
  return text;
}

}  // namespace termsift::gui
