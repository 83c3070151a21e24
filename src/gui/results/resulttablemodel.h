#pragma once

#include <QAbstractTableModel>
#include <string>

#include "core/results/resulttable.h"

namespace termsift::gui {

// The most UTF-16 code units of a word type that a cell or its tooltip shows; longer ones end
// in "…".
inline constexpr qsizetype kShownWordLength = 1000;

// Serves the cells of a ResultTable to a view without copying them into items: row 0 becomes
// the horizontal header, rows 1 and on the model's rows.
class ResultTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Rewrites every cell from the list; the table keeps its own copy of the entries.
  void Fill(const ResultList& list, char16_t decimalSeparator, const TableView& view = {});
  const ResultTable& Table() const { return table_; }
  // Appends what data() shows for the cell in `row` and `column`, without a QVariant or a
  // QString, for copying many cells at once.
  void AppendDisplayText(std::u16string& out, int row, int column) const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  ResultTable table_;
};

}  // namespace termsift::gui
