#include "results/selectiontext.h"

#include <QAbstractItemModel>
#include <QItemSelection>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace termsift::gui {

namespace {

// A cell that holds a TAB or a line break (a word type can), or starts with a quotation mark, is
// quoted the way spreadsheets read pasted text, so it stays one cell.
QString Field(const QString& cell) {
  const bool plain = !cell.contains(u'\t') && !cell.contains(u'\n') && !cell.contains(u'\r') &&
                     !cell.startsWith(u'"');
  if (plain) return cell;
  QString quoted = cell;
  quoted.replace(u'"', QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

}  // namespace

QString SelectionText(const QAbstractItemModel& model, const QItemSelection& selection) {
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
  QString text;
  for (int row = 0; row < rows; ++row) {
    const std::uint64_t mask = selected[static_cast<std::size_t>(row)];
    if (mask == 0) continue;
    bool first = true;
    for (int column = 0; column < columns; ++column) {
      if ((anyRow >> column & 1) == 0) continue;
      if (!first) text += u'\t';
      first = false;
      if (mask >> column & 1) text += Field(model.index(row, column).data().toString());
    }
    text += u'\n';
  }
  return text;
}

}  // namespace termsift::gui
