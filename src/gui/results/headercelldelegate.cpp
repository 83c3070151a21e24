#include "gui/results/headercelldelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

namespace termsift::gui {

void HeaderCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  QStyleOptionHeader header;
  header.rect = option.rect;
  header.palette = option.palette;
  header.fontMetrics = option.fontMetrics;
  // Built afresh rather than copied from the option, so a selected or hovered cell passes no such
  // state to the style.
  header.state = QStyle::State_Enabled | QStyle::State_Raised;
  header.text = index.data(Qt::DisplayRole).toString();
  header.textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
  header.position = QStyleOptionHeader::Middle;
  const QWidget* widget = option.widget;
  // Without a widget in the option, the application's style draws the cell.
  QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  // The painter is shared with the view's other cells, so the font set here must not outlast this
  // one.
  painter->save();
  painter->setFont(option.font);
  style->drawControl(QStyle::CE_Header, &header, painter, widget);
  painter->restore();
}

}  // namespace termsift::gui
