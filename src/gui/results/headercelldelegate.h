#pragma once

#include <QStyledItemDelegate>

namespace termsift::gui {

// Draws cells the way the view's header draws its sections: the result table's word-type
// column is a fixed column, which keeps the header look even in a selected row.
class HeaderCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
};

}  // namespace termsift::gui
