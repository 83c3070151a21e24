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
  return QString::fromStdU16String(
      table_.Cell(static_cast<std::size_t>(index.row()) + 1, index.column()));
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
