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
  QString text = QString::fromStdU16String(
      table_.Cell(static_cast<std::size_t>(index.row()) + 1, index.column()));
  // A word longer than any screen is wide is shown cut, so that no row costs the painter more
  // than a screenful; the table keeps it whole for copying and saving.
  if (text.size() > kShownWordLength) {
    const qsizetype cut =
        text[kShownWordLength - 1].isHighSurrogate() ? kShownWordLength - 1 : kShownWordLength;
    text.truncate(cut);
    text += QChar(0x2026);
  }
  return text;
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
