#include "gui/results/resulttablemodel.h"

namespace termsift::gui {

void ResultTableModel::Fill(const ResultList& list, char16_t decimalSeparator,
                            const TableView& view) {
  beginResetModel();
  table_.Fill(list, decimalSeparator, view);
  endResetModel();
}

int ResultTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.RowCount() - 1);
}

int ResultTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : table_.ColumnCount();
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // The whole word, for words wider than their column.
  const bool wordTip = role == Qt::ToolTipRole && index.column() == 0;
  if (role != Qt::DisplayRole && !wordTip) return {};
  std::u16string text;
  AppendDisplayText(text, index.row(), index.column());
  return QString::fromStdU16String(text);
}

void ResultTableModel::AppendDisplayText(std::u16string& out, int row, int column) const {
  const std::size_t start = out.size();
  table_.AppendCell(out, static_cast<std::size_t>(row) + 1, column);
  // A word longer than any screen is wide is shown cut, so that no row costs the painter more
  // than a screenful; the table keeps it whole for copying and saving.
  const auto shown = static_cast<std::size_t>(kShownWordLength);
  if (out.size() - start > shown) {
    const bool splitsPair = (out[start + shown - 1] & 0xFC00) == 0xD800;
    out.resize(start + shown - (splitsPair ? 1 : 0));
    out += u'\u2026';
  }
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  return QString::fromStdU16String(table_.Cell(0, section));
}

Qt::ItemFlags ResultTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

}  // namespace termsift::gui
