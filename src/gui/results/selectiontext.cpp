#include "gui/results/selectiontext.h"

#include <QAbstractItemModel>
#include <QItemSelection>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/common/rowtext.h"
#include "core/common/wordfield.h"

namespace termsift::gui {

namespace {

// A word type with a TAB or a line break in it is written as in the program's files, with the
// control pictures, so it stays one cell; one that starts with a quotation mark is quoted the way
// spreadsheets read pasted text, or they would take the mark as the start of a quoted cell.
std::u16string Field(const QString& cell) {
  std::u16string field = WordTypeAsField(cell.toStdU16String());
  if (!field.starts_with(u'"')) return field;
  std::u16string quoted = u"\"";
  for (const char16_t unit : field) {
    quoted += unit;
    if (unit == u'"') quoted += u'"';
  }
  return quoted + u'"';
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
  std::u16string text;
  std::vector<std::u16string> fields;
  if (withHeader && anyRow != 0) {
    for (int column = 0; column < columns; ++column) {
      if ((anyRow >> column & 1) == 0) continue;
      fields.push_back(Field(model.headerData(column, Qt::Horizontal).toString()));
    }
    AppendRow(text, fields, u'\t', std::u16string_view(u"\n"));
  }
  for (int row = 0; row < rows; ++row) {
    const std::uint64_t mask = selected[static_cast<std::size_t>(row)];
    if (mask == 0) continue;
    fields.clear();
    for (int column = 0; column < columns; ++column) {
      if ((anyRow >> column & 1) == 0) continue;
      fields.push_back(mask >> column & 1 ? Field(model.index(row, column).data().toString())
                                          : std::u16string());
    }
    // Pasted text ends its lines with LF alone, as the clipboard expects.
    AppendRow(text, fields, u'\t', std::u16string_view(u"\n"));
  }
  return QString::fromStdU16String(text);
}

}  // namespace termsift::gui
